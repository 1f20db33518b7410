#include "reports/framework/COptionClient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cstring>

#include "business/parties/CStatut.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/EEditCombos.h"

namespace {

int16_t CompanyInt16(int offset) {
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  int16_t value = 0;
  if (company) std::memcpy(&value, company + offset, sizeof value);
  return value;
}

struct RangeLayout {
  int fromId, toId;
  uint32_t table;
  int key;
  uint32_t variable;
  const char* label;
};

const RangeLayout kRanges[COptionClient::rangeCount] = {
    {COptionClient::IDC_CODE_FROM, COptionClient::IDC_CODE_TO, COptionClient::kCustomerTable, 0, 1196, "&Codes"},
    {COptionClient::IDC_NAME_FROM, COptionClient::IDC_NAME_TO, COptionClient::kCustomerTable, 1, 1197,
     "&Raisons sociales"},
    {COptionClient::IDC_FAMILY_FROM, COptionClient::IDC_FAMILY_TO, COptionClient::kFamilyTable, 0, 4771,
     "Codes f&amilles"},
    {COptionClient::IDC_POST_FROM, COptionClient::IDC_POST_TO, COptionClient::kPostCodeTable, 0, 2150,
     "Codes postau&x "},
    {COptionClient::IDC_REP_FROM, COptionClient::IDC_REP_TO, COptionClient::kRepTable, 0, 2123, "Commerciaux  "},
};

constexpr unsigned kAllRanges = (1u << COptionClient::rangeCount) - 1;

template <class Combo>
void NewPair(QWidget* page, QFormLayout* form, const RangeLayout& layout, GEditCombo*& from, GEditCombo*& to) {
  from = new Combo(layout.fromId, page);
  to = new Combo(layout.toId, page);
  // The caption's mnemonic reaches the range's first combo.
  auto* caption = new QLabel(ToQString(Chaine(layout.label)), page);
  caption->setBuddy(from);
  form->addRow(caption);
  form->addRow(ToQString(Chaine("Du :")), from);
  form->addRow(ToQString(Chaine("Au :")), to);
}

}  // namespace

// --- CTriVariableComboPrintStatClient ------------------------------------------------

void CTriVariableComboPrintStatClient::BuildDefaultIndex() {
  EIxIndex prefix;
  if (m_statut != 0) prefix.AddField(kFieldStatus);
  SetIndex(prefix);
}

// --- COptionClient -----------------------------------------------------------------------

COptionClient::COptionClient(QWidget* parent) : COptionClient(IDD, kAllRanges, true, parent) {}

COptionClient::COptionClient(unsigned templateId, unsigned ranges, bool classification, QWidget* parent)
    : CPrintDefaultPage(templateId, ToQString(Chaine("Clients")), hasFilter, parent) {
  auto* form = new QFormLayout;
  if (classification) {
    m_statusLabel = new QLabel(ToQString(Chaine("Classificatio&n :")), this);
    m_statusLabel->setObjectName(QStringLiteral("ctl%1").arg(IDC_STATUS_LABEL));
    m_statusCombo = new QComboBox(this);
    m_statusCombo->setObjectName(QStringLiteral("ctl%1").arg(IDC_STATUS));
    m_statusLabel->setBuddy(m_statusCombo);
    form->addRow(m_statusLabel, m_statusCombo);
    connect(m_statusCombo, &QComboBox::activated, this, [this] { OnSelchangeStatut(); });
  }
  for (int r = 0; r < rangeCount; ++r) {
    if (!(ranges & (1u << r))) continue;
    switch (r) {
      case rangeCode: NewPair<EEditCodeCli>(this, form, kRanges[r], m_from[r], m_to[r]); break;
      case rangeName: NewPair<EEditRsCli>(this, form, kRanges[r], m_from[r], m_to[r]); break;
      case rangeFamily: NewPair<EEditFamCliCode>(this, form, kRanges[r], m_from[r], m_to[r]); break;
      case rangePostCode: NewPair<EEditCP>(this, form, kRanges[r], m_from[r], m_to[r]); break;
      default: NewPair<EEditCodeRepr>(this, form, kRanges[r], m_from[r], m_to[r]); break;
    }
  }
  GetLayout()->insertLayout(0, form);
}

DRubricTable* COptionClient::GetDicoTable() const {
  // Outside a report dialog (an export sheet), the customer table.
  return GetDialog() ? GetDialog()->GetTable() : CPrintDefaultPage::GetDicoTable();
}

bool COptionClient::StatusesEnabled() {
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  return company && company[dict::Societe::ModeStatutClient.offset] != 0;
}

