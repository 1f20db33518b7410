#include "management/recordviews/CCPView.h"

#include <QComboBox>
#include <QGridLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDepart.h"
#include "business/company/CPays.h"
#include "dict/Depart.h"
#include "dict/Villes.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/browse/CBrowseView.h"
#include "ui/views/CFichiersDoc.h"

namespace {
namespace V = dict::Villes;
namespace D = dict::Depart;

const CFicheCodeView::Champ kCode{"&Code :", CCPView::IDC_CODE, V::CodePostal};

// The country the post-code list of `view`'s document shows; 0 without
// that list.
int16_t PaysDeLaListe(const CFichiersView& view) {
  if (!view.GetDocument()) return 0;
  for (CFichiersView* other : view.GetDocument()->GetViews())
    if (auto* liste = dynamic_cast<CBrowseView*>(other))
      if (auto* methode = dynamic_cast<const CBrowseGridMethodPays*>(liste->GetMethod())) return methode->m_pays;
  return 0;
}

}  // namespace

CCPView::CCPView(QWidget* parent)
    : CFicheCodeView(IDD, kRight, &kCode, false, {{"&Nom :", IDC_NOM, V::NomVille}}, parent) {
  SetKeyText(V::CodePostal.offset, V::CodePostal.width);
  SetNonCopie(V::CodePostal);
  m_pays = new RecordCombo(this, [this] { return GetBuffer(); }, V::Pays.offset, 2, IDC_PAYS);
  CPays::RemplirComboPays(m_pays->Combo(), 0);
  AddRow("&Pays :", m_pays->Combo());
  auto* code = new EEdit(IDC_DEPT, this);
  code->Bind(FieldDesc(V::CodeDepartement));
  code->setMaxLength(V::CodeDepartement.width - 1);
  AddRow("Département :", code);
  m_departements = new QComboBox(this);
  SetControlId(m_departements, IDC_DEPT_NOM);
  Grid()->addWidget(m_departements, NextRow() - 1, 2);
  connect(m_departements, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    RecordPutText(GetBuffer(), V::CodeDepartement.offset, V::CodeDepartement.width,
                  m_departements->itemData(index).toByteArray().constData());
    OnControlModified(IDC_DEPT_NOM, 0);
  });
}

QComboBox* CCPView::GetPays() const { return m_pays->Combo(); }

void CCPView::RemplirDepartements() {
  m_departements->clear();
  const int16_t pays = RecordGet<int16_t>(GetBuffer(), V::Pays.offset);
  CDepart departements;
  char cle[sizeof pays];
  std::memcpy(cle, &pays, sizeof pays);
  departements.SetKeyRange(0, cle, sizeof cle, nullptr, 0);
  const auto* r = static_cast<const char*>(departements.GetBuffer());
  for (long position = departements.GetFirst(0); position >= 0; position = departements.GetNext())
    m_departements->addItem(ToQString(Chaine(r + D::NomDepartement.offset, D::NomDepartement.width, true)),
                            QByteArray(r + D::CodeDepartement.offset,
                                       static_cast<int>(strnlen(r + D::CodeDepartement.offset, D::CodeDepartement.width))));
  MontrerDepartement();
}

void CCPView::MontrerDepartement() {
  const char* r = reinterpret_cast<const char*>(GetBuffer());
  const QByteArray code(r + V::CodeDepartement.offset,
                        static_cast<int>(strnlen(r + V::CodeDepartement.offset, V::CodeDepartement.width)));
  m_departements->setCurrentIndex(code.isEmpty() ? -1 : m_departements->findData(code));
}

void CCPView::OnInitialUpdate() {
  CFicheCodeView::OnInitialUpdate();
  if (!GetTable() || GetPosition() != -1 || IsModified()) return;
  const int16_t pays = PaysDeLaListe(*this);
  if (!pays) return;
  RecordPut(GetBuffer(), V::Pays.offset, pays);
  EControl::SetOrigin(this, GetBuffer());
  UpdateControls();
}

void CCPView::UpdateControls() {
  CFicheCodeView::UpdateControls();
  if (!GetTable()) return;
  m_pays->Show();
  RemplirDepartements();
}

intptr_t CCPView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFicheCodeView::OnControlModified(wParam, lParam);
  switch (wParam) {
    case IDC_PAYS:
      RemplirDepartements();
      break;
    case IDC_DEPT:
      MontrerDepartement();
      break;
    case IDC_DEPT_NOM:
      if (EEdit* code = findChild<EEdit*>(QStringLiteral("ctl%1").arg(IDC_DEPT))) code->UpdateFromRecord();
      break;
    default:
      break;
  }
  return result;
}
