#include "management/recordviews/CBanqueView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CMemos.h"
#include "business/parties/CBanque.h"
#include "data/EAppServices.h"
#include "dict/Banque.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CBanqueFiche.h"
#include "management/recordviews/CSepaOptions.h"
#include "management/recordviews/EEditMultiLigne.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace B = dict::Banque;
constexpr unsigned kNoRightBanqueView = 5805;

int ShowBanqueView(QWidget* parent, unsigned id, int buttons, int icon) {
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

CBanqueView::CBanqueView(QWidget* parent) : CFicheTravailView(IDD, parent) {
  SetKeyText(B::Code.offset, B::Code.width);
  // The code and the label over the four pages of the bank.
  auto* grid = new QGridLayout(this);
  m_code = AddBoundEdit(grid, this, this, 0, 0, "&Code :", IDC_CODE, B::Code);
  AddBoundEdit(grid, this, this, 1, 0, "&Libellé :", IDC_LIBELLE, B::NomBanque);
  m_sheet = new EPropertySheet(this);
  grid->addWidget(m_sheet, 2, 0, 1, 2);
  grid->setRowStretch(2, 1);

  auto* adressePage = new QWidget(m_sheet);
  auto* adresseGrid = new QGridLayout(adressePage);
  auto* adresse = new EEditMultiLigne(IDC_ADRESSE, adressePage);
  adresse->Bind(FieldDesc(B::AdresseBanque));
  adresseGrid->addWidget(new QLabel(ToQString("Adresse :"), adressePage), 0, 0, Qt::AlignTop);
  adresseGrid->addWidget(adresse, 0, 1);
  adresseGrid->setRowStretch(1, 1);

  auto* comptaPage = new QWidget(m_sheet);
  auto* comptaGrid = new QGridLayout(comptaPage);
  m_journal = AddBoundEdit(comptaGrid, comptaPage, this, 0, 0, "Journal de Banque : ", IDC_JOURNAL, B::CodeJournal);
  m_numeroCompte =
      AddBoundEdit(comptaGrid, comptaPage, this, 1, 0, "N° Compte :", IDC_NUMERO_COMPTE, B::NumeroCompte);
  comptaGrid->setRowStretch(2, 1);

  auto* infosPage = new QWidget(m_sheet);
  auto* infosBox = new QVBoxLayout(infosPage);
  m_infos = new ERichEditCtrl(infosPage);
  m_infos->setObjectName(QStringLiteral("ctl%1").arg(IDC_INFOS));
  SetOwnerWindow(m_infos, this);
  infosBox->addWidget(m_infos);
  connect(m_infos, &QTextEdit::textChanged, this, [this] {
    SetModified(true);
    if (IsModified())
      m_memoModifie = true;
    else
      ChargerMemo();
  });

  auto* rib = new QWidget(m_sheet);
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
  AddBoundEdit(ribGrid, rib, this, 4, 0, "Identifiant de créancier SEPA (ICS) :", IDC_ICS, B::ICS);
  const struct {
    const char* label;
    int id;
    int offset;
  } cases[] = {{"&Fichier ETEBAC Formaté", IDC_ETEBAC, B::FichierFormate.offset},
               {"&Ignorer UTF-8 dans SEPA", IDC_UTF8, B::IgnorerUTF8.offset},
               {"Fichiers SEPA à l'heure locale", IDC_HEURE_LOCALE, B::SepaHeureLocale.offset}};
  int row = 5;
  for (const auto& option : cases) {
    auto* box = new QCheckBox(ToQString(option.label), rib);
    box->setObjectName(QStringLiteral("ctl%1").arg(option.id));
    ribGrid->addWidget(box, row++, 0, 1, 2, Qt::AlignLeft);
    m_cases.emplace_back(box, option.offset);
    connect(box, &QCheckBox::toggled, this, [this, box, offset = option.offset](bool on) {
      SetModified(true);
      if (IsModified()) {
        GetBuffer()[offset] = on ? 1 : 0;
        return;
      }
      const QSignalBlocker blocker(box);
      box->setChecked(!on);
    });
  }
  m_comptabilisation = new QComboBox(rib);
  m_comptabilisation->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMPTABILISATION));
  for (const char* mode : {"Aucune", "Unitaire", "Globale"}) m_comptabilisation->addItem(ToQString(mode));
  ribGrid->addWidget(new QLabel(ToQString("Comptabilisation :"), rib), row, 0);
  ribGrid->addWidget(m_comptabilisation, row++, 1);
  connect(m_comptabilisation, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (IsModified()) {
      GetBuffer()[B::ModeComptabilisation.offset] = static_cast<uint8_t>(index);
      return;
    }
    m_comptabilisation->setCurrentIndex(GetBuffer()[B::ModeComptabilisation.offset]);
  });
  auto* sepa = new QPushButton(ToQString("Options avancées SEPA"), rib);
  sepa->setObjectName(QStringLiteral("ctl%1").arg(IDC_SEPA));
  ribGrid->addWidget(sepa, row++, 0, 1, 2, Qt::AlignLeft);
  connect(sepa, &QPushButton::clicked, this, [this] { OnOptionsSepa(); });
  ribGrid->setRowStretch(row, 1);

  m_pages[pageAdresse] = adressePage;
  m_pages[pageComptabilite] = comptaPage;
  m_pages[pageInfos] = infosPage;
  m_pages[pageIban] = rib;
  const char* titres[kNbPages] = {"Adresse", "Comptabilité", "Infos.", "IBAN / N° émetteur"};
  for (int page = 0; page < kNbPages; ++page) m_sheet->addTab(m_pages[page], ToQString(titres[page]));
  connect(m_iban, &QLineEdit::textEdited, this, [this](const QString& text) {
    SetModified(true);
    if (!IsModified()) {
      ShowIban();
      return;
    }
    EIBAN iban;
    iban.SetText(FromQString(text));
    RecordPut(GetBuffer(), CBanque::kIBAN, iban);
    if (CBanqueFiche::IbanVersRib(GetBuffer())) ShowIban();
    ShowRib();
  });
}

