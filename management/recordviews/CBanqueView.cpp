#include "management/recordviews/CBanqueView.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CBanque.h"
#include "data/EAppServices.h"
#include "dict/Banque.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CBanqueFiche.h"
#include "management/recordviews/RecordViewPages.h"

namespace {
namespace B = dict::Banque;
constexpr unsigned kNoRight = 5805;

int Show(QWidget* parent, unsigned id, int buttons, int icon) {
  Chaine text;
  text.LoadString(id);
  return EAppServices::ShowTaskMessage(parent, text, buttons, Chaine(), icon, 0);
}

constexpr int kRibIds[CBanqueFiche::kNbRib] = {CBanqueView::IDC_BANQUE, CBanqueView::IDC_GUICHET,
                                                CBanqueView::IDC_COMPTE, CBanqueView::IDC_CLE};
constexpr const DFieldLayout* kRibFields[CBanqueFiche::kNbRib] = {&B::CodeBanque, &B::CodeGuichet, &B::NumCompte,
                                                                  &B::CleRIB};
constexpr const char* kRibLabels[CBanqueFiche::kNbRib] = {"&Agence :", "&Guichet :", "&Compte :", "&Clef :"};
}  // namespace

CBanqueView::CBanqueView(QWidget* parent) : CFichiersView(IDD, parent) {
  SetKeyText(B::Code.offset, B::Code.width);
  auto* grid = new QGridLayout(this);
  m_code = AddBoundEdit(grid, this, this, 0, 0, "&Code :", IDC_CODE, B::Code);
  AddBoundEdit(grid, this, this, 1, 0, "&Libellé :", IDC_LIBELLE, B::NomBanque);
  AddBoundEdit(grid, this, this, 2, 0, "Adresse :", IDC_ADRESSE, B::AdresseBanque);
  auto* rib = new QGroupBox(ToQString("IBAN / N° émetteur"), this);
  auto* ribGrid = new QGridLayout(rib);
  m_iban = new QLineEdit(rib);
  m_iban->setObjectName(QStringLiteral("ctl%1").arg(IDC_IBAN));
  m_iban->setMaxLength(4 + EIBAN::kContentWidth - 1);
  auto* ibanLabel = new QLabel(ToQString("&IBAN :"), rib);
  ibanLabel->setBuddy(m_iban);
  ribGrid->addWidget(ibanLabel, 0, 0);
  ribGrid->addWidget(m_iban, 0, 1);
  m_bic = AddBoundEdit(ribGrid, rib, this, 1, 0, "&BIC :", IDC_BIC, B::TexteBIC);
  AddBoundEdit(ribGrid, rib, this, 2, 0, "N° national &Emetteur (NNE) :", IDC_EMETTEUR, B::Chiffres);
  m_ribGroup = new QGroupBox(ToQString("RIB"), rib);
  auto* group = new QGridLayout(m_ribGroup);
  for (int i = 0; i < CBanqueFiche::kNbRib; ++i) {
    m_rib[i] = AddBoundEdit(group, m_ribGroup, this, 0, 2 * i, kRibLabels[i], kRibIds[i], *kRibFields[i]);
    m_rib[i]->setMaxLength(CBanqueFiche::LargeurRib(static_cast<CBanqueFiche::Rib>(i)));
    connect(m_rib[i], &QLineEdit::editingFinished, this, [this, i] {
      if (!IsModified()) return;
      CBanqueFiche::CompleterRib(GetBuffer(), static_cast<CBanqueFiche::Rib>(i));
      m_rib[i]->UpdateFromRecord();
      if (CBanqueFiche::RibVersIban(GetBuffer())) ShowIban();
    });
  }
  ribGrid->addWidget(m_ribGroup, 3, 0, 1, 2);
  grid->addWidget(rib, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  connect(m_iban, &QLineEdit::textEdited, this, [this](const QString& text) {
    SetModified(true);
    if (!IsModified()) {
      ShowIban();
      return;
    }
    EIBAN iban;
    iban.SetText(FromQString(text));
    RecordPut(GetBuffer(), CBanque::kIBAN, iban);
    CBanqueFiche::IbanVersRib(GetBuffer());
    ShowRib();
  });
}

CBanqueView::~CBanqueView() = default;

void CBanqueView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
  m_code->setFocus();
}

void CBanqueView::UpdateControls() {
  CFichiersView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1);
  ShowIban();
  ShowRib();
}

void CBanqueView::ShowIban() {
  const QSignalBlocker blocker(m_iban);
  m_iban->setText(ToQString(RecordGet<EIBAN>(GetBuffer(), CBanque::kIBAN).GetText()));
}

void CBanqueView::ShowRib() {
  for (EEdit* edit : m_rib) edit->UpdateFromRecord();
  m_ribGroup->setVisible(CBanqueFiche::IsRibVisible(GetBuffer()));
}

intptr_t CBanqueView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFichiersView::OnControlModified(wParam, lParam);
  for (int id : kRibIds)
    if (wParam == id && IsModified() && CBanqueFiche::RibVersIban(GetBuffer())) ShowIban();
  return result;
}

bool CBanqueView::CanModify() {
  if (EWistral::HasRight(kRightBanques)) return true;
  Show(this, kNoRight, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
  return false;
}

bool CBanqueView::Validate() {
  uint8_t* record = GetBuffer();
  if (!record[B::Code.offset]) {
    m_code->setFocus();
    Show(this, kCodeVide, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return false;
  }
  if (CBanqueFiche::RibVersIban(record)) ShowIban();
  const CBanqueFiche::Bic bic = CBanqueFiche::PrendreBic(record);
  const EIBAN iban = RecordGet<EIBAN>(record, CBanque::kIBAN);
  if (!iban.IsEmpty() && !iban.IsValid()) {
    m_iban->setFocus();
    if (Show(this, kIbanInexact, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
             EAppServices::kTaskIconInformation) == EAppServices::kIdYes)
      return false;
  }
  if (bic == CBanqueFiche::bicRefuse) {
    Show(this, kBicInexact, EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
    m_bic->UpdateFromRecord();
  }
  return true;
}

void CBanqueView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
