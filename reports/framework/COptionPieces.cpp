#include "reports/framework/COptionPieces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "data/EAppServices.h"
#include "data/EFiltersAchat.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"

namespace {

struct TypeEntry {
  int type;
  const char* text;
  bool sales;
};

const TypeEntry kTypes[] = {
    {19, "Factures d'acompte", true},     {20, "Devis", true},   {21, "Commandes Client", true},
    {22, "Bons de Livraison", true},      {23, "Factures", true}, {24, "Tickets de caisse", true},
    {10, "Commandes Fournisseur", false}, {11, "Bons de réception", false}, {12, "Factures Fournisseur", false},
};

constexpr int kQuote = 20;
constexpr int kFirstSalesType = 19;

bool CompanyFlag(int offset) {
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  return company && company[offset] != 0;
}

}  // namespace

COptionPieces::COptionPieces(QWidget* parent) : COptionPieces(IDD, true, parent) {}

COptionPieces::COptionPieces(unsigned templateId, bool printBoxes, QWidget* parent)
    : COptionPeriode(templateId, ToQString(Chaine("Général")), hasFilter | hasModel | hasDynamicSort | hasAscending,
                     parent) {
  auto* form = new QFormLayout;
  m_typeCombo = new QComboBox(this);
  m_typeCombo->setObjectName(QStringLiteral("ctl%1").arg(IDC_TYPE));
  auto* typeLabel = new QLabel(ToQString(Chaine("&Type de pièce ")), this);
  typeLabel->setBuddy(m_typeCombo);
  form->addRow(typeLabel);
  form->addRow(m_typeCombo);
  m_quoteLabel = new QLabel(ToQString(Chaine("Etat du devis")), this);
  m_quoteLabel->setObjectName(QStringLiteral("ctl%1").arg(IDC_QUOTE_GROUP));
  m_quoteState = new QComboBox(this);
  m_quoteState->setObjectName(QStringLiteral("ctl%1").arg(IDC_QUOTE_STATE));
  form->addRow(m_quoteLabel, m_quoteState);
  if (printBoxes) {
    m_defaultModel = new QCheckBox(ToQString(Chaine("Utiliser le modèle par défaut")), this);
    m_defaultModel->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEFAULT_MODEL));
    form->addRow(m_defaultModel);
    connect(m_defaultModel, &QCheckBox::clicked, this, [this] { OnDefaultModel(); });
    m_ttc = new QCheckBox(ToQString(Chaine("&TTC")), this);
    m_ttc->setObjectName(QStringLiteral("ctl%1").arg(IDC_TTC));
    form->addRow(m_ttc);
    connect(m_ttc, &QCheckBox::clicked, this, [this] { OnTypeChange(); });
  }
  GetLayout()->insertLayout(0, form);
  connect(m_typeCombo, &QComboBox::activated, this, [this] { OnTypeChange(); });
}

void COptionPieces::OnInitDialog() {
  if (IsInitialised()) return;
  if (!GetSortCombo()) SetSortCombo(new CTriVariableComboPrintAllPieces(this));
  COptionPeriode::OnInitDialog();
  m_quoteState->clear();
  m_quoteState->addItem(ToQString(Chaine("Tous les devis")), -1);
  for (auto [text, state] : {std::pair{"En préparation", 0}, std::pair{"En cours", 1}, std::pair{"Accepté", 2},
                             std::pair{"Refusé", 3}})
    m_quoteState->addItem(ToQString(Chaine(text)), state);
  m_quoteState->setCurrentIndex(0);
  m_typeCombo->clear();
  for (const TypeEntry& entry : kTypes)
    if ((entry.sales && m_sales) || (!entry.sales && m_purchases))
      m_typeCombo->addItem(ToQString(Chaine(entry.text)), entry.type);
  m_typeCombo->setCurrentIndex(m_typeCombo->count() ? 0 : -1);
  ShowQuoteState(GetSelectedType());
  if (m_ttc) m_ttc->setChecked(CompanyFlag(dict::Societe::ModelesTTCVentes.offset));
  // Each document's own model only where the dossier gives parties models
  // of their own.
  const bool ownModels = CompanyFlag(dict::Societe::ModelesParClient.offset);
  if (m_defaultModel && m_defaultModelFlag && ownModels) {
    m_defaultModel->setChecked(*m_defaultModelFlag != 0);
  } else {
    if (m_defaultModelFlag) *m_defaultModelFlag = 0;
    if (m_defaultModel) m_defaultModel->setChecked(false);
  }
  if (m_defaultModel) m_defaultModel->setVisible(ownModels);
  EnableModelControls();
}

bool COptionPieces::IsTtc() const { return m_ttc && m_ttc->isChecked(); }

void COptionPieces::OnDefaultModel() {
  if (m_defaultModelFlag) *m_defaultModelFlag = m_defaultModel && m_defaultModel->isChecked() ? 1 : 0;
  EnableModelControls();
}

void COptionPieces::EnableModelControls() {
  const bool fixed = m_defaultModelFlag && *m_defaultModelFlag != 0;
  for (QWidget* control : {static_cast<QWidget*>(m_model), static_cast<QWidget*>(m_modelButton),
                           static_cast<QWidget*>(m_ttc)})
    if (control) control->setEnabled(!fixed);
}

