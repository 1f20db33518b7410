#include "management/recordviews/CUniteView.h"

#include "dict/Unite.h"
#include "framework/orvasse/controls/EEdit.h"

namespace {
namespace U = dict::Unite;
const CFicheCodeView::Champ kCodeUniteView{"&Code :", CUniteView::IDC_CODE, U::CodeUnite};
}  // namespace

CUniteView::CUniteView(QWidget* parent)
    : CFicheCodeView(IDD, kRightUnites, &kCodeUniteView, true, {{"&Libellé :", IDC_LIBELLE, U::NomUnite}}, parent) {
  SetKeyText(U::CodeUnite.offset, U::CodeUnite.width);
  SetNonCopie(U::CodeUnite);
}

void CUniteView::OnInitialUpdate() {
  CFicheCodeView::OnInitialUpdate();
  if (GetCodeEdit()) GetCodeEdit()->setFocus();
}
