#include "reports/documents/JournalBreaks.h"

#include <algorithm>
#include <cmath>

namespace journal {

namespace {

double Round(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

Chaine Load(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

}  // namespace

int WeekDay(const EDate& date) {
  // Julian day numbers: 0 is a Monday.
  return static_cast<int>(((date.DateEnJulien() % 7) + 7) % 7) + 1;
}

bool WeekBreaks(const EDate& previous, const EDate& current, int weekDay, EDate* subtotalDate) {
  const int32_t from = std::min(previous.DateEnJulien(), current.DateEnJulien());
  const int32_t to = std::max(previous.DateEnJulien(), current.DateEnJulien());
  bool breaks = to - from >= 8;
  for (int32_t day = from; !breaks && day < to; ++day) breaks = ((day % 7) + 7) % 7 + 1 == weekDay;
  if (subtotalDate) {
    EDate day = previous;
    for (int i = 0; i < 8 && WeekDay(day) != weekDay; ++i) day += 1;
    *subtotalDate = day;
  }
  return breaks;
}

bool MonthBreaks(const EDate& previous, const EDate& current) {
  return previous.GetMonth() != current.GetMonth() || previous.GetYear() != current.GetYear();
}

Chaine RateCode(double rate, int decimals) {
  // Chaine::Format keeps the point whatever locale the process runs in.
  Chaine text;
  text.Format("%6.*f", decimals, rate);
  return text;
}

Chaine ExemptLabel(int regime) {
  if (regime == 1) return Load(kStringEU);
  if (regime == 2) return Load(kStringExport);
  return Load(kStringExempt);
}

Chaine ShippingLabel(bool exempt, double rate, int decimals) {
  return exempt || rate == 0 ? Load(kStringShippingExempt) : RateCode(rate, decimals);
}

double ShippingBase(double amount, double discountPercent, int decimals) {
  return Round(amount - amount * discountPercent / 100.0, decimals);
}

void AdjustRounding(std::vector<VatLine>& lines, double totalBase, double totalVat, bool sales, int decimals) {
  if (lines.empty()) return;
  double base = 0, vat = 0;
  for (const VatLine& line : lines) {
    base += line.base;
    vat += line.vat;
  }
  const double baseDifference = Round(totalBase - base, decimals);
  const double vatDifference = Round(totalVat - vat, decimals);
  if (sales) {
    if (baseDifference == 0 && vatDifference == 0) return;
    lines.front().base = Round(lines.front().base + baseDifference, decimals);
    lines.front().vat = Round(lines.front().vat + vatDifference, decimals);
  } else if (baseDifference != 0) {
    lines.back().base = Round(lines.back().base + baseDifference, decimals);
  }
}

}  // namespace journal