std::unique_ptr<EFilters> COptionPieces::NewFilterTable() const {
  const bool purchases = m_filterType >= 0 ? m_filterType < kFirstSalesType : !m_provider && m_purchaseProvider;
  if (purchases) return std::make_unique<EFiltersAchat>();
  return COptionPeriode::NewFilterTable();
}

void COptionPieces::SetPeriode(EDate* start, EDate* end, const Chaine& key, bool offerInventory) {
  COptionPeriode::SetPeriode(start, end, key, offerInventory);
  if (key.IsEmpty()) return;
  OnInitDialog();
  // Nothing saved: the type the provider starts with.
  const int fallback = m_type ? *m_type : m_purchaseType ? *m_purchaseType : int(kDefaultType);
  const int type = static_cast<int>(ReportKey(key)["Type de Pièce"].Get(uint32_t(fallback)));
  const int index = m_typeCombo->findData(type);
  // A type the page does not list leaves the first entry.
  if (index >= 0) m_typeCombo->setCurrentIndex(index);
  const int state = static_cast<int>(ReportKey(key)["Etat Devis"].Get(0u));
  if (state >= 0 && state < m_quoteState->count()) m_quoteState->setCurrentIndex(state);
  ShowQuoteState(GetSelectedType());
}

int COptionPieces::OnApplyPrintOptions() {
  COptionPeriode::OnApplyPrintOptions();
  const Chaine& key = GetReportKey();
  if (key.IsEmpty() || GetSelectedType() < 0) return 0;
  ReportKey(key)["Type de Pièce"].Set(static_cast<uint32_t>(GetSelectedType()));
  ReportKey(key)["Etat Devis"].Set(static_cast<uint32_t>(std::max(0, m_quoteState->currentIndex())));
  return 0;
}

int COptionPieces::GetSelectedType() const {
  return m_typeCombo->currentIndex() < 0 ? -1 : m_typeCombo->currentData().toInt();
}

int COptionPieces::GetQuoteStateFilter() const {
  if (GetSelectedType() != kQuote || m_quoteState->currentIndex() <= 0) return -1;
  return m_quoteState->currentData().toInt();
}

void COptionPieces::ShowQuoteState(int type) {
  // Hidden, the combo keeps its selection.
  m_quoteState->setVisible(type == kQuote);
  m_quoteLabel->setVisible(type == kQuote);
}

int COptionPieces::OnTypeChange() {
  const int type = GetSelectedType();
  if (type < 0 || (!m_provider && !m_purchaseProvider)) return type;
  ShowQuoteState(type);
  if (m_type) *m_type = type;
  if (m_follower) m_follower(type, IsTtc());
  FillModelCombo();
  FillSortCombo();
  // Sales and purchases keep their saved filters apart.
  const bool purchases = type < kFirstSalesType;
  if (m_filterType < 0 || (m_filterType < kFirstSalesType) != purchases) {
    m_filterType = type;
    RenewFilterTable();
  }
  return type;
}

// --- the document lists ------------------------------------------------------------

COptionPeriodeListePieces::COptionPeriodeListePieces(QWidget* parent) : COptionPieces(IDD, false, parent) {
  SetListedTypes(true, false);
}

int COptionPeriodeListePieces::OnTypeChange() {
  const int type = GetSelectedType();
  if (type < 0 || (!m_provider && !m_purchaseProvider)) return type;
  ShowQuoteState(type);
  if (m_provider) {
    if (m_type) *m_type = type;
    BuildSalesListKey(type, *m_provider);
  } else {
    if (m_purchaseType) *m_purchaseType = type;
    BuildPurchaseListKey(type, *m_purchaseProvider);
  }
  FillModelCombo();
  return type;
}

namespace {

Chaine ListKey(const char* base, const char* kind, SPrintOption& provider) {
  Chaine family = Chaine(base) + Chaine(kind);
  provider.SetTitle(Chaine(base));
  provider.SetModelFamily(family);
  provider.SetModelName(ReportKey(family)["Modele"].Get(Chaine()));
  return family;
}

}  // namespace

Chaine COptionPeriodeListePieces::BuildSalesListKey(int type, SPrintOption& provider) {
  const char* kind = "!Facture";
  switch (type) {
    case 19: kind = "!Facture d'acompte"; break;
    case 20: kind = "!Devis"; break;
    case 21: kind = "!Commande"; break;
    case 22: kind = "!BL"; break;
    case 24: kind = "!Ticket de caisse"; break;
    default: break;
  }
  return ListKey("Liste Pièces Vente", kind, provider);
}

Chaine COptionPeriodeListePieces::BuildPurchaseListKey(int type, SPrintOption& provider) {
  const char* kind = type == 10 ? "!Commande" : type == 11 ? "!Bons de réception" : "!Facture";
  return ListKey("Liste Pièces Achat", kind, provider);
}

COptionPeriodeListePiecesAchat::COptionPeriodeListePiecesAchat(QWidget* parent) : COptionPeriodeListePieces(parent) {
  SetListedTypes(false, true);
}