void COptionClient::OnInitDialog() {
  if (IsInitialised()) return;
  SetDicoTable(kCustomerTable);
  CPrintDefaultPage::OnInitDialog();
  m_country = CompanyInt16(dict::Societe::PaysSociete.offset);
  for (int r = 0; r < rangeCount; ++r) {
    if (!m_from[r]) continue;
    const RangeLayout& range = kRanges[r];
    if (r == rangePostCode) {
      // Neither end is preset; typed codes are looked up in the company's
      // country.
      for (GEditCombo* combo : {m_from[r], m_to[r]}) {
        InitComboCP(combo);
        static_cast<EEditComboCountry*>(combo)->m_country = &m_country;
      }
      continue;
    }
    InitComboOnKey(*m_from[r], range.table, range.key, range.variable, false);
    InitComboOnKey(*m_to[r], range.table, range.key, range.variable, true);
  }
  FillFilterCombo();
  if (!m_statusCombo) return;
  if (StatusesEnabled()) {
    CStatut statuses;
    statuses.RemplirComboStatut(m_statusCombo, true, 0);
  } else {
    m_statusLabel->setEnabled(false);
    m_statusCombo->setEnabled(false);
  }
}

int COptionClient::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  if (m_statusCombo && StatusesEnabled() && m_statusCombo->currentIndex() >= 0)
    m_statut = static_cast<int16_t>(m_statusCombo->currentData().toInt());
  return 0;
}

void COptionClient::OnSelchangeStatut() {
  if (!m_statusCombo || m_statusCombo->currentIndex() < 0) return;
  const auto statut = static_cast<int16_t>(m_statusCombo->currentData().toInt());
  CPrintDefaultPage* first = GetDialog() ? GetDialog()->GetOptionPage(0) : nullptr;
  if (first && first->GetSortCombo()) first->GetSortCombo()->SetStatut(statut);
}

// --- COptionFactureClient ---------------------------------------------------------------

COptionFactureClient::COptionFactureClient(QWidget* parent) : COptionClient(IDD, kAllRanges, true, parent) {
  auto* form = new QFormLayout;
  m_filterBox = new QCheckBox(ToQString(Chaine("Activer le filtre par date de facture")), this);
  m_filterBox->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE_FILTER));
  m_period = new EComboDefaultDate(COptionPeriode::IDC_PERIOD, this);
  m_startEdit = new CDateEdit(COptionPeriode::IDC_START, this);
  m_endEdit = new CDateEdit(COptionPeriode::IDC_END, this);
  form->addRow(new QLabel(ToQString(Chaine("&Date facture")), this));
  form->addRow(m_filterBox);
  form->addRow(m_period);
  form->addRow(ToQString(Chaine("Du :")), m_startEdit);
  form->addRow(ToQString(Chaine("Au :")), m_endEdit);
  GetLayout()->insertLayout(1, form);
  connect(m_filterBox, &QCheckBox::clicked, this, [this] { OnFiltreDate(); });
}

void COptionFactureClient::OnInitDialog() {
  if (IsInitialised()) return;
  COptionClient::OnInitDialog();
  if (GetReportKey().IsEmpty()) SetReportKey(FromQString(LoadText(kStringDefaultKey)));
  const Chaine& key = GetReportKey();
  if (!ReadReportDate(key, "Date Début", m_start)) m_start = Today();
  if (!ReadReportDate(key, "Date Fin", m_end)) m_end = Today();
  m_filterBox->setChecked(ReportKey(key)["Filtre Date"].Get(Chaine("0")) != Chaine("0"));
  OnFiltreDate();
  BindPeriodEdits(m_period, m_startEdit, m_endEdit, &m_start, &m_end, key);
}

bool COptionFactureClient::IsDateFilterOn() const { return m_filterBox->isChecked(); }

void COptionFactureClient::OnFiltreDate() {
  const bool on = m_filterBox->isChecked();
  m_period->setEnabled(on);
  m_startEdit->setEnabled(on);
  m_endEdit->setEnabled(on);
}

int COptionFactureClient::OnApplyPrintOptions() {
  COptionClient::OnApplyPrintOptions();
  const Chaine& key = GetReportKey();
  if (key.IsEmpty()) return 0;
  SavePeriodEdits(m_startEdit, m_endEdit, m_start, m_end, key);
  ReportKey(key)["Filtre Date"].Set(Chaine(m_filterBox->isChecked() ? "1" : "0"));
  return 0;
}

// --- COptionCourrierClient --------------------------------------------------------------

COptionCourrierClient::COptionCourrierClient(QWidget* parent) : COptionClient(IDD, kAllRanges, false, parent) {}

// --- COperiodeMensuelleClient ------------------------------------------------------------

