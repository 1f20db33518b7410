#pragma once
// A laid-out page: what to draw, already formatted, in millimetres from the
// page's top-left corner. Pages are painted on a PDF writer, a printer or
// the preview the same way.
#include <memory>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace plandor {

// The values of a chart, taken when its section is played: points (the
// categories) along the axis, series of one value a point.
struct ChartData {
  // Bounds of what a call-back may set: larger indexes are refused.
  static constexpr int kMaxPoints = 1000;
  static constexpr int kMaxSeries = 32;

  QString type;  // "bar", "line" or "pie"
  QString title;
  std::vector<QString> categories;
  std::vector<std::pair<QString, std::vector<double>>> series;
  std::vector<QString> annotations;  // by point; shown where a point has no text

  // Names series `series` (0: the base series); false out of bounds.
  bool SetSeriesName(int series, const QString& name);
  // The value of `series` at `point`; points before it that were not set
  // are 0. False out of bounds.
  bool SetValue(int point, int series, double value);
  bool SetText(int point, const QString& text);
  bool SetAnnotation(int point, const QString& text);
  // The label of `point` on the axis: its text, else its annotation.
  QString PointLabel(size_t point) const;
  // The number of points: the longest of the texts, annotations and series.
  size_t PointCount() const;
  // Values, names, texts, annotations and title go; the type stays.
  void KillData();
};

struct PageOp {
  enum Kind { Text, Line, Rect, Image, Bars, Chart } kind = Text;
  QRectF rect;  // for a line, from topLeft to bottomRight
  QString text;
  double fontSize = 10;  // points
  bool bold = false;
  bool italic = false;
  int align = 0;
  double penWidth = 0.2;
  QColor fill;  // invalid: none
  std::shared_ptr<const QImage> image;
  std::vector<QRectF> bars;  // bar-code modules, within rect
  std::shared_ptr<const ChartData> chart;
};

struct Page {
  double width = 210, height = 297;  // mm
  std::vector<PageOp> ops;
};

// Paints `page` with `painter` on a device of `dotsPerMm` dots per
// millimetre, its origin at the page's corner.
void PaintPage(QPainter& painter, const Page& page, double dotsPerMm);

// The modules of a bar code of `type` for `data`, laid out in `rect`; false
// when the type is unknown or the data does not fit the symbology.
bool MakeBarcode(const QString& type, const QString& data, const QRectF& rect, std::vector<QRectF>& bars);

}  // namespace plandor
