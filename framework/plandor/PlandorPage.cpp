#include "framework/plandor/PlandorPage.h"

#include <zint.h>

#include <algorithm>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QValueAxis>

namespace plandor {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

QRectF Scaled(const QRectF& rect, double k) {
  return QRectF(rect.x() * k, rect.y() * k, rect.width() * k, rect.height() * k);
}

// Charts are graphics widgets: they need the widgets' application.
void PaintChart(QPainter& painter, const ChartData& data, const QRectF& target) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QGraphicsScene scene;
  auto* chart = new QChart;
  chart->setTitle(data.title);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundVisible(false);
  if (data.type == u"pie") {
    auto* pie = new QPieSeries;
    if (!data.series.empty()) {
      const auto& values = data.series.front().second;
      for (size_t i = 0; i < values.size(); ++i) {
        const QString label = data.PointLabel(i);
        pie->append(label.isEmpty() ? QString::number(i + 1) : label, values[i]);
      }
    }
    chart->addSeries(pie);
  } else {
    QStringList categories;
    for (size_t i = 0; i < data.PointCount(); ++i) categories << data.PointLabel(i);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(categories);
    auto* axisY = new QValueAxis;
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    double low = 0, high = 0;
    if (data.type == u"line") {
      for (const auto& [name, values] : data.series) {
        auto* line = new QLineSeries;
        line->setName(name);
        for (size_t i = 0; i < values.size(); ++i) {
          line->append(static_cast<double>(i), values[i]);
          low = std::min(low, values[i]);
          high = std::max(high, values[i]);
        }
        chart->addSeries(line);
        line->attachAxis(axisY);
      }
      auto* axisN = new QValueAxis;
      axisN->setVisible(false);
      chart->addAxis(axisN, Qt::AlignTop);
      for (QAbstractSeries* series : chart->series()) series->attachAxis(axisN);
      axisN->setRange(0, std::max<double>(0, static_cast<double>(data.PointCount()) - 1));
    } else {
      auto* bars = new QBarSeries;
      for (const auto& [name, values] : data.series) {
        auto* set = new QBarSet(name);
        for (double value : values) {
          *set << value;
          low = std::min(low, value);
          high = std::max(high, value);
        }
        bars->append(set);
      }
      chart->addSeries(bars);
      bars->attachAxis(axisX);
      bars->attachAxis(axisY);
    }
    axisY->setRange(low, high > low ? high : low + 1);
  }
  scene.addItem(chart);
  const QSizeF size(std::max(200.0, target.width() / target.height() * 300.0), 300.0);
  chart->resize(size);
  scene.setSceneRect(QRectF(QPointF(0, 0), size));
  scene.render(&painter, target, scene.sceneRect(), Qt::KeepAspectRatio);
}

}  // namespace

bool ChartData::SetSeriesName(int index, const QString& name) {
  if (index < 0 || index >= kMaxSeries) return false;
  if (series.size() <= static_cast<size_t>(index)) series.resize(index + 1);
  series[index].first = name;
  return true;
}

bool ChartData::SetValue(int point, int index, double value) {
  if (point < 0 || point >= kMaxPoints || index < 0 || index >= kMaxSeries) return false;
  if (series.size() <= static_cast<size_t>(index)) series.resize(index + 1);
  auto& values = series[index].second;
  if (values.size() <= static_cast<size_t>(point)) values.resize(point + 1, 0.0);
  values[point] = value;
  return true;
}

namespace {
bool SetAt(std::vector<QString>& texts, int point, const QString& text) {
  if (point < 0 || point >= ChartData::kMaxPoints) return false;
  if (texts.size() <= static_cast<size_t>(point)) texts.resize(point + 1);
  texts[point] = text;
  return true;
}
}  // namespace

bool ChartData::SetText(int point, const QString& text) { return SetAt(categories, point, text); }
bool ChartData::SetAnnotation(int point, const QString& text) { return SetAt(annotations, point, text); }

