#pragma once
// The sales chart of the HTML dashboard: the current month and the three
// before it, compared with the same months one and two years earlier, drawn
// from the dashboard records of kind 20 as grouped bars and saved as
// "graph.bmp" beside the generated page. Its colours and size come from the
// template page: the "<body>" tag's "bgcolor" and "text", and the comment
// "<!--graph:Couleur1=#RRGGBB,#RRGGBB ... taille=WWWxHHH-->". Qt Charts draws
// no 3D bars: the bars are flat, filled with the series' two colours at 45
// degrees. User-interface thread.
#include <QColor>
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "reports/charts/TableauBordFigures.h"

namespace dashboard {

constexpr const char* kChartFile = "graph.bmp";
constexpr int kDefaultChartWidth = 650, kDefaultChartHeight = 300;
// The amounts shown: excluding tax, including tax.
enum ChartVariant { kChartHT = 0, kChartTTC = 4 };

// A colour as R + 256 G + 65536 B.
constexpr uint32_t ColourValue(int r, int g, int b) {
  return static_cast<uint32_t>(r) + 256u * static_cast<uint32_t>(g) + 65536u * static_cast<uint32_t>(b);
}
QColor ToQColor(uint32_t value);

struct ChartParams {
  uint32_t background = ColourValue(255, 255, 255);
  uint32_t text = ColourValue(255, 255, 255);
  // The template's pairs in key order (Couleur1 to Couleur3, missing or
  // malformed keys skipped), then the twelve default pairs.
  std::vector<uint32_t> first, second;
  int width = kDefaultChartWidth, height = kDefaultChartHeight;
};
// The parameters of the template page's text; every missing, short or
// malformed item keeps its default.
ChartParams ReadChartParams(const Chaine& templateText);

struct ChartSeries {
  Chaine legend;
  std::array<double, 4> values{};
  std::array<Chaine, 4> labels;  // the months' full names
};
// The series of two years back, one year back and the current year, for
// `today`'s month and the three before it; a year none of whose four
// months has a record gives no series. Variant 0 shows the turnover
// excluding tax rounded to `decimals`, variant 4 the stored turnover
// including tax.
std::vector<ChartSeries> SalesSeries(const std::vector<tableau_bord::Record>& records, const EDate& today,
                                     int variant, int decimals);

// The chart drawn into an image of the parameters' size.
QImage RenderSalesChart(const ChartParams& params, const std::vector<ChartSeries>& series);
// Saves `image` as "graph.bmp" in `workFolder`, replacing the previous one
// only once the new one is wholly written.
bool SaveChartImage(const QImage& image, const Chaine& workFolder);

// Draws the chart of the open dossier for the template page `templatePage`
// into `workFolder` (variants 0 and 4 only draw). When the image cannot be
// made or saved the user is told (6384) and false is returned; the page
// then shows the previous picture, if any.
bool DrawSalesChart(int variant, const EDate& today, const Chaine& templatePage, const Chaine& workFolder);

}  // namespace dashboard
