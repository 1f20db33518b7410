#include "reports/charts/GraphSeries.h"

#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"

namespace graph {

namespace {

enum {
  kStringQuantity = 4728, kStringTurnover = 4723, kStringMargin = 5961, kStringArticle = 4730,
  kStringArticleFamily = 4729, kStringCustomer = 4725, kStringCustomerFamily = 4724, kStringSupplier = 4727,
  kStringSupplierFamily = 4726, kStringTipQuantity = 4735, kStringTipTurnover = 4733, kStringTipMargin = 4734
};

std::vector<double> Positive(const double (&values)[12]) {
  std::vector<double> out(12);
  for (int i = 0; i < 12; ++i) out[i] = values[i] > 0 ? values[i] : 0;
  return out;
}

std::vector<double> Plain(const double (&values)[12]) { return std::vector<double>(values, values + 12); }

}  // namespace

bool IsPie(uint32_t type) { return type == typePie || type == typePie3D; }

const std::vector<TypeEntry>& Types() {
  static const std::vector<TypeEntry> types = {
      {4710, "Histogramme", 4119, typeHistogram},
      {4711, "Histogramme empilé", 4859, typeStackedHistogram},
      {4712, "Histogramme avec effet 3D", 4119, typeHistogram3D},
      {6385, "Histogramme avec effet 3D Manhattan", 4119, typeManhattan},
      {4713, "Barres", 4120, typeBars},
      {4714, "Barres empilées", 4858, typeStackedBars},
      {4715, "Barres groupées avec effet 3D", 4858, typeGroupedBars3D},
      {4716, "Aires", 4123, typeArea},
      {4717, "Aires avec effet 3D", 4123, typeArea3D},
      {4718, "Courbes", 4121, typeLines},
      {4719, "Nuages de points", 4122, typeScatter},
      {4720, "Nuages de points reliés par une courbe", 4121, typeScatterLines},
      {4721, "Secteurs", 4124, typePie},
      {4722, "Secteurs 3D", 4124, typePie3D},
  };
  return types;
}

Chart Build(int kind, const MonthlyFigures& f, const Chaine& code, const Chaine& name, uint32_t type,
            const QDate& today) {
  Chart chart;
  const bool pie = IsPie(type);
  const std::vector<double> zero(12, 0.0);
  const QString quantity = LoadText(kStringQuantity), turnover = LoadText(kStringTurnover),
                margin = LoadText(kStringMargin);
  switch (kind) {
    case kindArticle:
    case kindArticleFamily:
      chart.windowTitle = LoadText(kind == kindArticle ? kStringArticle : kStringArticleFamily);
      // A pie shows the turnover alone.
      if (pie)
        chart.series = {{quantity, Plain(f.turnover)}, {turnover, zero}, {margin, zero}};
      else
        chart.series = {{quantity, Plain(f.quantity)}, {turnover, Plain(f.turnover)}, {margin, Plain(f.margin)}};
      break;
    case kindCustomer:
    case kindCustomerFamily:
      chart.windowTitle = LoadText(kind == kindCustomer ? kStringCustomer : kStringCustomerFamily);
      chart.series = {{turnover, Plain(f.turnover)}, {margin, pie ? zero : Plain(f.margin)}};
      break;
    case kindSupplier:
      chart.windowTitle = LoadText(kStringSupplier);
      chart.series = {{turnover, Positive(f.purchases)}};
      break;
    case kindSupplierFamily:
      chart.windowTitle = LoadText(kStringSupplierFamily);
      chart.series = {{turnover, Plain(f.purchases)}, {QString(), zero}};
      break;
    default:
      break;
  }
  chart.title = QStringLiteral("%1 - %2").arg(ToQString(code), ToQString(name));
  for (int i = 0; i < 12; ++i) {
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(i - 11);
    chart.labels.push_back(
        ToQString(EDate(month.year(), month.month(), 1).DateToString(EDate::formatMonthYear)));
  }
  return chart;
}

QString TipText(const Chart& chart, int series, int point, double value) {
  const QString month = point >= 0 && point < static_cast<int>(chart.labels.size()) ? chart.labels[point] : QString();
  unsigned format = 0;
  switch (series) {
    case 0: format = kStringTipQuantity; break;
    case 1: format = kStringTipTurnover; break;
    case 2: format = kStringTipMargin; break;
    default: return month;
  }
  Chaine text;
  text.Format(FromQString(LoadText(format)).GetString(), value);
  return ToQString(text) + month;
}

bool AxesShown(double minimum, double maximum, int width) {
  return !(minimum == 0 && maximum == 0) && width >= 16;
}

}  // namespace graph
