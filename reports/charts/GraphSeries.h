#pragma once
// The twelve-month chart of a record: an article, an article family, a
// customer, a customer family, a supplier or a supplier family. Which
// series it shows, with what headers, values and month labels, by the
// table of the record and the chart type; the text of a point's tip; the
// chart types offered.
#include <QDate>
#include <QString>
#include <vector>

#include "base/Chaine.h"

namespace graph {

// The tables whose records are charted, by dictionary id.
enum Kind { kindArticle = 1116, kindCustomer = 1190, kindArticleFamily = 1379, kindSupplier = 1427,
            kindCustomerFamily = 4761, kindSupplierFamily = 10059 };

// The display types of the charts.
enum Type : uint32_t {
  typeHistogram = 0x30000, typeStackedHistogram = 0xB0000, typeHistogram3D = 0xF0000,
  typeManhattan = 0x90000, typeBars = 0x20000, typeStackedBars = 0xC0000, typeGroupedBars3D = 0x100000,
  typeArea = 0x60000, typeArea3D = 0xA0000, typeLines = 0x180000, typeScatter = 0x70000,
  typeScatterLines = 0x10000, typePie = 0x40000, typePie3D = 0xD0000
};
// The default: "Histogramme avec effet 3D".
constexpr uint32_t kDefaultType = typeHistogram3D;
bool IsPie(uint32_t type);

struct TypeEntry {
  unsigned stringId;
  const char* text;
  unsigned iconId;
  uint32_t type;
};
// The fourteen types in the order of the properties' combo.
const std::vector<TypeEntry>& Types();

// The monthly figures of the record, month 0 eleven months before the
// current one, month 11 the current one.
struct MonthlyFigures {
  double quantity[12] = {};
  double turnover[12] = {};
  double margin[12] = {};
  double purchases[12] = {};
};

struct Series {
  QString header;
  std::vector<double> values;
};

struct Chart {
  QString windowTitle;
  QString title;
  std::vector<QString> labels;  // the months of the points
  std::vector<Series> series;
};

// The chart of the record `code` / `name` of table `kind` for `type`, the
// current month being that of `today`.
Chart Build(int kind, const MonthlyFigures& figures, const Chaine& code, const Chaine& name, uint32_t type,
            const QDate& today);
// The tip of point `point` of series `series` showing `value`.
QString TipText(const Chart& chart, int series, int point, double value);
// Whether the axes are drawn: not when both value limits are 0 or the
// plot is narrower than 16.
bool AxesShown(double minimum, double maximum, int width);

}  // namespace graph
