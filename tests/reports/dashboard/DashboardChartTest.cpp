// The dashboard's sales chart: the template's chart parameters, the series
// of the three years, and the picture saved beside the page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "reports/dashboard/DashboardChart.h"
#include "tests/reports/ReportBench.h"

namespace dashboard_chart_test {

using namespace dashboard;

ChartParams Params(const std::string& text) { return ReadChartParams(Chaine(text.c_str(), static_cast<int>(text.size()))); }

constexpr uint32_t kDefaultFirst = ColourValue(0x80, 0x80, 0xFF), kDefaultSecond = ColourValue(0x00, 0x00, 0xFF);
constexpr uint32_t kWhite = ColourValue(255, 255, 255);

TEST(DashboardChartParams, TemplateItemsAndTheirDefaults) {
  struct Case {
    const char* text;
    uint32_t background, textColour, first0, second0, first1;
    int width, height;
    size_t pairs;
  } cases[] = {
      // No template at all: white, white, the default pairs, 650 x 300.
      {"", kWhite, kWhite, kDefaultFirst, kDefaultSecond, ColourValue(0xFF, 0xFF, 0), 650, 300, 12},
      {"<BODY bgcolor=\"#102030\" text=\"#405060\"><!--graph:Couleur1=#112233,#445566 taille=640x480-->",
       ColourValue(0x10, 0x20, 0x30), ColourValue(0x40, 0x50, 0x60), ColourValue(0x11, 0x22, 0x33),
       ColourValue(0x44, 0x55, 0x66), kDefaultFirst, 640, 480, 13},
      // Cut inside the size: the default size, no read past the text.
      {"<!--graph:Couleur1=#112233,#445566 taille=64", kWhite, kWhite, ColourValue(0x11, 0x22, 0x33),
       ColourValue(0x44, 0x55, 0x66), kDefaultFirst, 650, 300, 13},
      // Only Couleur2: it colours the first series, the defaults follow.
      {"<!--graph:Couleur2=#010203;;0A0B0C-->", kWhite, kWhite, ColourValue(1, 2, 3), ColourValue(10, 11, 12),
       kDefaultFirst, 650, 300, 13},
      // A colour cut short, or not hexadecimal, drops its pair.
      {"<!--graph:Couleur1=#12345G,#445566 Couleur3=#1122-->", kWhite, kWhite, kDefaultFirst, kDefaultSecond,
       ColourValue(0xFF, 0xFF, 0), 650, 300, 12},
      // Colours outside the comment, or after it, are not the chart's.
      {"<!--graph:taille=800*400--> Couleur1=#112233,#445566", kWhite, kWhite, kDefaultFirst, kDefaultSecond,
       ColourValue(0xFF, 0xFF, 0), 800, 400, 12},
      // Three digits each: a width of 1000 cannot be given; nor a zero.
      {"<!--graph:taille=1000x400-->", kWhite, kWhite, kDefaultFirst, kDefaultSecond, ColourValue(0xFF, 0xFF, 0),
       650, 300, 12},
      {"<!--graph:taille=000x400-->", kWhite, kWhite, kDefaultFirst, kDefaultSecond, ColourValue(0xFF, 0xFF, 0), 650,
       300, 12},
      // A body tag without its end, a colour cut in it: the defaults.
      {"<body bgcolor=\"#10", kWhite, kWhite, kDefaultFirst, kDefaultSecond, ColourValue(0xFF, 0xFF, 0), 650, 300,
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ChartParams p = Params(c.text);
    EXPECT_EQ(p.background, c.background);
    EXPECT_EQ(p.text, c.textColour);
    ASSERT_EQ(p.first.size(), c.pairs);
    ASSERT_EQ(p.second.size(), c.pairs);
    EXPECT_EQ(p.first[0], c.first0);
    EXPECT_EQ(p.second[0], c.second0);
    EXPECT_EQ(p.first[1], c.first1);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
  }
  // The last default pairs, 7 to 12, are all green and yellow.
  const ChartParams p = Params("");
  EXPECT_EQ(p.first[11], ColourValue(0, 0xFF, 0));
  EXPECT_EQ(p.second[11], ColourValue(0xFF, 0xFF, 0));
}

class DashboardChart : public report_bench::DialogTest {
 protected:
  QString Folder(const char* name) {
    const QString path = m_dir.filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    return path;
  }
  static Chaine Native(const QString& path) { return FromNativePath(path.toStdString()); }
};

tableau_bord::Record Year(int year, double base) {
  tableau_bord::Record r;
  r.year = static_cast<int16_t>(year);
  for (int m = 0; m < 12; ++m) {
    r.ca[m] = base + m + 1 + 0.456;
    r.caTtc[m] = (base + m + 1) * 1.2 + 0.001;
  }
  return r;
}

// The months are named in the dossier's language (French).
TEST_F(DashboardChart, FourMonthsOfThreeYearsAcrossJanuary) {
  // In March: December of the year before, then January to March.
  const std::vector<tableau_bord::Record> records = {Year(2024, 1000), Year(2025, 2000)};
  const auto ht = SalesSeries(records, EDate(2025, 3, 20), kChartHT, 2);
  // 2022-2023 has no record: two series, the older first.
  ASSERT_EQ(ht.size(), 2u);
  for (const auto& s : ht) {
    EXPECT_EQ(s.labels[0], Chaine("d\xE9" "cembre"));
    EXPECT_EQ(s.labels[1], "janvier");
    EXPECT_EQ(s.labels[2], "f\xE9vrier");
    EXPECT_EQ(s.labels[3], "mars");
  }
  EXPECT_EQ(ht[0].legend, "C.A. 12/2023/03/2024");
  EXPECT_EQ(ht[0].values[0], 0.0);  // December 2023: no record
  EXPECT_DOUBLE_EQ(ht[0].values[1], 1001.46);
  EXPECT_DOUBLE_EQ(ht[0].values[3], 1003.46);
  EXPECT_EQ(ht[1].legend, "C.A. 12/2024/03/2025");
  EXPECT_DOUBLE_EQ(ht[1].values[0], 1012.46);  // December read from 2024
  EXPECT_DOUBLE_EQ(ht[1].values[1], 2001.46);
  // Including tax: the stored amounts, not rounded.
  const auto ttc = SalesSeries(records, EDate(2025, 3, 20), kChartTTC, 2);
  ASSERT_EQ(ttc.size(), 2u);
  EXPECT_EQ(ttc[1].legend, "C.A. TTC 12/2024/03/2025");
  EXPECT_DOUBLE_EQ(ttc[1].values[3], 2003 * 1.2 + 0.001);
  // In December all four months are the year's own; no record: no series.
  const auto december = SalesSeries(records, EDate(2025, 12, 31), kChartHT, 0);
  ASSERT_EQ(december.size(), 2u);
  EXPECT_EQ(december[0].legend, "C.A. 09/2024/12/2024");
  EXPECT_EQ(december[0].labels[0], "septembre");
  EXPECT_DOUBLE_EQ(december[1].values[3], 2012.0);  // rounded to whole units
  EXPECT_TRUE(SalesSeries({}, EDate(2025, 3, 1), kChartHT, 2).empty());
}

TEST_F(DashboardChart, SavedBitmapHasTheTemplateSizeAndFirstSeriesColours) {
  const ChartParams p = Params("<!--graph:Couleur1=#112233,#445566 taille=640x480-->");
  const std::vector<tableau_bord::Record> records = {Year(2025, 1000)};
  const QString work = Folder("travail");
  ASSERT_TRUE(SaveChartImage(RenderSalesChart(p, SalesSeries(records, EDate(2025, 3, 20), kChartHT, 2)), Native(work)));
  QImage saved;
  ASSERT_TRUE(saved.load(work + "/graph.bmp", "BMP"));
  EXPECT_EQ(saved.size(), QSize(640, 480));
  // The bars run from 112233 to 445566: each step adds as much to the
  // three components.
  int barPixels = 0;
  for (int y = 0; y < saved.height(); ++y)
    for (int x = 0; x < saved.width(); ++x) {
      const QColor c = saved.pixelColor(x, y);
      if (c.red() >= 0x10 && c.red() <= 0x45 && std::abs(c.green() - c.red() - 0x11) <= 1 &&
          std::abs(c.blue() - c.green() - 0x11) <= 1)
        ++barPixels;
    }
  EXPECT_GT(barPixels, 500);
  EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{"graph.bmp"});  // no work file left
}

TEST_F(DashboardChart, EmptyChartIsStillSavedAndFailureKeepsThePreviousPicture) {
  const QString work = Folder("travail");
  ASSERT_TRUE(SaveChartImage(RenderSalesChart(Params(""), {}), Native(work)));
  QImage saved;
  ASSERT_TRUE(saved.load(work + "/graph.bmp", "BMP"));
  EXPECT_EQ(saved.size(), QSize(650, 300));
  QFile before(work + "/graph.bmp");
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray previous = before.readAll();
  before.close();
  // An image that cannot be made replaces nothing.
  EXPECT_FALSE(SaveChartImage(QImage(), Native(work)));
  QFile after(work + "/graph.bmp");
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), previous);
  EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{"graph.bmp"});
}

