#include "reports/framework/COptionPeriode.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

// The period group: combo, "Du :" and "Au :", above the page's other
// controls.
template <class Combo, class Edit>
void AddPeriodGroup(QVBoxLayout* layout, QWidget* page, Combo*& combo, Edit*& start, Edit*& end) {
  auto* form = new QFormLayout;
  combo = new Combo(COptionPeriode::IDC_PERIOD, page);
  start = new Edit(COptionPeriode::IDC_START, page);
  end = new Edit(COptionPeriode::IDC_END, page);
  form->addRow(combo);
  form->addRow(ToQString(Chaine("Du :")), start);
  form->addRow(ToQString(Chaine("Au :")), end);
  layout->insertLayout(0, form);
}

constexpr unsigned kPeriodControls = CPrintDefaultPage::hasAscending | CPrintDefaultPage::hasDynamicSort |
                                     CPrintDefaultPage::hasModel;

}  // namespace

// The period combo's saved choice; one that is none of its entries reads
// as the first.
void RestorePeriodChoice(EComboDefaultDate* combo, const Chaine& key, const Chaine& valueName) {
  if (key.IsEmpty()) return;
  ERegValue value = ReportKey(key)[valueName];
  if (!value.Exist()) return;
  const int choice = static_cast<int>(value.Get(0u));
  combo->setCurrentIndex(choice >= 0 && choice < combo->count() ? choice : 0);
  combo->SetCurrentPeriod(combo->currentIndex());
}

bool ReadReportDate(const Chaine& key, const Chaine& value, EDate& date) {
  const Chaine text = ReportKey(key)[value].Get(Chaine());
  if (text.IsEmpty()) return false;
  // The form the period combo writes too, read as it is whatever the
  // user's locale; any other text is today.
  if (!EComboDefaultDate::TexteEnDate(text, date)) date = Today();
  return true;
}

void BindPeriodEdits(EComboDefaultDate* combo, CDateEdit* startEdit, CDateEdit* endEdit, EDate* start, EDate* end,
                     const Chaine& key, bool offerInventory) {
  startEdit->SetDate(*start);
  endEdit->SetDate(*end);
  startEdit->SetPeriodCombo(combo);
  endEdit->SetPeriodCombo(combo);
  // The combo keeps its choice in the report's key, applies it once the
  // page is set up and saves it when the page goes.
  const Chaine path = EscapeKeyName(key);
  combo->Init(startEdit, endEdit, start, end, key.IsEmpty() ? nullptr : &path, 0, 0, 0, 0, offerInventory);
}

void SavePeriodEdits(const CDateEdit* startEdit, const CDateEdit* endEdit, EDate& start, EDate& end,
                     const Chaine& key) {
  start = startEdit->GetDate();
  end = endEdit->GetDate();
  WriteReportDate(key, "Date Début", start);
  WriteReportDate(key, "Date Fin", end);
}

void WriteReportDate(const Chaine& key, const Chaine& value, const EDate& date) {
  ReportKey(key)[value].Set(EComboDefaultDate::DateEnTexte(date));
}

// --- COptionDefault ---------------------------------------------------------------

COptionDefault::COptionDefault(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")), hasEuro | hasFixedSort | hasAscending | hasModel, parent) {}

COptionDefault::COptionDefault(unsigned templateId, const QString& caption, unsigned controls, QWidget* parent)
    : CPrintDefaultPage(templateId, caption, controls, parent) {}

// --- COptionPeriode ----------------------------------------------------------------

COptionPeriode::COptionPeriode(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), kPeriodControls, parent) {}

COptionPeriode::COptionPeriode(unsigned templateId, const QString& caption, unsigned controls, QWidget* parent)
    : CPrintDefaultPage(templateId, caption, controls, parent) {
  AddPeriodGroup(GetLayout(), this, m_period, m_startEdit, m_endEdit);
}

void COptionPeriode::SetPeriode(EDate* start, EDate* end, const Chaine& key, bool offerInventory) {
  m_start = start;
  m_end = end;
  SetReportKey(key);
  if (!start || !end) return;
  if (!key.IsEmpty()) {
    if (!ReadReportDate(key, "Date Début", *start)) *start = Today();
    if (!ReadReportDate(key, "Date Fin", *end)) *end = Today();
  }
  BindPeriodEdits(m_period, m_startEdit, m_endEdit, start, end, key, offerInventory);
}

int COptionPeriode::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  if (m_start && m_end) {
    *m_start = m_startEdit->GetDate();
    *m_end = m_endEdit->GetDate();
  }
  const Chaine& key = GetReportKey();
  if (!key.IsEmpty() && m_start && m_end) {
    WriteReportDate(key, "Date Début", *m_start);
    WriteReportDate(key, "Date Fin", *m_end);
    if (m_period->currentIndex() >= 0) ReportKey(key)["Période"].Set(static_cast<uint32_t>(m_period->currentIndex()));
  }
  return 0;
}

intptr_t COptionPeriode::ForwardModified(intptr_t wParam, intptr_t lParam) {
  return PostModifiedToReportDialog(wParam, lParam);
}

