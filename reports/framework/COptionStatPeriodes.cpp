#include "reports/framework/COptionStatPeriodes.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <limits>

#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/ReportKeys.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

constexpr COptionStatPeriodes::Layout kComparatives[COptionStatPeriodes::kPeriodCount] = {
    {25379, 25265, 25267, "Première péri&ode"},
    {25380, 25272, 25276, "Deu&xième période "},
    {25387, 25278, 25280, "&Troisième période "},
    {25393, 25281, 25283, "&Quatrième période "},
};
constexpr COptionStatPeriodes::Layout kCollection[COptionStatPeriodes::kPeriodCount] = {
    {25380, 25272, 25276, "Première période"},
    {25387, 25278, 25280, "Deuxième période"},
    {25393, 25281, 25283, "Troisième période"},
    {25379, 25265, 25267, "Réception"},
};

// "Personnalisée", the entry shown when no choice was saved.
int CustomEntry(const EComboDefaultDate* combo) {
  return combo->findText(ToQString(Chaine("Personnalisée")));
}

}  // namespace

COptionStatPeriodes::COptionStatPeriodes(unsigned templateId, const QString& caption, unsigned controls,
                                         const Layout (&layout)[kPeriodCount], QWidget* parent)
    : CPrintDefaultPage(templateId, caption, controls, parent) {
  auto* form = new QFormLayout;
  for (int n = 0; n < kPeriodCount; ++n) {
    Period& period = m_periods[n];
    period.combo = new EComboDefaultDate(layout[n].combo, this);
    period.startEdit = new CDateEdit(layout[n].start, this);
    period.endEdit = new CDateEdit(layout[n].end, this);
    form->addRow(new QLabel(ToQString(Chaine(layout[n].group)), this));
    form->addRow(period.combo);
    form->addRow(ToQString(Chaine("Du :")), period.startEdit);
    form->addRow(ToQString(Chaine("Au :")), period.endEdit);
  }
  GetLayout()->insertLayout(0, form);
}

void COptionStatPeriodes::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  // The dates the report restores must not be recomputed by the combos.
  for (Period& period : m_periods) period.combo->SetNotifyAfterInit(false);
}

void COptionStatPeriodes::BindPeriod(int n, EDate* start, EDate* end, const Chaine& key) {
  Period& period = m_periods[n];
  period.start = start;
  period.end = end;
  period.key = key;
  if (!start || !end) return;
  if (!key.IsEmpty()) {
    ReadReportDate(key, "Date Début", *start);
    ReadReportDate(key, "Date Fin", *end);
  }
  BindPeriodEdits(period.combo, period.startEdit, period.endEdit, start, end, key);
  if (key.IsEmpty() || !ReportKey(key)["Période"].Exist()) {
    period.combo->setCurrentIndex(CustomEntry(period.combo));
    period.combo->SetCurrentPeriod(period.combo->currentIndex());
  }
}

int COptionStatPeriodes::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  for (Period& period : m_periods) {
    if (!period.start || !period.end) continue;
    if (period.key.IsEmpty()) {
      *period.start = period.startEdit->GetDate();
      *period.end = period.endEdit->GetDate();
    } else {
      SavePeriodEdits(period.startEdit, period.endEdit, *period.start, *period.end, period.key);
    }
  }
  return 0;
}

// --- COptionStatComparatives --------------------------------------------------------------

COptionStatComparatives::COptionStatComparatives(QWidget* parent)
    : COptionStatPeriodes(IDD, ToQString(Chaine("Périodes")), hasThousands | hasModel, kComparatives, parent) {
  auto* form = new QFormLayout;
  auto* label = new QLabel(ToQString(Chaine("&Chiffres d'affaires")), this);
  label->setObjectName(QStringLiteral("ctl%1").arg(IDC_TURNOVER_LABEL));
  form->addRow(label);
  for (auto [edit, id, text] : {std::tuple{&m_from, int(IDC_TURNOVER_FROM), "De :"}, {&m_to, int(IDC_TURNOVER_TO), "A :"}}) {
    *edit = new QDoubleSpinBox(this);
    (*edit)->setObjectName(QStringLiteral("ctl%1").arg(id));
    (*edit)->setRange(-1e15 + 1, 1e15 - 1);  // 15 digits
    (*edit)->setEnabled(false);
    form->addRow(ToQString(Chaine(text)), *edit);
  }
  GetLayout()->insertLayout(1, form);
}

void COptionStatComparatives::SetPeriodes(EDate* start1, EDate* end1, const Chaine& key1, EDate* start2, EDate* end2,
                                          const Chaine& key2, EDate* start3, EDate* end3, const Chaine& key3,
                                          EDate* start4, EDate* end4, const Chaine& key4, double* turnoverFrom,
                                          double* turnoverTo) {
  BindPeriod(0, start1, end1, key1);
  BindPeriod(1, start2, end2, key2);
  BindPeriod(2, start3, end3, key3);
  BindPeriod(3, start4, end4, key4);
  // The amounts are the provider's own: edits change them at once.
  const int decimals = EAppServices::CurrentDecimals().amounts;
  for (auto [edit, amount] : {std::pair{m_from, turnoverFrom}, {m_to, turnoverTo}}) {
    if (!amount) continue;
    edit->disconnect(this);
    edit->setDecimals(decimals);
    edit->setValue(*amount);
    edit->setEnabled(true);
    connect(edit, &QDoubleSpinBox::valueChanged, this, [amount = amount](double value) { *amount = value; });
  }
}

// --- COptionStatCollection ----------------------------------------------------------------

COptionStatCollection::COptionStatCollection(QWidget* parent)
    : COptionStatPeriodes(IDD, ToQString(Chaine("Statistiques Collection")), hasDynamicSort | hasAscending | hasModel,
                          kCollection, parent) {}

void COptionStatCollection::SetPeriodes(EDate* start1, EDate* end1, EDate* start2, EDate* end2, EDate* start3,
                                        EDate* end3, EDate* receptionStart, EDate* receptionEnd, const Chaine& key1,
                                        const Chaine& key2, const Chaine& key3, const Chaine& receptionKey) {
  BindPeriod(0, start1, end1, key1);
  BindPeriod(1, start2, end2, key2);
  BindPeriod(2, start3, end3, key3);
  BindPeriod(periodReception, receptionStart, receptionEnd, receptionKey);
}