QString ChartData::PointLabel(size_t point) const {
  if (point < categories.size() && !categories[point].isEmpty()) return categories[point];
  return point < annotations.size() ? annotations[point] : QString();
}

size_t ChartData::PointCount() const {
  size_t count = std::max(categories.size(), annotations.size());
  for (const auto& one : series) count = std::max(count, one.second.size());
  return count;
}

void ChartData::KillData() {
  title.clear();
  categories.clear();
  series.clear();
  annotations.clear();
}

void PaintPage(QPainter& painter, const Page& page, double k) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QFont font;
  for (const PageOp& op : page.ops) {
    switch (op.kind) {
      case PageOp::Text: {
        font.setPixelSize(std::max(1, static_cast<int>(op.fontSize * kMmPerPoint * k + 0.5)));
        font.setBold(op.bold);
        font.setItalic(op.italic);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int flags = Qt::AlignTop | Qt::TextSingleLine |
                          (op.align == 1 ? Qt::AlignHCenter : op.align == 2 ? Qt::AlignRight : Qt::AlignLeft);
        const QRectF rect = Scaled(op.rect, k);
        if (op.rect.width() <= 0)
          painter.drawText(rect.topLeft() + QPointF(0, painter.fontMetrics().ascent()), op.text);
        else
          painter.drawText(rect, flags, op.text);
        break;
      }
      case PageOp::Line:
        painter.setPen(QPen(Qt::black, std::max(1.0, op.penWidth * k)));
        painter.drawLine(op.rect.topLeft() * k, op.rect.bottomRight() * k);
        break;
      case PageOp::Rect:
        painter.setPen(op.penWidth > 0 ? QPen(Qt::black, std::max(1.0, op.penWidth * k)) : QPen(Qt::NoPen));
        painter.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(Scaled(op.rect, k));
        painter.setBrush(Qt::NoBrush);
        break;
      case PageOp::Image:
        if (op.image) painter.drawImage(Scaled(op.rect, k), *op.image);
        break;
      case PageOp::Bars:
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (const QRectF& bar : op.bars) painter.drawRect(Scaled(bar, k));
        painter.setBrush(Qt::NoBrush);
        break;
      case PageOp::Chart:
        if (op.chart) PaintChart(painter, *op.chart, Scaled(op.rect, k));
        break;
    }
  }
  painter.restore();
}

bool MakeBarcode(const QString& type, const QString& data, const QRectF& rect, std::vector<QRectF>& bars) {
  static const std::pair<const char16_t*, int> kTypes[] = {
      {u"code128", BARCODE_CODE128}, {u"ean13", BARCODE_EANX},  {u"ean8", BARCODE_EANX},
      {u"upca", BARCODE_UPCA},       {u"code39", BARCODE_CODE39}, {u"itf14", BARCODE_ITF14},
      {u"qrcode", BARCODE_QRCODE},   {u"datamatrix", BARCODE_DATAMATRIX},
  };
  int symbology = 0;
  for (const auto& [name, id] : kTypes)
    if (type == QStringView(name)) symbology = id;
  bars.clear();
  if (!symbology || data.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return false;
  zint_symbol* symbol = ZBarcode_Create();
  if (!symbol) return false;
  symbol->symbology = symbology;
  symbol->show_hrt = 0;
  symbol->input_mode = UNICODE_MODE;
  const QByteArray bytes = data.toUtf8();
  const int status = ZBarcode_Encode_and_Buffer_Vector(symbol, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                       static_cast<int>(bytes.size()), 0);
  if (status < ZINT_ERROR && symbol->vector && symbol->vector->width > 0 && symbol->vector->height > 0) {
    const double sx = rect.width() / symbol->vector->width;
    const double sy = rect.height() / symbol->vector->height;
    for (zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
      if (r->colour == -1 || r->colour == 7)
        bars.emplace_back(rect.x() + r->x * sx, rect.y() + r->y * sy, r->width * sx, r->height * sy);
  }
  ZBarcode_Delete(symbol);
  return !bars.empty();
}

}  // namespace plandor
