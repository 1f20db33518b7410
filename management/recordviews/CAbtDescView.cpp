#include "management/recordviews/CAbtDescView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/AbtDesc.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/wistral/EWistral.h"
#include "dict/AbtDescLigne.h"
#include "management/recordviews/CGridAbtLignesMsg.h"
#include "ui/grid/InitGrille.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {
namespace A = dict::AbtDesc;
namespace L = dict::AbtDescLigne;
constexpr unsigned kNoRight = 5805;
constexpr const char* kLayout = "Grilles/AbonnementDescription";
// The fields after the code: label, uses, price, validity, account.
constexpr int kChampCompte = 4;

}  // namespace

CAbtDescView::CAbtDescView(QWidget* parent)
    : CFichiersView(IDD, parent), m_msg(std::make_unique<CGridAbtLignesMsg>(*this)), m_grid(std::make_unique<EGrid>()) {
  SetKeyText(A::Libelle.offset, A::Libelle.width);
  auto* grid = new QGridLayout(this);
  const struct {
    const char* label;
    int id;
    const DFieldLayout* field;
  } fields[] = {{"Code :", IDC_CODE, &A::CodeAbtDesc},
                {"Libellé :", IDC_LIBELLE, &A::Libelle},
                {"Nombre de passages :", IDC_PASSAGES, &A::NbPassages},
                {"Prix TTC de l'abonnement :", IDC_PRIX, &A::PrixTTC},
                {"Validité :", IDC_VALIDITE, &A::DureeMois},
                {"N° de Compte :", IDC_COMPTE, &A::NumeroCompte}};
  int row = 0;
  for (const auto& field : fields) {
    auto* edit = new EEdit(field.id, this);
    edit->Bind(FieldDesc(*field.field));
    auto* caption = new QLabel(ToQString(field.label), this);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    if (row == 0) {
      m_code = edit;
      m_code->setMaxLength(A::CodeAbtDesc.width - 1);
    } else {
      m_champs[row - 1] = edit;
    }
    ++row;
  }
  grid->addWidget(new QLabel(ToQString("mois"), this), 4, 2);
  m_sommeil = new QCheckBox(ToQString("En sommeil"), this);
  m_sommeil->setObjectName(QStringLiteral("ctl%1").arg(IDC_SOMMEIL));
  grid->addWidget(m_sommeil, row++, 1);
  connect(m_sommeil, &QCheckBox::toggled, this, [this](bool on) {
    SetModified(true);
    if (IsModified()) {
      GetBuffer()[A::Inactif.offset] = on ? 1 : 0;
      return;
    }
    const QSignalBlocker blocker(m_sommeil);
    m_sommeil->setChecked(!on);
  });
  m_total = new QLabel(this);
  m_total->setObjectName(QStringLiteral("ctl%1").arg(IDC_TOTAL));
  grid->addWidget(new QLabel(ToQString("Total réel TTC :"), this), row, 0);
  grid->addWidget(m_total, row++, 1);
  m_window = new GGridWnd(this);
  m_window->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  grid->addWidget(m_window, row, 0, 1, 3);
  grid->setRowStretch(row, 1);
  m_lignes.SetRangeAbtDesc("");
  InitGrille(*m_grid, m_window, m_msg.get(), m_lignes, m_layout, Chaine(kLayout));
  if (m_grid->GetNbCols() == 0) {
    m_grid->AddCol(L::CodeArticle.id, Chaine("Article"), 120);
    m_grid->AddCol(L::Designation.id, Chaine("Désignation"), 200);
    m_grid->AddCol(L::Quantite.id, Chaine("Quantité"), 70);
    m_grid->AddCol(L::PxUnitaire.id, Chaine("Prix unitaire TTC"), 90);
    m_grid->AddCol(L::Montant.id, Chaine("Montant TTC"), 90);
    m_grid->WidenToHeadings();
  }
  const bool caisse = EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
  m_grid->SetModeEdit(!caisse);
  m_grid->SetModeInsert(!caisse);
}

CAbtDescView::~CAbtDescView() { m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0); }

void CAbtDescView::OnProprietes() {
  EGridPropSheet sheet(&m_layout, m_grid.get(), this);
  sheet.exec();
}

void CAbtDescView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  CAbtDescFiche::Initialiser(GetBuffer(), GetPosition() == -1);
  UpdateControls();
  (GetPosition() == -1 ? m_code : m_champs[0])->setFocus();
}

void CAbtDescView::UpdateControls() {
  CFichiersView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1);
  {
    const QSignalBlocker blocker(m_sommeil);
    m_sommeil->setChecked(GetBuffer()[A::Inactif.offset] != 0);
  }
  for (EEdit* edit : m_champs) edit->UpdateFromRecord();
  m_lignes.SetRangeAbtDesc(reinterpret_cast<const char*>(GetBuffer() + A::CodeAbtDesc.offset));
  m_grid->Reset();
  CalculerTotaux();
}

void CAbtDescView::CalculerTotaux() {
  m_totaux = CAbtDescFiche::Calculer(GetBuffer());
  RecordPut<double>(GetBuffer(), A::TotalReelTTC.offset, m_totaux.totalTTC);
  m_total->setText(QString::number(m_totaux.totalTTC, 'f', 2));
}

intptr_t CAbtDescView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  if (wParam == IDC_GRILLE) m_window->setFocus();
  // A new description's lines follow its code as it is typed.
  if (wParam == IDC_CODE) {
    m_lignes.SetRangeAbtDesc(reinterpret_cast<const char*>(GetBuffer() + A::CodeAbtDesc.offset));
    m_grid->Reset();
  }
  CalculerTotaux();
  return CFichiersView::OnControlModified(wParam, lParam);
}

bool CAbtDescView::CanModify() {
  if (EWistral::HasRight(kRightAbonnements)) return true;
  ShowError(kNoRight);
  return false;
}

bool CAbtDescView::Validate() {
  CalculerTotaux();
  const CAbtDescFiche::Refus refus = CAbtDescFiche::Verifier(GetBuffer(), m_totaux);
  if (refus == CAbtDescFiche::ok) {
    // The account may be empty, a single digit or a root account.
    EAppServices* app = EAppServices::Get();
    const Chaine compte(reinterpret_cast<const char*>(GetBuffer() + A::NumeroCompte.offset), A::NumeroCompte.width,
                        true);
    if (!app || app->CheckCompteGeneral(compte, Chaine())) return true;
    m_champs[kChampCompte]->setFocus();
    return false;
  }
  QWidget* focus = refus == CAbtDescFiche::codeVide ? static_cast<QWidget*>(m_code)
                   : refus == CAbtDescFiche::libelleVide ? m_champs[0]
                   : refus == CAbtDescFiche::passagesNuls ? m_champs[1]
                   : refus == CAbtDescFiche::prixNul ? m_champs[2]
                   : m_champs[3];
  focus->setFocus();
  ShowError(CAbtDescFiche::Message(refus));
  return false;
}