// --- COptionPeriodeMensuelle -------------------------------------------------------

COptionPeriodeMensuelle::COptionPeriodeMensuelle(QWidget* parent)
    : COptionPeriodeMensuelle(IDD, ToQString(Chaine("Général")), parent) {}

COptionPeriodeMensuelle::COptionPeriodeMensuelle(unsigned templateId, const QString& caption, QWidget* parent,
                                                 unsigned controls)
    : CPrintDefaultPage(templateId, caption, controls, parent) {
  AddPeriodGroup(GetLayout(), this, m_months, m_startEdit, m_endEdit);
}

void COptionPeriodeMensuelle::SetPeriode(EDate* start, EDate* end, const Chaine& key) {
  m_start = start;
  m_end = end;
  SetReportKey(key);
  if (!start || !end) return;
  if (!key.IsEmpty()) {
    ReadReportDate(key, "Date Début", *start);
    ReadReportDate(key, "Date Fin", *end);
  }
  m_startEdit->SetDate(*start);
  m_startEdit->SetPeriodCombo(m_months);
  end->Set(end->GetYear(), end->GetMonth(), 1);
  m_endEdit->SetDate(*end);
  m_endEdit->SetPeriodCombo(m_months);
  // The combo puts its choice back from the report's key and applies it
  // once the page is set up: the dates read above survive with the custom
  // period only. The page saves the choice with the dates it adjusted.
  m_months->SetSave(false);
  const Chaine path = EscapeKeyName(key);
  m_months->Init(m_startEdit, m_endEdit, start, end, key.IsEmpty() ? nullptr : &path, 0, 0, 0, 0, false);
}

void COptionPeriodeMensuelle::RebindMonths() {
  if (!m_start || !m_end) return;
  m_startEdit->SetDate(*m_start);
  m_endEdit->SetDate(*m_end);
  const Chaine& key = GetReportKey();
  const Chaine path = EscapeKeyName(key);
  m_months->clear();
  m_months->Init(m_startEdit, m_endEdit, m_start, m_end, key.IsEmpty() ? nullptr : &path, 0, 0, 0, 0, false);
}

int COptionPeriodeMensuelle::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  const Chaine& key = GetReportKey();
  if (key.IsEmpty() || !m_start || !m_end) return 0;
  *m_start = m_startEdit->GetDate();
  *m_end = m_endEdit->GetDate();
  m_start->Set(m_start->GetYear(), m_start->GetMonth(), 1);
  m_end->Set(m_end->GetYear(), m_end->GetMonth(), m_end->GetLastDayOfMonth());
  WriteReportDate(key, "Date Début", *m_start);
  WriteReportDate(key, "Date Fin", *m_end);
  if (m_months->currentIndex() >= 0) ReportKey(key)["Période"].Set(static_cast<uint32_t>(m_months->currentIndex()));
  return 0;
}

intptr_t COptionPeriodeMensuelle::ForwardModified(intptr_t wParam, intptr_t lParam) {
  return PostModifiedToReportDialog(wParam, lParam);
}

// --- COptionPeriode1 and COptionPeriodeJalCaisse ----------------------------------------

COptionPeriode1::COptionPeriode1(QWidget* parent) : COptionPeriode1(IDD, parent) {}

COptionPeriode1::COptionPeriode1(unsigned templateId, QWidget* parent)
    : COptionPeriode(templateId, ToQString(Chaine("Général")), hasModel, parent) {}

COptionPeriodeJalCaisse::COptionPeriodeJalCaisse(QWidget* parent) : COptionPeriode1(IDD, parent) {
  m_box = new QCheckBox(ToQString(Chaine("Tri par mode de règlement")), this);
  m_box->setObjectName(QStringLiteral("ctl%1").arg(IDC_BY_PAYMENT_MODE));
  GetLayout()->insertWidget(GetLayout()->count() - 1, m_box);
  connect(m_box, &QCheckBox::clicked, this, [this] { m_byPaymentMode = !m_byPaymentMode; });
}

void COptionPeriodeJalCaisse::OnInitDialog() {
  if (IsInitialised()) return;
  COptionPeriode1::OnInitDialog();
  m_box->setChecked(m_byPaymentMode);
}

// --- COptionPeriodeAnniv ------------------------------------------------------------------

COptionPeriodeAnniv::COptionPeriodeAnniv(QWidget* parent)
    : CPrintDefaultPage(IDD, ToQString(Chaine("Date anniversaire")), 0, parent) {
  m_start = m_end = Today();
  AddPeriodGroup(GetLayout(), this, m_period, m_startEdit, m_endEdit);
}

void COptionPeriodeAnniv::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  m_start = m_end = Today();
  const Chaine key("Selection Date Anniversaire");
  SetReportKey(key);
  ReadReportDate(key, "Date Début", m_start);
  ReadReportDate(key, "Date Fin", m_end);
  BindPeriodEdits(m_period, m_startEdit, m_endEdit, &m_start, &m_end, key);
}

