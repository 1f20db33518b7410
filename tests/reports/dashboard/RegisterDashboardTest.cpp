// The register's dashboard page on a small dossier: the till figures of
// the day and of the previous sales day, the ratios without a ticket, the
// week that starts on Monday, and the rankings of each period.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <cstring>
#include <string>
#include <tuple>

#include "base/NativePath.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "dict/Piece.h"
#include "reports/dashboard/RegisterDashboard.h"
#include "tests/reports/ReportBench.h"

namespace register_dashboard_test {

using namespace dashboard;

TEST(RegisterDashboardWeek, StartsOnMonday) {
  const struct {
    EDate day, monday;
  } cases[] = {
      {EDate(2025, 6, 15), EDate(2025, 6, 9)},   // a Sunday: the Monday six days before
      {EDate(2025, 6, 9), EDate(2025, 6, 9)},    // a Monday: itself
      {EDate(2025, 6, 14), EDate(2025, 6, 9)},   // a Saturday
      {EDate(2025, 1, 1), EDate(2024, 12, 30)},  // across the year's end
      {EDate(2025, 3, 2), EDate(2025, 2, 24)},   // a Sunday across the month's end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day.DateToString().GetString());
    EXPECT_EQ(WeekStart(c.day), c.monday);
  }
}

class RegisterDashboard : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_work = m_dir.filePath(QStringLiteral("travail"));
    QDir().mkpath(m_work);
    m_dossier.Article("POMME");
    m_dossier.Article("POIRE");
  }
  // A ticket of `date` by salesperson `vendeur`, its amounts, and its
  // article lines (code, quantity, amount excluding tax).
  void Ticket(int number, const EDate& date, const char* vendeur, double ht, double ttc,
              std::initializer_list<std::tuple<const char*, double, double>> lines, double marge = 0) {
    const report_bench::Document ticket = m_dossier.AddDocument(TypePiece::kTicketCaisse, "TK", number, date, "",
                                                  {{"CodeRepresentant", vendeur},
                                                   {"TotalHTNet", ht},
                                                   {"NetAPayer", ttc},
                                                   {"MargeNette", marge}});
    for (const auto& [article, q, amount] : lines) m_dossier.Line(ticket, article, q, {{"MontantHTNet", amount}});
  }
  // The ticket's time set to `hour` o'clock.
  static void AtHour(int number, int hour) {
    GDataTable pieces(CPiece::kTableId);
    uint8_t key[CPiece::kTailleIdentite] = {TypePiece::kTicketCaisse, 'T', 'K'};
    std::memcpy(key + CPiece::kNumeroPiece, &number, sizeof number);
    ASSERT_GE(pieces.GetEqual(0, key, sizeof key), 0);
    static_cast<uint8_t*>(pieces.GetBuffer())[dict::Piece::HeureModif.offset + 3] = static_cast<uint8_t>(hour);
    ASSERT_GE(pieces.Update(), 0);
  }
  std::string Generate(const std::string& text, const EDate& today) {
    PageContext context;
    context.today = today;
    context.now = sTime(18, 0, 0);
    context.workFolder = FromNativePath(m_work.toStdString());
    Chaine path;
    if (!GenerateRegisterPage(Chaine(text.c_str(), static_cast<int>(text.size())), context, path)) return "(none)";
    QFile file(QString::fromStdString(ToNativePath(path)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string page = file.readAll().toStdString();
    const size_t body = page.find("<body>");
    return body == std::string::npos ? page : page.substr(body + 6);
  }
  QString m_work;
};

constexpr const char* kFigures =
    "<body>${Variable.ResJourCAHT}|${Variable.ResJourCATTC}|${Variable.ResJourMargeHT}|${Variable.ResJourNbreTk}|"
    "${Variable.ResJourNbreArt}|${Variable.StatJourPanier}|${Variable.StatJourIndice}#"
    "${Variable.DateResPrecedent}|${Variable.ResPrecCATTC}|${Variable.ResPrecNbreTk}|${Variable.StatPrecPanier}|"
    "${Variable.StatPrecIndice}";

TEST_F(RegisterDashboard, WithoutTicketTodayEveryDayFigureIsZero) {
  Ticket(1, EDate(2025, 6, 12), "V1", 50, 60, {{"POMME", 3, 50}});
  EXPECT_EQ(Generate(kFigures, EDate(2025, 6, 15)), "0,00|0,00|0,00|0,00|0,00|0,00|0,00#12/06/2025|60,00|1,00|60,00|3,00");
}

TEST_F(RegisterDashboard, TheDaysTicketsAndTheirRatios) {
  const EDate today(2025, 6, 30);  // a Monday, the month's last day
  Ticket(1, today, "V1", 100, 120, {{"POMME", 2, 60}, {"POIRE", -1, -20}}, 30);
  // No article quantity: not a ticket of the count, its amounts kept.
  Ticket(2, today, "V2", 10, 12, {}, 2);
  Ticket(3, EDate(2025, 6, 27), "V1", 40, 48, {{"POMME", 4, 40}});
  EXPECT_EQ(Generate(kFigures, today), "110,00|132,00|32,00|1,00|1,00|132,00|1,00#27/06/2025|48,00|1,00|48,00|4,00");
}

TEST_F(RegisterDashboard, RankingsOfTheDayTheWeekAndTheMonth) {
  // Sunday 15 June 2025: its week began on Monday 9 June.
  const EDate sunday(2025, 6, 15);
  Ticket(1, sunday, "V1", 10, 12, {{"POMME", 1, 10}});
  Ticket(2, EDate(2025, 6, 9), "V2", 80, 96, {{"POIRE", 8, 80}});
  Ticket(3, EDate(2025, 6, 8), "V3", 200, 240, {{"POMME", 20, 200}});
  Ticket(4, EDate(2025, 5, 31), "V4", 500, 600, {{"POIRE", 50, 500}});
  const std::string rows = "${TQstat.Code}=${TQstat.FenetreSurCA}/${TQstat.Qte};";
  std::string text = "<body>";
  for (const char* block : {"VendCAJ", "VendCAS", "VendCAM", "ArtQteS", "ArtCAM"})
    text += std::string("[<!--") + block + "Deb-->" + rows + "<!--" + block + "Fin-->]";
  EXPECT_EQ(Generate(text, sunday),
            "[V1=10/1;][V2=80/8;V1=10/1;][V3=200/20;V2=80/8;V1=10/1;][POIRE=80/8;POMME=10/1;][POMME=210/21;POIRE=80/8;]");
}

std::vector<std::string> Labels(const ChartSeries& series) {
  std::vector<std::string> labels;
  for (const Chaine& label : series.labels) labels.emplace_back(label.GetString());
  return labels;
}

TEST_F(RegisterDashboard, ActivityChartsStartAtTheFirstTicket) {
  const EDate sunday(2025, 6, 15);
  Ticket(1, sunday, "V1", 10, 12, {{"POMME", 1, 10}});
  AtHour(1, 9);
  Ticket(2, sunday, "V1", 20, 24, {{"POMME", 2, 20}});
  AtHour(2, 11);
  Ticket(3, EDate(2025, 6, 10), "V1", 5, 6, {{"POMME", 1, 5}});
  Ticket(4, EDate(2025, 6, 8), "V1", 50, 60, {{"POMME", 1, 50}});  // the week before
  Ticket(5, EDate(2025, 5, 31), "V1", 50, 60, {{"POMME", 1, 50}});  // the month before
  const ActivitySeries day = ActivityChartSeries(kActivityDay, sunday);
  EXPECT_EQ(Labels(day.tickets).front(), "9h");
  EXPECT_EQ(Labels(day.tickets).size(), 15u);  // 9h to 23h
  EXPECT_EQ(Labels(day.amounts), Labels(day.tickets));
  EXPECT_EQ(std::vector<double>(day.tickets.values.begin(), day.tickets.values.begin() + 3),
            (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(std::vector<double>(day.amounts.values.begin(), day.amounts.values.begin() + 3),
            (std::vector<double>{12, 0, 24}));
  EXPECT_EQ(day.tickets.legend, "Nombre de passages en caisse");
  // The week from its Monday: nothing on Monday 9 June, Tuesday first.
  const ActivitySeries week = ActivityChartSeries(kActivityWeek, sunday);
  EXPECT_EQ(Labels(week.tickets),
            (std::vector<std::string>{"mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"}));
  EXPECT_EQ(week.tickets.values, (std::vector<double>{1, 0, 0, 0, 0, 2}));
  EXPECT_EQ(week.amounts.values, (std::vector<double>{6, 0, 0, 0, 0, 36}));
  // The month by weeks: Sunday 1 June ends week 22 and has no ticket.
  const ActivitySeries month = ActivityChartSeries(kActivityMonth, sunday);
  EXPECT_EQ(Labels(month.tickets), (std::vector<std::string>{"s 23", "s 24"}));
  EXPECT_EQ(month.tickets.values, (std::vector<double>{1, 3}));
  // The pictures, of the template's size.
  QFile page(m_dir.filePath(QStringLiteral("modele.htm")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<!--graph:taille=400x200-->");
  page.close();
  const Chaine work = FromNativePath(m_work.toStdString());
  for (int kind : {kActivityMonth, kActivityWeek, kActivityDay})
    EXPECT_TRUE(DrawActivityChart(kind, sunday, FromNativePath(page.fileName().toStdString()), work));
  for (const char* file : kActivityFiles)
    EXPECT_EQ(QImage(m_work + u'/' + QString::fromLatin1(file)).size(), QSize(400, 200)) << file;
}

TEST_F(RegisterDashboard, TheTemplatePageOrNothing) {
  PageContext context;
  context.today = EDate(2025, 6, 15);
  context.workFolder = FromNativePath(m_work.toStdString());
  // A template folder without its page: made, and no page written.
  context.templateFolder = FromNativePath(m_dir.filePath(QStringLiteral("FO/Absent")).toStdString());
  Chaine path = context.templateFolder + "/TableauDeBord.htm";
  const Chaine before = path;
  EXPECT_FALSE(FillRegisterTemplate(path, context));
  EXPECT_EQ(path, before);
  EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("FO/Absent"))).exists());
  EXPECT_FALSE(QFile::exists(m_work + QStringLiteral("/TableauDeBord.htm")));
  // Its page and pictures: the page in the work folder, the pictures beside it.
  const QString folder = m_dir.filePath(QStringLiteral("FO/Defaut"));
  QDir().mkpath(folder);
  for (const char* name : {"TableauDeBord.htm", "logo.gif"}) {
    QFile file(folder + u'/' + QString::fromLatin1(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>${Variable.ResJourNbreTk}</body></html>");
  }
  context.templateFolder = FromNativePath(folder.toStdString());
  path = context.templateFolder + "/TableauDeBord.htm";
  ASSERT_TRUE(FillRegisterTemplate(path, context));
  EXPECT_EQ(QString::fromStdString(ToNativePath(path)), m_work + QStringLiteral("/TableauDeBord.htm"));
  EXPECT_TRUE(QFile::exists(m_work + QStringLiteral("/logo.gif")));
}

}  // namespace register_dashboard_test
