#include "reports/framework/COptionDocumentPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "business/catalogue/ListeChoix.h"
#include "business/documents/CDetailsEtatDevis.h"
#include "data/EAppServices.h"
#include "data/EFiltersAchat.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/EEditNoPiece.h"

namespace {

template <class T>
T* NumberedOptionDocumentPages(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

constexpr unsigned kPageControls =
    CPrintDefaultPage::hasAscending | CPrintDefaultPage::hasDynamicSort | CPrintDefaultPage::hasModel;

EIxIndex IndexOf(std::initializer_list<uint32_t> fields) {
  EIxIndex index;
  for (uint32_t field : fields) index.AddField(field);
  return index;
}

}  // namespace

// --- sort combos -------------------------------------------------------------

void CTriVariableComboPrintPaiement::BuildDefaultIndex() {
  EIxIndex prefix = IndexOf({10536});
  if (m_printSelection) prefix.AddField(1945);
  if (m_currency) prefix.AddField(13741);
  SetIndex(prefix);
}

void CTriVariableComboPrintEcheancier::BuildDefaultIndex() {
  EIxIndex prefix = IndexOf({10535});
  if (m_printSelection) prefix.AddField(1778);
  if (m_currency) prefix.AddField(14666);
  SetIndex(prefix);
}

std::vector<uint32_t> CTriVariableComboPrintDevis::Prefix(bool foreignCurrency, int depotChoice) {
  namespace L = dict::Ligne;
  if (!foreignCurrency)
    return depotChoice == 1 ? std::vector<uint32_t>{L::TypePiece.id, L::TypeLigne.id} : std::vector<uint32_t>{L::CodeDepot.id};
  return depotChoice == 1 ? std::vector<uint32_t>{L::CodeDevise.id} : std::vector<uint32_t>{L::CodeDevise.id, L::CodeDepot.id};
}

void CTriVariableComboPrintDevis::BuildDefaultIndex() {
  EIxIndex prefix;
  for (uint32_t field : Prefix(m_currency, m_depotChoice)) prefix.AddField(field);
  SetIndex(prefix);
}

bool CTriVariableComboPrintDevis::AddSortVariable(const DVariable& variable) {
  if (variable.GetAccelerator() != kArticleCode || m_depotChoice != 1 || m_currency) return OfferOther(variable);
  // The article code, in the order of its table's key 1.
  DRubricTable* rubric = m_rubric;
  DKey* key = rubric ? rubric->GetKey(1) : nullptr;
  if (!key) return OfferOther(variable);
  AddEntry(variable.GetCaption(), IndexOfKey(*key));
  return true;
}

void CTriVariableComboPrintCommandeClient::BuildDefaultIndex() {
  EIxIndex prefix = IndexOf({17410});
  if (m_currency) prefix.AddField(17436);
  SetIndex(prefix);
}

// --- payments and due dates -----------------------------------------------------

COptionPaiement::COptionPaiement(bool printSelection, QWidget* parent)
    : COptionPeriode(IDD, Text("Général"), kPageControls | hasSelection, parent), m_initialSelection(printSelection) {}

void COptionPaiement::OnInitDialog() {
  if (IsInitialised()) return;
  SetSortCombo(new CTriVariableComboPrintPaiement(m_initialSelection, this));
  COptionPeriode::OnInitDialog();
}

COptionEcheancier::COptionEcheancier(bool printSelection, QWidget* parent)
    : COptionPeriode(IDD, Text("Général"), kPageControls | hasSelection, parent), m_initialSelection(printSelection) {
  auto* group = new QGroupBox(Text("Options : "), this);
  auto* form = new QFormLayout(group);
  auto* dues = new QHBoxLayout;
  dues->addWidget(m_unpaid = NumberedOptionDocumentPages(new QRadioButton(Text("&Non réglées"), group), IDC_UNPAID));
  dues->addWidget(m_all = NumberedOptionDocumentPages(new QRadioButton(Text("To&utes"), group), IDC_ALL));
  form->addRow(Text("Echéances : "), dues);
  auto* balance = new QHBoxLayout;
  // Two groups of two: each pair its own exclusive group.
  auto* balanceBox = new QWidget(group);
  auto* balanceLayout = new QHBoxLayout(balanceBox);
  balanceLayout->addWidget(m_notZero = NumberedOptionDocumentPages(new QRadioButton(Text("Différent de &zéro"), balanceBox), IDC_NOT_ZERO));
  balanceLayout->addWidget(m_any = NumberedOptionDocumentPages(new QRadioButton(Text("In&différent"), balanceBox), IDC_ANY));
  balance->addWidget(balanceBox);
  form->addRow(Text("Solde des opération courantes : "), balance);
  GetLayout()->addWidget(group);
  connect(m_unpaid, &QRadioButton::clicked, this, [this] { NonReglees = true; });
  connect(m_all, &QRadioButton::clicked, this, [this] { NonReglees = false; });
  connect(m_notZero, &QRadioButton::clicked, this, [this] { SoldeNonNul = true; });
  connect(m_any, &QRadioButton::clicked, this, [this] { SoldeNonNul = false; });
}

void COptionEcheancier::OnInitDialog() {
  if (IsInitialised()) return;
  SetSortCombo(new CTriVariableComboPrintEcheancier(m_initialSelection, this));
  COptionPeriode::OnInitDialog();
  (NonReglees ? m_unpaid : m_all)->setChecked(true);
  (SoldeNonNul ? m_notZero : m_any)->setChecked(true);
}

// --- the delivery period -----------------------------------------------------------

void CDeliveryPeriod::Build(QVBoxLayout* layout, QWidget* page, const QString& caption) {
  m_group = NumberedOptionDocumentPages(new QGroupBox(caption, page), 25922);
  auto* form = new QFormLayout(m_group);
  m_combo = new EComboDefaultDate(IDC_PERIOD, m_group);
  m_startEdit = new CDateEdit(IDC_START, m_group);
  m_endEdit = new CDateEdit(IDC_END, m_group);
  form->addRow(m_combo);
  form->addRow(Text("&Du :"), m_startEdit);
  form->addRow(Text("&Au :"), m_endEdit);
  layout->addWidget(m_group);
}

void CDeliveryPeriod::Bind(EDate* start, EDate* end, const Chaine& key) {
  m_start = start;
  m_end = end;
  m_key = key;
  if (!start || !end) return;
  *start = Today();
  *end = Today();
  if (!key.IsEmpty()) {
    ReadReportDate(key, "Date Liv Début", *start);
    ReadReportDate(key, "Date Liv Fin", *end);
  }
  m_startEdit->SetDate(*start);
  m_endEdit->SetDate(*end);
  m_startEdit->SetPeriodCombo(m_combo);
  m_endEdit->SetPeriodCombo(m_combo);
  // The choice is kept under a name of its own, by Save: the combo keeps
  // nothing itself and applies the choice put back.
  m_combo->Init(m_startEdit, m_endEdit, start, end, nullptr, 0, 0, 0, 0, false);
  RestorePeriodChoice(m_combo, key, "Période Livraison");
}

void CDeliveryPeriod::Save() {
  if (!m_start || !m_end) return;
  *m_start = m_startEdit->GetDate();
  *m_end = m_endEdit->GetDate();
  if (m_key.IsEmpty()) return;
  WriteReportDate(m_key, "Date Liv Début", *m_start);
  WriteReportDate(m_key, "Date Liv Fin", *m_end);
  if (m_combo->currentIndex() >= 0)
    ReportKey(m_key)["Période Livraison"].Set(static_cast<uint32_t>(m_combo->currentIndex()));
}

// --- quotes ---------------------------------------------------------------------

COptionDevis::COptionDevis(QWidget* parent) : COptionPeriode(IDD, Text("Général"), kPageControls, parent) {
  m_delivery.Build(GetLayout(), this, Text("Date de &Livraison "));
  auto* group = NumberedOptionDocumentPages(new QGroupBox(Text("Etat du devis"), this), 28135);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(m_state = NumberedOptionDocumentPages(new QComboBox(group), IDC_STATE));
  GetLayout()->addWidget(group);
  GetLayout()->addWidget(m_noDetail = NumberedOptionDocumentPages(new QCheckBox(Text("Ne pas imprimer le détail..."), this), IDC_NO_DETAIL));
  ComboChoix states(m_state);
  RemplirComboEtatsDevis(&states, 0, true);
  m_state->setCurrentIndex(0);
}

void COptionDevis::OnInitDialog() {
  if (IsInitialised()) return;
  SetSortCombo(new CTriVariableComboPrintDevis(this));
  COptionPeriode::OnInitDialog();
}

void COptionDevis::SetPeriode(EDate* start, EDate* end, const Chaine& key, bool offerInventory) {
  COptionPeriode::SetPeriode(start, end, key, offerInventory);
  const int state = key.IsEmpty() ? 0 : static_cast<int>(ReportKey(key)["Etat devis"].Get(0u));
  m_state->setCurrentIndex(state >= 0 && state < m_state->count() ? state : 0);
}

void COptionDevis::SetPeriodeLivraison(EDate* start, EDate* end, const Chaine& key) { m_delivery.Bind(start, end, key); }

int COptionDevis::OnApplyPrintOptions() {
  COptionPeriode::OnApplyPrintOptions();
  m_delivery.Save();
  if (!GetReportKey().IsEmpty())
    ReportKey(GetReportKey())["Etat devis"].Set(static_cast<uint32_t>(std::max(0, m_state->currentIndex())));
  return 0;
}

// --- orders -------------------------------------------------------------------

COptionCommande::COptionCommande(unsigned templateId, QWidget* parent)
    : COptionPeriode(templateId, Text("Général"), kPageControls, parent) {
  m_delivery.Build(GetLayout(), this, Text("Date de &Livraison "));
  auto* group = new QGroupBox(Text("Commandes : "), this);
  auto* row = new QHBoxLayout(group);
  row->addWidget(m_notDelivered = NumberedOptionDocumentPages(new QRadioButton(Text("&Non livrées"), group), IDC_NOT_DELIVERED));
  row->addWidget(m_settled = NumberedOptionDocumentPages(new QRadioButton(Text("&Soldées"), group), IDC_SETTLED));
  row->addWidget(m_all = NumberedOptionDocumentPages(new QRadioButton(Text("&Toutes"), group), IDC_ALL));
  GetLayout()->addWidget(group);
  GetLayout()->addWidget(m_noDetail = NumberedOptionDocumentPages(new QCheckBox(Text("Ne pas imprimer le détail..."), this), IDC_NO_DETAIL));
}

void COptionCommande::OnInitDialog() {
  if (IsInitialised()) return;
  SetSortCombo(NewSortCombo());
  COptionPeriode::OnInitDialog();
  m_notDelivered->setChecked(true);
}

void COptionCommande::SetDatesLivraison(EDate* start, EDate* end, const Chaine& key) {
  if (GetReportKey().IsEmpty()) SetReportKey(key);
  m_delivery.Bind(start, end, key);
}

void COptionCommande::SetLibelleReception() { m_delivery.Group()->setTitle(Text("Date de &Réception ")); }

int COptionCommande::OnApplyPrintOptions() {
  COptionPeriode::OnApplyPrintOptions();
  m_delivery.Save();
  return 0;
}

int COptionCommande::GetOrderChoice() const { return m_settled->isChecked() ? 1 : m_all->isChecked() ? 2 : 0; }

bool COptionCommande::IsWithoutDetail() const { return m_noDetail->isChecked(); }

COptionCommandeClient::COptionCommandeClient(QWidget* parent) : COptionCommande(IDD, parent) {
  auto* group = new QGroupBox(Text("Choix des articles à imprimer : "), this);
  auto* row = new QHBoxLayout(group);
  row->addWidget(m_composed = NumberedOptionDocumentPages(new QRadioButton(Text("&Simples et Composés"), group), IDC_COMPOSED));
  row->addWidget(m_components = NumberedOptionDocumentPages(new QRadioButton(Text("Simples et &Composants"), group), IDC_COMPONENTS));
  GetLayout()->addWidget(group);
  connect(m_composed, &QRadioButton::clicked, this, [this] { m_articleChoice = 0; });
  connect(m_components, &QRadioButton::clicked, this, [this] { m_articleChoice = 1; });
}

void COptionCommandeClient::OnInitDialog() {
  if (IsInitialised()) return;
  COptionCommande::OnInitDialog();
  m_composed->setChecked(true);
  m_articleChoice = 0;
}

// --- order reminders --------------------------------------------------------------

QString COptionCmdeClient::Text() { return ::Text("Général"); }

COptionCmdeClient::COptionCmdeClient(unsigned templateId, const QString& caption, QWidget* parent)
    : CPrintDefaultPage(templateId, caption, kPageControls | hasFilter, parent) {
  m_group = NumberedOptionDocumentPages(new QGroupBox(::Text("Livraison des commandes  : "), this), IDC_GROUP);
  auto* form = new QFormLayout(m_group);
  form->addRow(::Text("&à partir du :"), m_fromEdit = new CDateEdit(IDC_FROM, m_group));
  m_days = NumberedOptionDocumentPages(new QSpinBox(m_group), IDC_DAYS);
  m_days->setRange(0, kMaxDays);
  form->addRow(::Text("&Nombre minimal de jours de dépassement : "), m_days);
  GetLayout()->addWidget(m_group);
  GetLayout()->addWidget(m_newDateBox = NumberedOptionDocumentPages(new QCheckBox(::Text("&Appliquer une nouvelle date de livraison"), this),
                                                 IDC_NEW_DATE_BOX));
  GetLayout()->addWidget(m_newDateEdit = new CDateEdit(IDC_NEW_DATE, this));
  m_newDateEdit->setEnabled(false);
  GetLayout()->addWidget(m_defaultModelBox = NumberedOptionDocumentPages(new QCheckBox(::Text("Utiliser le modèle par défaut"), this),
                                                      IDC_DEFAULT_MODEL));
  connect(m_newDateBox, &QCheckBox::clicked, this, [this] { OnNouvelleDate(); });
  connect(m_days, &QSpinBox::valueChanged, this, [this](int days) { m_minDays = days; });
  connect(m_defaultModelBox, &QCheckBox::clicked, this, [this](bool on) {
    if (m_defaultModel) *m_defaultModel = on;
    if (m_model) m_model->setEnabled(!on);
    if (m_modelButton) m_modelButton->setEnabled(!on);
  });
}

std::unique_ptr<EFilters> COptionCmdeClient::NewFilterTable() const {
  if (m_documentType >= 19) return CPrintDefaultPage::NewFilterTable();
  return std::make_unique<EFiltersAchat>();
}

void COptionCmdeClient::OnInitDialog() {
  if (IsInitialised()) return;
  SetSortCombo(new CTriVariableComboPrintCommandeClient(this));
  CPrintDefaultPage::OnInitDialog();
  m_days->setValue(m_minDays);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool perCustomer = societe && societe[dict::Societe::ModelesParClient.offset] != 0;
  if (!perCustomer || m_documentType != 21) {
    m_defaultModelBox->hide();
    if (m_defaultModel) *m_defaultModel = false;
  }
  const bool fixed = m_defaultModel && *m_defaultModel && perCustomer;
  m_defaultModelBox->setChecked(m_defaultModel && *m_defaultModel);
  if (m_model) m_model->setEnabled(!fixed);
  if (m_modelButton) m_modelButton->setEnabled(!fixed);
}

void COptionCmdeClient::SetDates(EDate* from, EDate* newDate) {
  m_from = from;
  m_newDate = newDate;
  if (from && newDate) {
    *from = Today();
    *newDate = Today();
    m_fromEdit->SetDate(*from);
    m_newDateEdit->SetDate(*newDate);
    connect(m_fromEdit, &QDateEdit::dateChanged, this, [this] { *m_from = m_fromEdit->GetDate(); });
    connect(m_newDateEdit, &QDateEdit::dateChanged, this, [this] { *m_newDate = m_newDateEdit->GetDate(); });
  }
  if (m_documentType == 10) {
    m_group->setTitle(::Text("Réception des commandes : "));
    m_newDateBox->setText(::Text("&Appliquer une nouvelle date de réception : "));
  }
}

void COptionCmdeClient::OnNouvelleDate() {
  m_applyNewDate = !m_applyNewDate;
  m_newDateBox->setChecked(m_applyNewDate);
  m_newDateEdit->setEnabled(m_applyNewDate);
}

COptionRelanceDevis::COptionRelanceDevis(QWidget* parent) : COptionCmdeClient(IDD, Text(), parent) {
  Group()->hide();
  NewDateBox()->hide();
  NewDateEdit()->hide();
  auto* group = new QGroupBox(::Text("Date de validité"), this);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(m_validityEdit = new CDateEdit(IDC_VALIDITY, group));
  GetLayout()->insertWidget(0, group);
  m_documentType = 20;
}

void COptionRelanceDevis::SetValidityDate(EDate* date) {
  m_validity = date;
  if (!date) return;
  *date = Today();
  m_validityEdit->SetDate(*date);
  connect(m_validityEdit, &QDateEdit::dateChanged, this, [this] { *m_validity = m_validityEdit->GetDate(); });
}

// --- copies ---------------------------------------------------------------------

QSpinBox* CCopiesEdit::Create(QWidget* page) {
  m_edit = NumberedOptionDocumentPages(new QSpinBox(page), IDC_COPIES);
  // What is typed is taken as it is; the check refuses it when applied.
  m_edit->setRange(0, 999);
  m_edit->setValue(1);
  return m_edit;
}

void CCopiesEdit::Build(QVBoxLayout* layout, QWidget* page) {
  auto* form = new QFormLayout;
  form->addRow(Text("Nombre d'e&xemplaires :"), Create(page));
  layout->addLayout(form);
}

uint32_t CCopiesEdit::Copies() const { return static_cast<uint32_t>(m_edit->value()); }

bool CCopiesEdit::Check(QWidget* page) const {
  const int copies = m_edit->value();
  if (copies >= 1 && copies <= kMaxCopies) return true;
  Chaine text;
  text.LoadString(kStringCopiesRange);
  EAppServices::ShowTaskMessage(page, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return false;
}

COptionPrintPiece::COptionPrintPiece(QWidget* parent) : CPrintDefaultPage(IDD, Text("Options"), 0, parent) {
  auto* group = new QGroupBox(Text("&N° de Pièces "), this);
  auto* form = new QFormLayout(group);
  form->addRow(Text("Du :"), m_from = new EEditNoPiece(IDC_FROM, group));
  form->addRow(Text("Au :"), m_to = new EEditNoPiece(IDC_TO, group));
  GetLayout()->addWidget(group);
  GetLayout()->addWidget(m_documentCopies = NumberedOptionDocumentPages(
                             new QCheckBox(Text("&Utiliser le nombre d'exemplaires défini dans la pièce"), this),
                             IDC_DOCUMENT_COPIES));
  m_copiesEdit.Build(GetLayout(), this);
  GetLayout()->addWidget(m_notPrinted = NumberedOptionDocumentPages(new QCheckBox(Text("&Pièces non imprimées"), this), IDC_NOT_PRINTED));
  connect(m_documentCopies, &QCheckBox::clicked, this, [this] { OnDocumentCopies(); });
  connect(m_notPrinted, &QCheckBox::clicked, this, [this](bool on) { m_notPrintedOnly = on; });
}

void COptionPrintPiece::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  m_from->InitMask();
  m_to->InitMask();
  m_copiesEdit.Edit()->setValue(static_cast<int>(m_copies));
}

void COptionPrintPiece::OnDocumentCopies() {
  m_useDocumentCopies = !m_useDocumentCopies;
  m_documentCopies->setChecked(m_useDocumentCopies);
  m_copiesEdit.Edit()->setEnabled(!m_useDocumentCopies);
}

int COptionPrintPiece::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  // The document's own copies make the count unused: no check then.
  m_valid = m_useDocumentCopies || m_copiesEdit.Check(this);
  if (m_valid) m_copies = m_copiesEdit.Copies();
  return m_valid ? 0 : 1;
}