TEST_F(DashboardChart, DrawTellsWhenThePictureCannotBeSaved) {
  m_dossier.Add("TableauBord", {{"Type", 20}, {"Annee", 2025}, {"MoisSerie[2]", 10.0}});
  const QString work = Folder("travail");
  const QString page = Folder("modele") + "/TableauDeBord.htm";
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<body><!--graph:taille=320x200--></body>");
  file.close();
  EMessageRecorder recorder;
  EXPECT_TRUE(DrawSalesChart(kChartHT, EDate(2025, 3, 20), Native(page), Native(work)));
  QImage saved;
  ASSERT_TRUE(saved.load(work + "/graph.bmp", "BMP"));
  EXPECT_EQ(saved.size(), QSize(320, 200));
  // Other variants draw nothing.
  EXPECT_TRUE(DrawSalesChart(1, EDate(2025, 3, 20), Native(page), Native(work + "/absent")));
  EXPECT_TRUE(recorder.Messages().empty());
  // A work folder that does not exist: told, nothing written.
  EXPECT_FALSE(DrawSalesChart(kChartTTC, EDate(2025, 3, 20), Native(page), Native(work + "/absent")));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  const ERecordedMessage& told = recorder.Messages()[0];
  EXPECT_EQ(told.content.IsEmpty() ? told.instruction : told.content, "Impossible de cr\xE9" "er le fichier graph.bmp.");
  EXPECT_EQ(told.icon, EAppServices::kTaskIconInformation);
  EXPECT_FALSE(QDir(work + "/absent").exists());
}

}  // namespace dashboard_chart_test