CBanqueView::~CBanqueView() = default;

void CBanqueView::ClearCopiedFields(uint8_t* record) { std::memset(record + B::Code.offset, 0, B::Code.width); }

void CBanqueView::OnInitialUpdate() {
  CFicheTravailView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
  m_code->setFocus();
}

void CBanqueView::UpdateControls() {
  CFicheTravailView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1);
  ShowIban();
  ShowRib();
  for (auto& [box, offset] : m_cases) {
    const QSignalBlocker blocker(box);
    box->setChecked(GetBuffer()[offset] != 0);
  }
  m_comptabilisation->setCurrentIndex(std::min<int>(GetBuffer()[B::ModeComptabilisation.offset], 2));
  if (!IsGarderTravail()) ChargerMemo();
}

Chaine CBanqueView::CodeMemo() {
  return Chaine(reinterpret_cast<const char*>(GetBuffer() + B::Code.offset), B::Code.width, true);
}

void CBanqueView::ChargerMemo() {
  const QSignalBlocker blocker(m_infos);
  m_infos->SetRTF(LireMemoRtf(CMemos::memoBanque, CodeMemo(), GetPosition() != -1));
  m_memoModifie = false;
}

bool CBanqueView::EcrireTravail() {
  return !m_memoModifie || EcrireMemoRtf(CMemos::memoBanque, CodeMemo(), *m_infos);
}

void CBanqueView::OnOptionsSepa() {
  CSepaOptions dialog(this, GetBuffer());
  if (dialog.exec() != QDialog::Accepted) return;
  SetModified(true);
  if (IsModified()) dialog.Appliquer(GetBuffer());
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
  const intptr_t result = CFicheTravailView::OnControlModified(wParam, lParam);
  for (int id : kRibIds)
    if (wParam == id && IsModified() && CBanqueFiche::RibVersIban(GetBuffer())) ShowIban();
  return result;
}

bool CBanqueView::CanModify() {
  if (EWistral::HasRight(kRightBanques)) return true;
  ShowBanqueView(this, kNoRightBanqueView, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
  return false;
}

bool CBanqueView::ValiderFiche() {
  uint8_t* record = GetBuffer();
  if (!record[B::Code.offset]) {
    m_code->setFocus();
    ShowBanqueView(this, kCodeVide, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return false;
  }
  if (CBanqueFiche::RibVersIban(record)) ShowIban();
  const CBanqueFiche::Bic bic = CBanqueFiche::PrendreBic(record);
  const EIBAN iban = RecordGet<EIBAN>(record, CBanque::kIBAN);
  if (!iban.IsEmpty() && !iban.IsValid()) {
    ShowPage(pageIban);
    m_iban->setFocus();
    if (ShowBanqueView(this, kIbanInexact, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
             EAppServices::kTaskIconInformation) == EAppServices::kIdYes)
      return false;
  }
  if (bic == CBanqueFiche::bicRefuse) {
    ShowPage(pageIban);
    ShowBanqueView(this, kBicInexact, EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
    m_bic->UpdateFromRecord();
  }
  // The account, then the journal; the application tells a refusal.
  if (EAppServices* app = EAppServices::Get()) {
    if (!app->CheckCompteComplet(Chaine(reinterpret_cast<const char*>(record + B::NumeroCompte.offset),
                                        B::NumeroCompte.width, true),
                                 Chaine())) {
      ShowPage(pageComptabilite);
      m_numeroCompte->setFocus();
      return false;
    }
    if (!app->CheckJournal(
            Chaine(reinterpret_cast<const char*>(record + B::CodeJournal.offset), B::CodeJournal.width, true))) {
      ShowPage(pageComptabilite);
      m_journal->setFocus();
      return false;
    }
  }
  return true;
}

void CBanqueView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }

void CBanqueView::ShowPage(Page page) { m_sheet->setCurrentWidget(m_pages[page]); }