int COptionPeriodeAnniv::OnApplyPrintOptions() {
  const Chaine& key = GetReportKey();
  if (key.IsEmpty()) return 0;
  SavePeriodEdits(m_startEdit, m_endEdit, m_start, m_end, key);
  return 0;
}

// --- COptionStockDispo ----------------------------------------------------------------------

COptionStockDispo::COptionStockDispo(QWidget* parent)
    : CPrintDefaultPage(IDD, ToQString(Chaine("Général")), hasDynamicSort | hasAscending | hasModel, parent) {
  auto* form = new QFormLayout;
  m_edit = new CDateEdit(IDC_DATE, this);
  form->addRow(ToQString(Chaine("&Date de livraison prévue ")), m_edit);
  GetLayout()->insertLayout(0, form);
}

void COptionStockDispo::SetDateLivraison(EDate* date, const Chaine& key) {
  m_date = date;
  SetReportKey(key);
  if (!date) return;
  if (!key.IsEmpty()) ReadReportDate(key, "Date Fin", *date);
  m_edit->SetDate(*date);
  connect(m_edit, &QDateEdit::dateChanged, this, [this] {
    if (m_date) *m_date = m_edit->GetDate();
  });
}

int COptionStockDispo::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  if (m_date) *m_date = m_edit->GetDate();
  if (GetReportKey().IsEmpty() || !m_date) return 0;
  WriteReportDate(GetReportKey(), "Date Fin", *m_date);
  return 0;
}

// --- COptionReappro ---------------------------------------------------------------------

COptionReappro::COptionReappro(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")), hasDynamicSort | hasAscending | hasModel, parent) {
  m_start = m_end = Today();
  // The group "Tenir compte ": each choice on a line of its own, as wide
  // as its text.
  auto* group = new QGroupBox(ToQString(Chaine("Tenir compte ")), this);
  auto* column = new QVBoxLayout(group);
  auto add = [&](QAbstractButton* button, int id) {
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    column->addWidget(button);
  };
  add(new QRadioButton(ToQString(Chaine("des &Commandes clients et fournisseurs (Stock virtuel)")), group), IDC_VIRTUAL);
  add(new QRadioButton(ToQString(Chaine("des commandes clients uniquement (les commandes fournisseurs sont ignorées) ")), group),
      IDC_CUSTOMER_ORDERS);
  add(new QRadioButton(ToQString(Chaine("des commandes fournisseurs uniquement (les commandes clients sont ignorées) ")), group),
      IDC_SUPPLIER_ORDERS);
  add(new QRadioButton(ToQString(Chaine("du &Stock actuel uniquement\n (les commandes clients et fournisseurs sont ignorées) ")),
                       group),
      IDC_CURRENT);
  add(new QCheckBox(ToQString(Chaine("des &Ventes pour la période :")), group), IDC_SALES);
  auto* period = new QVBoxLayout;
  AddPeriodGroup(period, group, m_months, m_startEdit, m_endEdit);
  column->addLayout(period);
  add(new QCheckBox(ToQString(Chaine("des &articles en sommeil")), group), IDC_DORMANT);
  add(new QCheckBox(ToQString(Chaine("des articles n&on facturables")), group), IDC_NOT_INVOICEABLE);
  GetLayout()->insertWidget(0, group);
  connect(Control(IDC_SALES), &QAbstractButton::clicked, this, [this] { SetPeriodEnabled(true); });
  for (int id : {IDC_VIRTUAL, IDC_CUSTOMER_ORDERS, IDC_SUPPLIER_ORDERS, IDC_CURRENT})
    connect(Control(id), &QAbstractButton::clicked, this, [this] { SetPeriodEnabled(false); });
}

QAbstractButton* COptionReappro::Control(int id) const {
  return findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(id));
}

void COptionReappro::OnInitDialog() {
  if (IsInitialised()) return;
  COptionDefault::OnInitDialog();
  m_startEdit->SetDate(m_start);
  m_startEdit->SetPeriodCombo(m_months);
  m_end.Set(m_end.GetYear(), m_end.GetMonth(), m_end.GetLastDayOfMonth());
  m_endEdit->SetDate(m_end);
  m_endEdit->SetPeriodCombo(m_months);
  m_months->Init(m_startEdit, m_endEdit, &m_start, &m_end, nullptr, 0, 0, 0, 0, false);
  SetPeriodEnabled(false);
  Control(IDC_VIRTUAL)->setChecked(true);
}

void COptionReappro::SetPeriodEnabled(bool enabled) {
  m_months->setEnabled(enabled);
  m_startEdit->setEnabled(enabled);
  m_endEdit->setEnabled(enabled);
}

bool COptionReappro::IsPeriodEnabled() const { return m_months->isEnabled(); }

int COptionReappro::GetStockChoice() const {
  for (int id : {IDC_VIRTUAL, IDC_CUSTOMER_ORDERS, IDC_SUPPLIER_ORDERS, IDC_CURRENT})
    if (Control(id)->isChecked()) return id;
  return 0;
}
