#include "management/recordviews/CUniteView.h"

#include "dict/Unite.h"
#include "framework/orvasse/controls/EEdit.h"

namespace {
namespace UniteU = dict::Unite;
const CFicheCodeView::Champ kCodeUniteView{"&Code :", CUniteView::IDC_CODE, UniteU::CodeUnite};
}  // namespace

CUniteView::CUniteView(QWidget* parent)
    : CFicheCodeView(IDD, kRightUnites, &kCodeUniteView, true, {{"&Libellé :", IDC_LIBELLE, UniteU::NomUnite}}, parent) {
  SetKeyText(UniteU::CodeUnite.offset, UniteU::CodeUnite.width);
  SetNonCopie(UniteU::CodeUnite);
}

void CUniteView::OnInitialUpdate() {
  CFicheCodeView::OnInitialUpdate();
  if (GetCodeEdit()) GetCodeEdit()->setFocus();
}