COptionPieceRelance::COptionPieceRelance(QWidget* parent) : CPrintDefaultPage(IDD, Text("Pièces"), 0, parent) {
  auto* group = new QGroupBox(Text("Pério&de "), this);
  auto* form = new QFormLayout(group);
  form->addRow(m_period = new EComboDefaultDate(COptionPeriode::IDC_PERIOD, group));
  form->addRow(Text("Du :"), m_startEdit = new CDateEdit(COptionPeriode::IDC_START, group));
  form->addRow(Text("Au :"), m_endEdit = new CDateEdit(COptionPeriode::IDC_END, group));
  GetLayout()->addWidget(group);
  auto* numbers = new QGroupBox(Text("&N° de Pièces "), this);
  auto* numberForm = new QFormLayout(numbers);
  numberForm->addRow(Text("Du :"), m_from = new EEditNoPiece(IDC_FROM, numbers));
  numberForm->addRow(Text("Au :"), m_to = new EEditNoPiece(IDC_TO, numbers));
  GetLayout()->addWidget(numbers);
  GetLayout()->addWidget(m_documentCopies = NumberedOptionDocumentPages(
                             new QCheckBox(Text("&Utiliser le nombre d'exemplaires défini dans la pièce"), this),
                             IDC_DOCUMENT_COPIES));
  m_copiesEdit.Build(GetLayout(), this);
  connect(m_documentCopies, &QCheckBox::clicked, this, [this](bool on) {
    m_useDocumentCopies = on;
    m_copiesEdit.Edit()->setEnabled(!on);
  });
}

void COptionPieceRelance::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  m_copiesEdit.Edit()->setValue(static_cast<int>(m_copies));
  m_from->InitMask();
  m_to->InitMask();
  if (!m_dates) return;
  m_from->SetNoPiece(&m_dates->first);
  m_to->SetNoPiece(&m_dates->last);
  const Chaine& key = GetReportKey();
  if (!key.IsEmpty()) {
    ReadReportDate(key, "Date Début", m_dates->start);
    ReadReportDate(key, "Date Fin", m_dates->end);
  }
  BindPeriodEdits(m_period, m_startEdit, m_endEdit, &m_dates->start, &m_dates->end, key);
}

int COptionPieceRelance::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  m_valid = m_useDocumentCopies || m_copiesEdit.Check(this);
  if (m_valid) m_copies = m_copiesEdit.Copies();
  if (!m_dates) return m_valid ? 0 : 1;
  m_dates->start = m_startEdit->GetDate();
  m_dates->end = m_endEdit->GetDate();
  const Chaine& key = GetReportKey();
  if (!key.IsEmpty()) {
    WriteReportDate(key, "Date Début", m_dates->start);
    WriteReportDate(key, "Date Fin", m_dates->end);
  }
  return m_valid ? 0 : 1;
}
