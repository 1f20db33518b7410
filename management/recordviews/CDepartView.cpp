#include "management/recordviews/CDepartView.h"

#include <QComboBox>

#include "business/company/CPays.h"
#include "dict/Depart.h"
#include "management/referenceviews/RecordPageControls.h"

namespace {
namespace D = dict::Depart;
const CFicheCodeView::Champ kCodeDepartView{"&Code :", CDepartView::IDC_CODE, D::CodeDepartement};
}  // namespace

CDepartView::CDepartView(QWidget* parent)
    : CFicheCodeView(IDD, kRight, &kCodeDepartView, true, {{"&Nom :", IDC_NOM, D::NomDepartement}}, parent) {
  SetKeyText(D::CodeDepartement.offset, D::CodeDepartement.width);
  SetNonCopie(D::CodeDepartement);
  m_pays = new RecordCombo(this, [this] { return GetBuffer(); }, D::IDPays.offset, 2, IDC_PAYS);
  CPays::RemplirComboPays(m_pays->Combo(), 0);
  AddRow("&Pays :", m_pays->Combo());
}

QComboBox* CDepartView::GetPays() const { return m_pays->Combo(); }

void CDepartView::UpdateControls() {
  CFicheCodeView::UpdateControls();
  if (GetTable()) m_pays->Show();
}
