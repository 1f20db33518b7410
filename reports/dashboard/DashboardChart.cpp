#include "reports/dashboard/DashboardChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>
#include <QValueAxis>
#include <algorithm>
#include <cstring>
#include <string>
#include <cmath>
#include <memory>

#include "base/DateFmt.h"
#include "base/NativePath.h"
#include "base/NumberText.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "reports/dashboard/DashboardPage.h"

namespace dashboard {
namespace {

enum : unsigned { kTextCa = 5960, kTextCaTtc = 7025, kTextCannotCreate = 6384 };
constexpr int16_t kSalesKind = 20;

// The default colour pairs, RRGGBB.
constexpr uint32_t kDefaultPairs[12][2] = {
    {0x8080FF, 0x0000FF}, {0xFFFF00, 0xFF8040}, {0x38FF04, 0x1C7702}, {0xFF40FF, 0x981A85},
    {0xFFFF00, 0xFF0000}, {0x00FFFF, 0x0000FF}, {0x00FF00, 0xFFFF00}, {0x00FF00, 0xFFFF00},
    {0x00FF00, 0xFFFF00}, {0x00FF00, 0xFFFF00}, {0x00FF00, 0xFFFF00}, {0x00FF00, 0xFFFF00}};

uint32_t FromRrggbb(uint32_t rrggbb) {
  return ColourValue((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour RRGGBB at `at` of `text`; false when the six characters are
// not all there or not all hexadecimal.
bool ReadColour(const std::string& text, size_t at, uint32_t& colour) {
  if (at > text.size() || text.size() - at < 6) return false;
  uint32_t rrggbb = 0;
  for (size_t i = 0; i < 6; ++i) {
    const int d = HexDigit(text[at + i]);
    if (d < 0) return false;
    rrggbb = rrggbb * 16 + static_cast<uint32_t>(d);
  }
  colour = FromRrggbb(rrggbb);
  return true;
}

// Three decimal digits at `at`; -1 when not.
int ReadThreeDigits(const std::string& text, size_t at) {
  if (at > text.size() || text.size() - at < 3) return -1;
  int value = 0;
  for (size_t i = 0; i < 3; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

size_t FindNoCase(const std::string& text, const std::string& what, size_t from = 0) {
  auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
                        what.begin(), what.end(), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                        });
  return it == text.end() ? std::string::npos : static_cast<size_t>(it - text.begin());
}

// The text from `start` to the next `end` (or the end of the text),
// empty when `start` is not found.
std::string Between(const std::string& text, const std::string& start, const std::string& end, bool noCase) {
  const size_t from = noCase ? FindNoCase(text, start) : text.find(start);
  if (from == std::string::npos) return std::string();
  const size_t to = text.find(end, from + start.size());
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace

QColor ToQColor(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

ChartParams ReadChartParams(const Chaine& templateText) {
  ChartParams params;
  const std::string text(templateText.GetString(), templateText.GetLength());
  const std::string body = Between(text, "<body", ">", true);
  for (auto [key, colour] : {std::pair{"bgcolor=\"#", &params.background}, std::pair{"text=\"#", &params.text}}) {
    const size_t at = FindNoCase(body, key);
    if (at != std::string::npos) ReadColour(body, at + std::strlen(key), *colour);
  }
  const std::string comment = Between(text, "<!--graph:", "-->", false);
  for (int i = 1; i <= 3; ++i) {
    const std::string key = "Couleur" + std::to_string(i) + "=#";
    const size_t at = comment.find(key);
    uint32_t first = 0, second = 0;
    if (at != std::string::npos && ReadColour(comment, at + 10, first) && ReadColour(comment, at + 18, second)) {
      params.first.push_back(first);
      params.second.push_back(second);
    }
  }
  const size_t size = comment.find("taille=");
  if (size != std::string::npos) {
    const int width = ReadThreeDigits(comment, size + 7), height = ReadThreeDigits(comment, size + 11);
    // A picture of no pixel cannot be saved: such a size keeps the default.
    if (width > 0 && height > 0) {
      params.width = width;
      params.height = height;
    }
  }
  for (const auto& pair : kDefaultPairs) {
    params.first.push_back(FromRrggbb(pair[0]));
    params.second.push_back(FromRrggbb(pair[1]));
  }
  return params;
}

std::vector<ChartSeries> SalesSeries(const std::vector<tableau_bord::Record>& records, const EDate& today,
                                     int variant, int decimals) {
  auto find = [&](int year) -> const tableau_bord::Record* {
    for (const auto& r : records)
      if (r.year == year) return &r;
    return nullptr;
  };
  const DateFmt monthName(Chaine("MMMM"), -1);
  std::vector<ChartSeries> result;
  for (int k = 2; k >= 0; --k) {
    ChartSeries series;
    bool any = false;
    EDate firstMonth, lastMonth;
    for (int i = 0; i < 4; ++i) {
      EDate month(today.GetYear() - k, today.GetMonth(), 1);
      month.SetNbMonths(i - 3);
      if (i == 0) firstMonth = month;
      lastMonth = month;
      series.labels[i] = month.Format(monthName);
      const tableau_bord::Record* record = find(month.GetYear());
      if (record == nullptr) continue;
      any = true;
      const int m = month.GetMonth() - 1;
      series.values[i] = variant == kChartTTC ? record->caTtc[m] : RoundToDigits(record->ca[m], decimals);
    }
    if (!any) continue;
    Chaine legend;
    legend.LoadString(variant == kChartTTC ? kTextCaTtc : kTextCa);
    legend += " ";
    legend += firstMonth.DateToString(EDate::formatMonthYearDigits);
    legend += "/";
    legend += lastMonth.DateToString(EDate::formatMonthYearDigits);
    series.legend = legend;
    result.push_back(series);
  }
  return result;
}

QImage RenderSalesChart(const ChartParams& params, const std::vector<ChartSeries>& series) {
  const QColor background = ToQColor(params.background), text = ToQColor(params.text);
  QImage image(params.width, params.height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(background);

  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundBrush(background);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->legend()->setLabelColor(text);
  auto* bars = new QBarSeries;
  for (size_t n = 0; n < series.size(); ++n) {
    auto* set = new QBarSet(ToQString(series[n].legend));
    for (double v : series[n].values) *set << v;
    // 45 degrees across each bar, from the first colour to the second.
    QLinearGradient gradient(0, 1, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    const size_t c = std::min(n, params.first.size() - 1);
    gradient.setColorAt(0, ToQColor(params.first[c]));
    gradient.setColorAt(1, ToQColor(params.second[c]));
    set->setBrush(gradient);
    set->setPen(QPen(ToQColor(params.second[c])));
    bars->append(set);
  }
  chart->addSeries(bars);
  QStringList months;
  if (!series.empty())
    for (const Chaine& label : series.front().labels) months << ToQString(label);
  auto* axisX = new QBarCategoryAxis;
  axisX->append(months);
  auto* axisY = new QValueAxis;
  for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(axisX), static_cast<QAbstractAxis*>(axisY)}) {
    axis->setLabelsColor(text);
    axis->setLinePenColor(text);
  }
  axisY->setLabelFormat("%.0f");
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  bars->attachAxis(axisX);
  bars->attachAxis(axisY);
  if (series.empty()) axisY->setRange(0, 1);
  else axisY->applyNiceNumbers();

  QGraphicsScene scene;
  scene.addItem(chart);  // the scene owns the chart
  chart->setGeometry(0, 0, params.width, params.height);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(0, 0, params.width, params.height), QRectF(0, 0, params.width, params.height));
  painter.end();
  return image;
}

bool SaveChartImage(const QImage& image, const Chaine& workFolder) {
  if (image.isNull() || workFolder.IsEmpty()) return false;
  Chaine path = workFolder;
  if (!path.IsEmpty() && path[path.GetLength() - 1] != '/') path += "/";
  path += kChartFile;
  QSaveFile file(QString::fromStdString(ToNativePath(path)));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!image.save(&file, "BMP")) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool DrawSalesChart(int variant, const EDate& today, const Chaine& templatePage, const Chaine& workFolder) {
  if (variant != kChartHT && variant != kChartTTC) return true;
  Chaine text;
  ReadDashboardTemplate(templatePage, text);  // an unreadable page: the defaults
  const ChartParams params = ReadChartParams(text);
  const auto series =
      SalesSeries(tableau_bord::OwnRecords(), today, variant, EAppServices::CurrentDecimals().amounts);
  if (SaveChartImage(RenderSalesChart(params, series), workFolder)) return true;
  Chaine message;
  message.LoadString(kTextCannotCreate);
  EAppServices::ShowTaskMessage(nullptr, message, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconInformation, 0);
  return false;
}

}  // namespace dashboard
