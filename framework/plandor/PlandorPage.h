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

// The values of a chart, taken when its section is played.
struct ChartData {
  QString type;  // "bar", "line" or "pie"
  QString title;
  std::vector<QString> categories;
  std::vector<std::pair<QString, std::vector<double>>> series;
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
