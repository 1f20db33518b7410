#pragma once
// The rules of the journals' subtotals and breakdowns: when a week or a
// month ends between two documents (in either reading order) and the date
// its subtotal carries, the codes and labels of the breakdown lines, the
// shipping costs' base, and where a rounding difference goes so that the
// breakdown adds up to the total.
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

namespace journal {

enum { kStringExempt = 4802, kStringShippingExempt = 4807, kStringEU = 4808, kStringExport = 4809 };

// 1 Monday to 7 Sunday.
int WeekDay(const EDate& date);
// True when a week ending on `weekDay` ends between the two documents: they
// lie 8 or more days apart, or a day from the earlier up to the day before
// the later falls on it. `subtotalDate` (when given) receives the first day
// from `previous` on, within 8 days, that falls on it.
bool WeekBreaks(const EDate& previous, const EDate& current, int weekDay, EDate* subtotalDate = nullptr);
// True when the two dates lie in different months (of the same year or
// not); the subtotal carries `previous`.
bool MonthBreaks(const EDate& previous, const EDate& current);

// The code of a breakdown line of rate `rate`: "%6.*f" with `decimals`.
Chaine RateCode(double rate, int decimals);
// The label of VAT code 0 by the document's VAT regime: 1 "U.E.", 2
// "Export", else "Exo".
Chaine ExemptLabel(int regime);
// The label of the shipping costs: "Frais de Port Exo." when they bear no
// VAT, else the rate's code.
Chaine ShippingLabel(bool exempt, double rate, int decimals);
// The shipping costs' base: the amount less the footer discount, rounded
// to `decimals`.
double ShippingBase(double amount, double discountPercent, int decimals);

// One VAT line of a breakdown (kind 0).
struct VatLine {
  Chaine code;
  double base = 0;
  double vat = 0;
};
// Puts the differences between the totals and the lines' sums on one line:
// sales put base and VAT differences on the first line, purchases the
// base difference on the last. Nothing without lines.
void AdjustRounding(std::vector<VatLine>& lines, double totalBase, double totalVat, bool sales, int decimals);

}  // namespace journal
