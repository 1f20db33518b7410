#include "reports/framework/COptionJournal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLocale>
#include <QVBoxLayout>

#include "data/EFiltersAchat.h"
#include "framework/qt/QtText.h"

void CTriVariableComboPrintJournal::BuildDefaultIndex() {
  EIxIndex prefix;
  prefix.AddField(kFieldType);
  if (m_currency) prefix.AddField(kFieldCurrency);
  if (m_depotChoice != 1) prefix.AddField(kFieldDepot);
  SetIndex(prefix);
}

COptionPeriodeJournalVente::COptionPeriodeJournalVente(QWidget* parent) : COptionPeriodeJournalVente(IDD, parent) {}

COptionPeriodeJournalVente::COptionPeriodeJournalVente(unsigned templateId, QWidget* parent)
    : COptionPeriode(templateId, ToQString(Chaine("Général")), hasFilter | hasModel | hasDynamicSort, parent) {
  m_noDetail = new QCheckBox(ToQString(Chaine("Ne pas imprimer le détail...")), this);
  m_noDetail->setObjectName(QStringLiteral("ctl%1").arg(IDC_NO_DETAIL));
  GetLayout()->insertWidget(GetLayout()->count() - 1, m_noDetail);
}

void COptionPeriodeJournalVente::OnInitDialog() {
  if (IsInitialised()) return;
  if (!GetSortCombo()) SetSortCombo(new CTriVariableComboPrintJournal(this));
  COptionPeriode::OnInitDialog();
  if (GetSortCombo()) GetSortCombo()->BuildDefaultIndex();
  if (m_hideDetail) m_noDetail->hide();
}

bool COptionPeriodeJournalVente::PrintsDetail() const { return !m_noDetail->isChecked(); }

COptionPeriodeJournalAchat::COptionPeriodeJournalAchat(QWidget* parent) : COptionPeriodeJournalVente(IDD, parent) {}

std::unique_ptr<EFilters> COptionPeriodeJournalAchat::NewFilterTable() const {
  return std::make_unique<EFiltersAchat>();
}

COptionPieceVente::COptionPieceVente(unsigned templateId, bool sales, QWidget* parent)
    : CPrintDefaultPage(templateId, ToQString(Chaine("Options")), 0, parent), m_sales(sales) {
  auto* form = new QFormLayout;
  m_from = new EEditNoPiece(IDC_FROM, this);
  m_to = new EEditNoPiece(IDC_TO, this);
  form->addRow(ToQString(Chaine("Du :")), m_from);
  form->addRow(ToQString(Chaine("Au :")), m_to);
  auto box = [&](int id, const char* text) {
    auto* check = new QCheckBox(ToQString(Chaine(text)), this);
    check->setObjectName(QStringLiteral("ctl%1").arg(id));
    form->addRow(check);
    return check;
  };
  box(IDC_DAY, "Imprimer un sous-total par &Jour");
  box(IDC_WEEK, "Imprimer un sous-total par &Semaine le");
  m_weekDay = new QComboBox(this);
  m_weekDay->setObjectName(QStringLiteral("ctl%1").arg(IDC_WEEKDAY));
  form->addRow(m_weekDay);
  box(IDC_MONTH, "Imprimer un sous-total par &Mois");
  if (sales) {
    box(IDC_CUSTOMER, "Imprimer un sous-total par &Client");
    box(IDC_REPRESENTATIVE, "Imprimer un sous-total par C&ommercial");
  } else {
    box(IDC_SUPPLIER, "Imprimer un sous-total par &Fournisseur");
  }
  GetLayout()->insertLayout(0, form);
}

QCheckBox* COptionPieceVente::Box(int id) const { return findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(id)); }

void COptionPieceVente::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  if (!m_breaks && m_sales) return;
  // The day names of the user's language, Monday first.
  const QLocale locale;
  m_weekDay->clear();
  for (int day = 1; day <= 7; ++day) m_weekDay->addItem(locale.dayName(day, QLocale::LongFormat));
  if (m_breaks) {
    m_weekDay->setCurrentIndex(m_breaks->weekDay - 1);
    ApplyMode(m_breaks->mode);
    Box(IDC_DAY)->setChecked(m_breaks->byDay);
    Box(IDC_WEEK)->setChecked(m_breaks->byWeek);
    Box(IDC_MONTH)->setChecked(m_breaks->byMonth);
    if (m_sales) {
      Box(IDC_CUSTOMER)->setChecked(m_breaks->byParty);
      Box(IDC_REPRESENTATIVE)->setChecked(m_breaks->byRepresentative);
    } else {
      Box(IDC_SUPPLIER)->setChecked(m_breaks->byParty);
    }
    m_from->InitMask();
    m_to->InitMask();
    m_from->SetNoPiece(&m_breaks->first);
    m_to->SetNoPiece(&m_breaks->last);
  }
  SetSortKey(m_sortKey);
}

void COptionPieceVente::SetSortKey(int fieldId) {
  CPrintDefaultPage::SetSortKey(fieldId);
  m_sortKey = fieldId;
  if (!IsInitialised()) return;
  if (fieldId == kFieldParty)
    ApplyMode(SJournalBreaks::modeParty);
  else if (m_sales && fieldId == kFieldRepresentative)
    ApplyMode(SJournalBreaks::modeRepresentative);
  else
    ApplyMode(SJournalBreaks::modeDate);
}

void COptionPieceVente::ApplyMode(int mode) {
  if (mode < SJournalBreaks::modeDate || mode > (m_sales ? SJournalBreaks::modeRepresentative : SJournalBreaks::modeParty))
    return;
  Box(IDC_DAY)->setChecked(mode == SJournalBreaks::modeDate);
  auto set = [&](int id, bool on) {
    Box(id)->setChecked(on);
    Box(id)->setEnabled(on);
  };
  if (m_sales) {
    set(IDC_CUSTOMER, mode == SJournalBreaks::modeParty);
    set(IDC_REPRESENTATIVE, mode == SJournalBreaks::modeRepresentative);
  } else {
    set(IDC_SUPPLIER, mode == SJournalBreaks::modeParty);
  }
}

void COptionPieceVente::ReadInto(SJournalBreaks& breaks) const {
  if (!IsShown()) {
    breaks.byDay = true;
    return;
  }
  breaks.mode = SJournalBreaks::modeDate;
  breaks.weekDay = m_weekDay->currentIndex() + 1;
  breaks.byDay = Box(IDC_DAY)->isChecked();
  breaks.byWeek = Box(IDC_WEEK)->isChecked();
  breaks.byMonth = Box(IDC_MONTH)->isChecked();
  breaks.byParty = Box(m_sales ? IDC_CUSTOMER : IDC_SUPPLIER)->isChecked();
  breaks.byRepresentative = m_sales && Box(IDC_REPRESENTATIVE)->isChecked();
}