COperiodeMensuelleClient::COperiodeMensuelleClient(QWidget* parent)
    : COptionPeriodeMensuelle(IDD, ToQString(Chaine("Général")), parent, hasDynamicSort | hasAscending | hasModel) {
  auto* form = new QFormLayout;
  m_none = new QRadioButton(ToQString(Chaine("&Aucun")), this);
  m_turnover = new QRadioButton(ToQString(Chaine("&Chiffre d'affaires")), this);
  m_margin = new QRadioButton(ToQString(Chaine("&Marge")), this);
  m_countEdit = new QSpinBox(this);
  m_countEdit->setObjectName(QStringLiteral("ctl%1").arg(IDC_COUNT));
  m_countEdit->setRange(0, kMaxCount);
  m_countEdit->setEnabled(false);
  for (auto [button, id] : {std::pair{m_none, int(IDC_NONE)}, {m_turnover, int(IDC_TURNOVER)}, {m_margin, int(IDC_MARGIN)}}) {
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    form->addRow(button);
  }
  auto* row = new QHBoxLayout;
  // The caption's mnemonic reaches the count.
  auto* countLabel = new QLabel(ToQString(Chaine("Im&primer les :")), this);
  countLabel->setBuddy(m_countEdit);
  row->addWidget(countLabel);
  row->addWidget(m_countEdit);
  row->addWidget(new QLabel(ToQString(Chaine("premiers")), this));
  form->addRow(row);
  GetLayout()->insertLayout(1, form);
  connect(m_none, &QRadioButton::clicked, this, [this] { OnTriAucun(); });
  connect(m_turnover, &QRadioButton::clicked, this, [this] { OnTriChiffreAffaires(); });
  connect(m_margin, &QRadioButton::clicked, this, [this] { OnTriMarge(); });
  connect(m_countEdit, &QSpinBox::valueChanged, this, [this] { ForwardModified(IDC_COUNT, 0); });
}

void COperiodeMensuelleClient::OnInitDialog() {
  if (IsInitialised()) return;
  if (!GetSortCombo()) SetSortCombo(new CTriVariableComboPrintStatClient(this));
  COptionPeriodeMensuelle::OnInitDialog();
  m_none->setChecked(true);
}

QRadioButton* COperiodeMensuelleClient::Choice(int id) const {
  return id == IDC_TURNOVER ? m_turnover : id == IDC_MARGIN ? m_margin : m_none;
}

void COperiodeMensuelleClient::SetRanking(bool turnover, bool margin) {
  const bool ranking = turnover || margin;
  if (GetFixedSortCombo()) GetFixedSortCombo()->setEnabled(!ranking);
  if (GetSortCombo()) GetSortCombo()->setEnabled(!ranking);
  m_countEdit->setEnabled(ranking);
  m_countEdit->update();
  m_byTurnover = turnover;
  m_byMargin = margin;
}

void COperiodeMensuelleClient::OnTriAucun() { SetRanking(false, false); }
void COperiodeMensuelleClient::OnTriChiffreAffaires() { SetRanking(true, false); }
void COperiodeMensuelleClient::OnTriMarge() { SetRanking(false, true); }

intptr_t COperiodeMensuelleClient::ForwardModified(intptr_t wParam, intptr_t lParam) {
  if (wParam != IDC_COUNT) return COptionPeriodeMensuelle::ForwardModified(wParam, lParam);
  // Leading decimal digits of the text; a spin box keeps them within its
  // range.
  const QString text = m_countEdit->text();
  int digits = 0;
  while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 128) ++digits;
  const int count = digits ? text.left(digits).toInt() : 0;
  if (count != m_count) m_count = count;
  return 0;
}

ClientFilter COptionClient::GetFilter() const {
  ClientFilter c;
  auto bounds = [&](Range range, auto& from, auto& to) {
    if (!HasRange(range)) return;
    const Chaine low = GetBound(range, false), high = GetBound(range, true);
    std::memset(from, 0, sizeof from);
    std::memcpy(from, low.GetString(), std::min<size_t>(static_cast<size_t>(low.GetLength()), sizeof from - 1));
    std::memset(to, 0, sizeof to);
    std::memcpy(to, high.GetString(), std::min<size_t>(static_cast<size_t>(high.GetLength()), sizeof to - 1));
  };
  bounds(rangeCode, c.codeDe, c.codeA);
  bounds(rangeName, c.nomDe, c.nomA);
  bounds(rangeFamily, c.familleDe, c.familleA);
  bounds(rangePostCode, c.cpDe, c.cpA);
  bounds(rangeRep, c.representantDe, c.representantA);
  c.statut = m_statut;
  return c;
}
