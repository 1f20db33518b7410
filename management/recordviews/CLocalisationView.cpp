#include "management/recordviews/CLocalisationView.h"

#include "dict/Localisation.h"
#include "framework/orvasse/controls/EEdit.h"

namespace {
namespace LocalisationL = dict::Localisation;
const CFicheCodeView::Champ kCodeLocalisationView{"&Code :", CLocalisationView::IDC_CODE, LocalisationL::Code};
}  // namespace

CLocalisationView::CLocalisationView(QWidget* parent)
    : CFicheCodeView(IDD, kRightLocalisations, &kCodeLocalisationView, true,
                     {{"&Libellé :", IDC_LIBELLE, LocalisationL::Libelle}}, parent) {
  SetKeyText(LocalisationL::Code.offset, LocalisationL::Code.width);
  SetNonCopie(LocalisationL::Code);
  m_nFirstControlId = IDC_CODE;
}

void CLocalisationView::OnInitialUpdate() {
  CFicheCodeView::OnInitialUpdate();
  if (GetCodeEdit()) GetCodeEdit()->setFocus();
}

void CLocalisationView::UpdateControls() {
  CFicheCodeView::UpdateControls();
  // Six characters, as the articles and the registers take them.
  if (GetCodeEdit()) GetCodeEdit()->setMaxLength(LocalisationL::Code.width - 1);
}
