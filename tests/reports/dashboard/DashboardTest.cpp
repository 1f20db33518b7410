// The HTML dashboard on a small dossier: the figures table, the choice of
// the template folder, the cutting of the list blocks, the figures merged
// into the page (escaped, in order), the day turnover, the rebuild of the
// day table and the page written as UTF-8 in the user's own folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "base/NativePath.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CStatCli.h"
#include "business/parties/CTableauBord.h"
#include "dict/StatArt.h"
#include "dict/StatEch.h"
#include "dict/StatFamArt.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/EWistral.h"
#include "reports/dashboard/DashboardFigures.h"
#include "reports/dashboard/DashboardFolders.h"
#include "reports/dashboard/DashboardPage.h"
#include "reports/dashboard/ui/CTableauDeBordProp.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/reports/ReportBench.h"

namespace dashboard_test {

using namespace dashboard;
namespace E = dict::StatEch;

const EDate kToday(2026, 3, 16);
// "L'Épi d'Or & Cie" in the dossier's Windows-1252.
const char* const kCompany = "L'\xC9pi d'Or & Cie";

class Dashboard : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_cache = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toUtf8());
    m_root = m_dir.filePath(QStringLiteral("modeles")).toStdString();
    SpecialZelkPath::Set(0, FromNativePath(m_dir.filePath(QStringLiteral("data")).toStdString()));
    SpecialZelkPath::AddRule(kTemplateRule, 0, kTemplateRule);
    m_work = m_dir.filePath(QStringLiteral("travail"));
    QDir().mkpath(m_work);
  }
  void TearDown() override { SpecialZelkPath::Reset(); }

  Chaine Root() const { return SpecialZelkPath::GetRulePath(kTemplateRule); }
  void MakeTemplate(const char* name) { QDir().mkpath(QString::fromStdString(ToNativePath(Root())) + "/" + name); }

  // Generates the page of `text` into the test's work folder: its UTF-8
  // text, empty when nothing was written.
  std::string Generate(const std::string& text, bool* ok = nullptr) {
    PageContext context;
    context.today = kToday;
    context.now = sTime(10, 30, 0);
    context.company = kCompany;
    context.workFolder = FromNativePath(m_work.toStdString());
    Chaine path = "modele";
    const bool done = GenerateDashboardPage(Chaine(text.c_str(), static_cast<int>(text.size())), context, path);
    if (ok) *ok = done;
    if (!done) {
      EXPECT_EQ(path, "modele");
      return std::string();
    }
    QFile file(QString::fromStdString(ToNativePath(path)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.GetString();
    return file.readAll().toStdString();
  }

  void CustomerStat(const char* code, const char* name, int year, int month, double ht, double ttc = 0) {
    m_dossier.Customer(code, name);
    const std::string m = std::to_string(month - 1);
    m_dossier.Add("StatCli", {{"CodeClient", code},
                              {"Annee", year},
                              {"TaxeHTCAMois[" + m + "]", ht},
                              {"TaxeTTCCAMois[" + m + "]", ttc}});
  }
  // A month of an article's (or an article family's) sales: quantity,
  // turnover and margin.
  void SalesStat(int table, int annee, int qte, int ht, int marge, const char* code, int year, int month, double q,
                 double ca, double m) {
    GDataTable stats(table);
    stats.InitBuffer();
    auto* r = static_cast<uint8_t*>(stats.GetBuffer());
    RecordPutText(r, 0, 8, code);
    RecordPut<uint16_t>(r, annee, static_cast<uint16_t>(year));
    RecordPut<double>(r, qte + 16 * (month - 1), q);
    RecordPut<double>(r, ht + 8 * (month - 1), ca);
    RecordPut<double>(r, marge + 8 * (month - 1), m);
    ASSERT_GE(stats.Insert(), 0);
  }
  void ArticleStat(const char* code, double q, double ca, double m) {
    namespace A = dict::StatArt;
    SalesStat(A::kTableId, A::Annee.offset, A::VentesMois.offset, A::MontantVentesNet.offset, A::Marge.offset, code,
              2026, 2, q, ca, m);
  }
  void FamilyStat(const char* code, double q, double ca, double m) {
    namespace F = dict::StatFamArt;
    SalesStat(F::kTableId, F::Annee.offset, F::Ventes.offset, F::MontantVentesNet.offset, F::Marge.offset, code, 2026,
              2, q, ca, m);
  }
  long DayRecords() {
    CStatEch table;
    long n = 0;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) ++n;
    return n;
  }

  std::unique_ptr<ScopedEnv> m_cache;
  std::string m_root;
  QString m_work;
};

// --- the figures table ------------------------------------------------------

TEST_F(Dashboard, FiguresTableAddsSeriesAAndBAndTotalsOnly) {
  namespace T = dict::TableauBord;
  m_dossier.Add("TableauBord", {{"Type", 20}, {"Annee", 2025}, {"MoisSerie[0]", 10.0}, {"MoisSerie3[0]", 12.0}});
  CTableauBord table;
  EXPECT_TRUE(table.HasKind(CTableauBord::kVentes));
  EXPECT_FALSE(table.HasKind(CTableauBord::kAchats));
  table.SetRangeKindYear(20, 2026);
  EXPECT_LT(table.GetFirst(CTableauBord::kCle), 0);
  const int16_t cle[2] = {20, 2024};
  EXPECT_LT(table.GetEqual(0, cle, sizeof cle), 0);

  CTableauBordTemp gathered;
  gathered.InitBuffer();
  auto* g = static_cast<uint8_t*>(gathered.GetBuffer());
  RecordPut<int16_t>(g, CTableauBord::kNombreAjoutes, 1);
  RecordPut<double>(g, CTableauBord::kSerieC, 5.0);
  RecordPutText(g, CTableauBord::kNomSociete, 52, "Premier");
  uint8_t autre[T::kSize] = {};
  for (int m = 0; m < 12; ++m) {
    RecordPut<double>(autre, CTableauBord::kSerieA + 8 * m, m + 1);
    RecordPut<double>(autre, CTableauBord::kSerieB + 8 * m, 2.0 * m);
    RecordPut<double>(autre, CTableauBord::kSerieC + 8 * m, 100.0);
  }
  RecordPut<double>(autre, CTableauBord::kTotal1, 7.0);
  RecordPut<double>(autre, CTableauBord::kTotal2, 9.0);
  RecordPutText(autre, CTableauBord::kNomSociete, 52, "Second");
  gathered.AjouterStats(autre);
  gathered.AjouterStats(autre);
  EXPECT_EQ(RecordGet<double>(g, CTableauBord::kSerieA + 8 * 11), 24.0);
  EXPECT_EQ(RecordGet<double>(g, CTableauBord::kSerieB + 8 * 3), 12.0);
  EXPECT_EQ(RecordGet<double>(g, CTableauBord::kTotal1), 14.0);
  EXPECT_EQ(RecordGet<double>(g, CTableauBord::kTotal2), 18.0);
  EXPECT_EQ(RecordGet<int16_t>(g, CTableauBord::kNombreAjoutes), 3);
  EXPECT_EQ(RecordGet<double>(g, CTableauBord::kSerieC), 5.0);
  EXPECT_EQ(RecordGet<double>(g, CTableauBord::kSerieC + 8), 0.0);
  EXPECT_STREQ(reinterpret_cast<const char*>(g + CTableauBord::kNomSociete), "Premier");
  gathered.RazTotaux();
  EXPECT_EQ(RecordGet<double>(g, CTableauBord::kTotal1), 0.0);
  EXPECT_EQ(RecordGet<double>(g, CTableauBord::kTotal2), 0.0);
}

// --- the template folder ----------------------------------------------------

TEST_F(Dashboard, CompanyFolderNameKeepsPlainLettersAndDigits) {
  EXPECT_EQ(CompanyFolderName(kCompany), "LpidOrCie");
  EXPECT_EQ(CompanyFolderName("Caf\xE9 2000 / Bar"), "Caf2000Bar");
  EXPECT_EQ(CompanyFolderName("\xC9\xE8 & ./.."), "");
  for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) EXPECT_FALSE(IsUsableFolderName(bad)) << bad;
  EXPECT_TRUE(IsUsableFolderName("Bleu"));
}

TEST_F(Dashboard, CompanyFolderWinsThenStoredChoiceThenDefaut) {
  // The shipped "Defaut" is copied into a root that has none.
  EXPECT_EQ(GetDashboardTemplateFolder(false, kCompany), Root() + "/Defaut");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(ToNativePath(TemplatePage(Root() + "/Defaut")))));
  ASSERT_TRUE(WriteModeleHtml("Bleu"));
  EXPECT_EQ(GetDashboardTemplateFolder(false, kCompany), Root() + "/Bleu");
  MakeTemplate("LpidOrCie");
  EXPECT_EQ(GetDashboardTemplateFolder(false, kCompany), Root() + "/LpidOrCie");
  EXPECT_EQ(GetDashboardTemplateFolder(true, kCompany), Root() + "/Bleu");

  // After the properties dialog changed the choice, one refresh uses it.
  TemplateChoice choice;
  EXPECT_EQ(choice.NextFolder(kCompany), Root() + "/LpidOrCie");
  choice.StoredChoiceChanged();
  EXPECT_EQ(choice.NextFolder(kCompany), Root() + "/Bleu");
  EXPECT_EQ(choice.NextFolder(kCompany), Root() + "/LpidOrCie");

  // A stored name that is no folder name never leaves the root.
  for (const char* bad : {"..", "../../etc", "a/b", "."}) {
    ASSERT_TRUE(WriteModeleHtml(bad));
    EXPECT_EQ(GetDashboardTemplateFolder(true, "Autre"), Root() + "/Defaut") << bad;
  }
}

TEST_F(Dashboard, TemplateFoldersAreListedSortedWithoutCase) {
  for (const char* name : {"bleu", "Vert", "Azur", "Defaut"}) MakeTemplate(name);
  QFile file(QString::fromStdString(ToNativePath(Root())) + "/fichier.htm");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  std::vector<std::string> names;
  for (const Chaine& name : ListTemplateFolders(Root())) names.push_back(name.GetString());
  EXPECT_EQ(names, (std::vector<std::string>{"Azur", "bleu", "Defaut", "Vert"}));
}

// --- the blocks -------------------------------------------------------------

TEST_F(Dashboard, BlockIsCutOnlyBetweenItsTwoMarkers) {
  struct Case {
    const char* page;
    bool cut;
    const char* rest;
    const char* row;
  };
  const Case cases[] = {
      {"a<!--CliDeb-->[r]<!--CliFin-->b", true, "a${Section.Clients}b", "[r]"},
      {"a<!--CliDeb-->[r]", false, "a<!--CliDeb-->[r]", ""},
      {"a<!--CliFin-->[r]<!--CliDeb-->b", false, "a<!--CliFin-->[r]<!--CliDeb-->b", ""},
      {"<!--CliDeb--><!--CliFin-->", true, "${Section.Clients}", ""},
  };
  const BlockMarkers& clients = kBlocks[3];
  ASSERT_STREQ(clients.name, "Clients");
  for (const Case& c : cases) {
    Chaine page = c.page, row;
    EXPECT_EQ(CutBlock(page, clients, row), c.cut) << c.page;
    EXPECT_EQ(page, c.rest) << c.page;
    EXPECT_EQ(row, c.row) << c.page;
  }
}

TEST_F(Dashboard, CustomersAreRankedEscapedAndStopBelowOne) {
  CustomerStat("C1", "Martin", 2026, 2, 200);
  CustomerStat("C2", "<b>Dupont</b>", 2026, 3, 300);
  CustomerStat("C3", "Durand", 2025, 12, 100);
  CustomerStat("C4", "Petit", 2026, 1, 0.4);
  // Outside the twelve months: March of last year.
  CustomerStat("C5", "Ancien", 2025, 3, 900);
  const std::string page = Generate("<!--CliDeb-->[${TQstat.Code}|${TQstat.DesignationLigneCapitals}]<!--CliFin-->"
                                    "<!--ArtDeb-->x");
  EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
  const size_t c2 = page.find("[C2|&lt;b&gt;Dupont&lt;/b&gt;]");
  const size_t c1 = page.find("[C1|Martin]");
  const size_t c3 = page.find("[C3|Durand]");
  ASSERT_NE(c2, std::string::npos) << page;
  EXPECT_LT(c2, c1);
  EXPECT_LT(c1, c3);
  EXPECT_EQ(page.find("C4"), std::string::npos) << page;
  EXPECT_EQ(page.find("C5"), std::string::npos) << page;
  // An unknown or unended marker stays as it was.
  EXPECT_NE(page.find("<!--ArtDeb-->x"), std::string::npos) << page;

  const Ranking ranking = RankFamily(kClients, kToday, false);
  ASSERT_EQ(ranking.byCa.size(), 4u);
  EXPECT_EQ(ranking.caAnnee, 600);  // 300 + 200 + 100 + 0.4, rounded
  EXPECT_EQ(ranking.caAnneeEnCours, 500);
}

TEST_F(Dashboard, TwelveMonthsAcrossTheYearsEnd) {
  const EDate january(2027, 1, 10);
  CustomerStat("C1", "Martin", 2026, 12, 40);
  CustomerStat("C2", "Durand", 2027, 1, 60);
  CustomerStat("C3", "Ancien", 2026, 1, 500);  // the thirteenth month back
  const Ranking ranking = RankFamily(kClients, january, false);
  EXPECT_EQ(ranking.caAnnee, 100);
  EXPECT_EQ(ranking.caAnneeEnCours, 60);
  ASSERT_EQ(ranking.byCa.size(), 2u);
  EXPECT_EQ(ranking.byCa[0].code, "C2");
}

TEST_F(Dashboard, MarginBlocksOfArticlesStopBelowOneButNotOfFamilies) {
  ArticleStat("A1", 3, 100, 50);
  ArticleStat("A2", 5, 80, 0.5);
  ArticleStat("A3", 0, 900, 900);  // no quantity: the month does not count
  FamilyStat("F1", 2, 10, 0.5);
  FamilyStat("F2", 1, 20, 4);
  const std::string page = Generate(
      "<!--ArtMargeDeb-->[m ${TQstat.Code}]<!--ArtMargeFin--><!--ArtQteDeb-->[q ${TQstat.Code}]<!--ArtQteFin-->"
      "<!--FamArtMargeDeb-->[f ${TQstat.Code}]<!--FamArtMargeFin-->");
  EXPECT_NE(page.find("[m A1]"), std::string::npos) << page;
  EXPECT_EQ(page.find("[m A2]"), std::string::npos) << page;
  EXPECT_EQ(page.find("A3"), std::string::npos) << page;
  EXPECT_LT(page.find("[q A2]"), page.find("[q A1]")) << page;
  EXPECT_LT(page.find("[f F2]"), page.find("[f F1]")) << page;
}

TEST_F(Dashboard, OpenOrdersOfNoAmountTakeNoPlace) {
  for (int n = 1; n <= 7; ++n) {
    report_bench::Fields fields{{"NetAPayer", n == 2 ? 0.0 : 10.0 * n}};
    if (n == 3) fields.push_back({"Cloture", 1});
    m_dossier.AddDocument(TypePiece::kCommandeClient, "CC", n, EDate(2026, 3, n), "C1", fields);
  }
  const std::string page = Generate("<!--PriDeb-->[${Piece.NumeroPiece}]<!--PriFin-->");
  std::string rows;
  for (size_t at = page.find('['); at != std::string::npos; at = page.find('[', at + 1))
    rows += page.substr(at + 1, page.find(']', at) - at - 1) + " ";
  EXPECT_EQ(rows, "1 4 5 6 7 ") << page;
}

TEST_F(Dashboard, QuotesToFollowUpAndTheUsersNextAppointments) {
  const struct {
    int number;
    EDate follow;
  } quotes[] = {{1, EDate(2026, 3, 10)}, {2, EDate(2026, 2, 1)}, {3, kToday}, {4, EDate()}, {5, EDate(2026, 3, 15)}};
  for (const auto& q : quotes)
    m_dossier.AddDocument(TypePiece::kDevis, "DE", q.number, EDate(2026, 1, 5), "C1", {{"DateFollow", q.follow}});
  const std::string user = EWistral::GetCurrentUserCode().GetString();
  const struct {
    const char* owner;
    EDate day;
    const char* subject;
  } events[] = {{user.c_str(), EDate(2026, 3, 20), "Visite <Durand>"},
                {user.c_str(), EDate(2026, 3, 17), "Appel"},
                {user.c_str(), kToday, "Ce matin"},  // at midnight, before now
                {user.c_str(), EDate(2026, 3, 1), "Passe"},
                {"autre", EDate(2026, 3, 18), "Pas le mien"}};
  for (const auto& e : events)
    m_dossier.Add("CalendarEvents", {{"Owner", e.owner}, {"StartDate", e.day}, {"EndDate", e.day}, {"Subject", e.subject}});
  const std::string page = Generate("<!--DevisRelanceDeb-->[${Piece.NumeroPiece}]<!--DevisRelanceFin-->|"
                                    "<!--RdvDeb-->(${CalendarEvents.Subject})<!--RdvFin-->");
  EXPECT_NE(page.find("[2][1][5]|"), std::string::npos) << page;
  EXPECT_NE(page.find("|(Appel)(Visite &lt;Durand&gt;)"), std::string::npos) << page;
  EXPECT_EQ(page.find("Pas le mien"), std::string::npos) << page;
  EXPECT_EQ(page.find("Ce matin"), std::string::npos) << page;
}

TEST_F(Dashboard, AnAppointmentOfASeriesShowsAtItsPatternsTime) {
  const std::string user = EWistral::GetCurrentUserCode().GetString();
  m_dossier.Add("CalendarReccurencePatterns", {{"PatternId", 7}, {"OccurrenceStart2", 14 * 60 + 30}});
  const struct {
    EDate day;
    int pattern;
    int state;
    const char* subject;
  } events[] = {{EDate(2026, 3, 20), 7, 1, "Serie"},      // a series: its pattern's time
                {EDate(2026, 3, 21), 7, 3, "Exception"},  // its own occurrence
                {EDate(2026, 3, 22), 9, 1, "Orpheline"},  // a pattern the table lacks
                {EDate(2026, 3, 23), 0, 1, "Simple"}};
  for (const auto& e : events)
    m_dossier.Add("CalendarEvents", {{"Owner", user}, {"StartDate", e.day}, {"StartTime", 9 * 60}, {"EndDate", e.day},
                                     {"PatternId", e.pattern}, {"RecurrenceState", e.state}, {"Subject", e.subject}});
  const std::string page = Generate("<!--RdvDeb-->(${CalendarEvents.Subject} ${CalendarEvents.StartTime})<!--RdvFin-->");
  EXPECT_NE(page.find("(Serie 14:30:00)(Exception 09:00:00)(Orpheline 09:00:00)(Simple 09:00:00)"), std::string::npos) << page;
}

TEST_F(Dashboard, FiguresInTheDossiersFormats) {
  const std::string devise(reinterpret_cast<const char*>(EAppServices::CurrentSocieteRecord() + CSociete::kCodeDevise));
  m_dossier.Add("GEcheance", {{"TypePiece", 23}, {"PrefixePiece", "F"}, {"NumeroPiece", 1},
                              {"DateEcheance", EDate(2026, 3, 2)}, {"Montant", 1234.5}, {"CodeDevisePiece", devise}});
  m_dossier.AddDocument(TypePiece::kFacture, "F", 1, kToday, "C1", {{"TotalHTNet", 1999.6}});
  const std::string page = Generate("[${Variable.Retard}][${Variable.CAJour}][${Variable.DateCAPrecedent}]");
  EXPECT_NE(page.find("234,50]"), std::string::npos) << page;
  EXPECT_NE(page.find("000][15/03/2026]"), std::string::npos) << page;
}

TEST_F(Dashboard, UnendedBlockLeavesThePageUnchangedThere) {
  CustomerStat("C1", "Martin", 2026, 2, 200);
  const std::string page = Generate("<p><!--ArtCaDeb-->${TQstat.Code}</p><!--CliDeb-->${TQstat.Code}<!--CliFin-->");
  EXPECT_NE(page.find("<p><!--ArtCaDeb--></p>"), std::string::npos) << page;
  EXPECT_NE(page.find("C1"), std::string::npos) << page;
}

// --- the day turnover -------------------------------------------------------

TEST_F(Dashboard, DayTurnoverCountsEachInvoiceAndTicketOnce) {
  // A ticket saved by the register (no day record) and one saved by the
  // back office (booked into the day record as well): 12 + 30 either way.
  const EDate registerDay(2026, 3, 9);
  for (const bool bookedHere : {false, true}) {
    SCOPED_TRACE(bookedHere);
    const EDate day = bookedHere ? kToday : registerDay;
    const int n = bookedHere ? 2 : 1;
    m_dossier.AddDocument(TypePiece::kTicketCaisse, "T", n, day, "C1",
                          {{"TotalHTNet", 12.0}, {"NetAPayerHorsPort", 14.4}});
    m_dossier.AddDocument(TypePiece::kFacture, "F", n, day, "C1", {{"TotalHTNet", 30.0}, {"NetAPayerHorsPort", 36.0}});
    if (bookedHere) m_dossier.Add("StatEch", {{"DateEch", day}, {"TaxeHTCA", 42.0}, {"TaxeTTCCA", 50.4}});
    EXPECT_EQ(CalcDayFigures(day, false).caJour, 42);
    EXPECT_EQ(CalcDayFigures(day, true).caJour, 50);
  }
}

TEST_F(Dashboard, PreviousDayComparesLikeWithLike) {
  const EDate friday(2026, 3, 13), thursday(2026, 3, 12);
  m_dossier.AddDocument(TypePiece::kTicketCaisse, "T", 1, thursday, "C1", {{"TotalHTNet", 5.0}});
  m_dossier.AddDocument(TypePiece::kTicketCaisse, "T", 2, friday, "C1",
                        {{"TotalHTNet", 10.0}, {"NetAPayerHorsPort", 12.0}});
  // A ticket carried into an invoice counts with the invoice alone.
  m_dossier.AddDocument(TypePiece::kTicketCaisse, "T", 3, friday, "C1",
                        {{"TotalHTNet", 50.0}, {"NetAPayerHorsPort", 60.0}, {"TypeTransfert", 23}});
  m_dossier.AddDocument(TypePiece::kFacture, "F", 1, friday, "C1", {{"TotalHTNet", 20.0}, {"NetAPayerHorsPort", 24.0}});
  DayFigures ht = CalcDayFigures(kToday, false);
  EXPECT_EQ(ht.datePrecedent, friday);
  EXPECT_EQ(ht.caPrecedent, 30);
  EXPECT_EQ(ht.caJour, 0);
  EXPECT_EQ(CalcDayFigures(kToday, true).caPrecedent, 36);
  // With no document before today, the previous day is yesterday, at 0.
  const DayFigures first = CalcDayFigures(EDate(2026, 1, 1), false);
  EXPECT_EQ(first.datePrecedent, EDate(2025, 12, 31));
  EXPECT_EQ(first.caPrecedent, 0);
}

TEST_F(Dashboard, EmptyDayTableIsRebuiltOnceWithBothTurnovers) {
  m_dossier.AddDocument(TypePiece::kFacture, "F", 1, EDate(2026, 2, 27), "C1",
                        {{"TotalHTNet", 100.0}, {"NetAPayerHorsPort", 120.0}});
  m_dossier.AddDocument(TypePiece::kTicketCaisse, "T", 1, EDate(2026, 2, 27), "C1",
                        {{"TotalHTNet", 10.0}, {"NetAPayerHorsPort", 12.0}});
  const std::string devise(reinterpret_cast<const char*>(EAppServices::CurrentSocieteRecord() + CSociete::kCodeDevise));
  m_dossier.Add("GEcheance", {{"TypePiece", 23}, {"PrefixePiece", "F"}, {"NumeroPiece", 1},
                              {"DateEcheance", EDate(2026, 3, 31)}, {"Montant", 120.0}, {"CodeDevisePiece", devise}});
  ASSERT_EQ(DayRecords(), 0);
  const DueTotals first = CalcRetardAVenir(kToday);
  EXPECT_TRUE(first.rebuilt);
  EXPECT_EQ(first.aVenir, 120);
  EXPECT_EQ(first.retard, 0);
  ASSERT_EQ(DayRecords(), 2);
  CStatEch table;
  const EDate day(2026, 2, 27);
  ASSERT_GE(table.GetEqual(0, &day, sizeof day), 0);
  const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
  EXPECT_EQ(RecordGet<double>(r, E::TaxeHTCA.offset), 110);
  EXPECT_EQ(RecordGet<double>(r, E::TaxeTTCCA.offset), 132);
  EXPECT_EQ(RecordGet<double>(r, E::TotalEch.offset), 0);
  // Kept as it is by the next generation.
  EXPECT_FALSE(CalcRetardAVenir(kToday).rebuilt);
  bool ok = false;
  Generate("${Variable.AVenir}", &ok);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(CalcRetardAVenir(kToday).rebuilt);
  EXPECT_EQ(DayRecords(), 2);
}

TEST_F(Dashboard, EmptyDossierDoesNotRebuildTheDayTable) {
  EXPECT_FALSE(CalcRetardAVenir(kToday).rebuilt);
  EXPECT_EQ(DayRecords(), 0);
}

// --- the page ---------------------------------------------------------------

TEST_F(Dashboard, PageIsUtf8WithItsCharsetInTheUsersOwnFolder) {
  m_dossier.AddDocument(TypePiece::kTicketCaisse, "T", 1, kToday, "C1", {{"TotalHTNet", 12.0}});
  m_dossier.AddDocument(TypePiece::kFacture, "F", 1, kToday, "C1", {{"TotalHTNet", 30.0}});
  const std::string page =
      Generate("<html><head><meta charset=\"windows-1252\"></head><body>Caf\xE9 ${Variable.CAJour}</body></html>");
  EXPECT_NE(page.find("charset=utf-8"), std::string::npos) << page;
  EXPECT_EQ(page.find("1252"), std::string::npos) << page;
  EXPECT_NE(page.find("Caf\xC3\xA9 42"), std::string::npos) << page;

  // Without a declaration, one is added after <head>.
  EXPECT_EQ(PageToUtf8("<HEAD><title>x</title>").toStdString(), "<HEAD><meta charset=\"utf-8\"><title>x</title>");

  const Chaine folder = DashboardWorkFolder(kCompany);
  ASSERT_FALSE(folder.IsEmpty());
  EXPECT_EQ(folder, FromNativePath(m_dir.filePath(QStringLiteral("cache/Fenk/TableauDeBord/LpidOrCie")).toStdString()));
  struct stat info {};
  ASSERT_EQ(lstat(ToNativePath(folder).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A link put in place of a level is not followed.
  const QString other = m_dir.filePath(QStringLiteral("ailleurs"));
  QDir().mkpath(other);
  ASSERT_TRUE(QFile::link(other, m_dir.filePath(QStringLiteral("cache/Fenk/TableauDeBord/Autre"))));
  EXPECT_TRUE(DashboardWorkFolder("Autre").IsEmpty());
}

TEST_F(Dashboard, TemplateTooLargeOrMissingWritesNothing) {
  PageContext context;
  context.today = kToday;
  context.workFolder = FromNativePath(m_work.toStdString());
  // A missing template folder is made, empty: no page is read from it.
  context.templateFolder = Root() + "/Absent";
  Chaine path = TemplatePage(context.templateFolder);
  const Chaine before = path;
  EXPECT_FALSE(FillDashboardTemplate(path, context));
  EXPECT_EQ(path, before);
  EXPECT_TRUE(QDir(QString::fromStdString(ToNativePath(context.templateFolder))).exists());
  context.templateFolder.Empty();
  QFile big(m_dir.filePath(QStringLiteral("grand.htm")));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write(QByteArray(kMaxTemplateBytes + 1, 'a'));
  big.close();
  path = FromNativePath(big.fileName().toStdString());
  EXPECT_FALSE(FillDashboardTemplate(path, context));
  EXPECT_FALSE(QFile::exists(m_work + "/TableauDeBord.htm"));
  // A generation cancelled from its progress writes nothing either.
  QFile small(m_dir.filePath(QStringLiteral("petit.htm")));
  ASSERT_TRUE(small.open(QIODevice::WriteOnly));
  small.write("x");
  small.close();
  path = FromNativePath(small.fileName().toStdString());
  int steps = 0;
  context.progress = [&steps](const Chaine&) { return ++steps < 3; };
  EXPECT_FALSE(FillDashboardTemplate(path, context));
  EXPECT_FALSE(QFile::exists(m_work + "/TableauDeBord.htm"));
}

TEST_F(Dashboard, ShippedTemplateGenerates) {
  CustomerStat("C1", "Martin", 2026, 2, 200);
  Chaine path = TemplatePage(GetDashboardTemplateFolder(false, kCompany));
  PageContext context;
  context.today = kToday;
  context.workFolder = FromNativePath(m_work.toStdString());
  ASSERT_TRUE(FillDashboardTemplate(path, context));
  QFile file(QString::fromStdString(ToNativePath(path)));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string page = file.readAll().toStdString();
  EXPECT_NE(page.find("Martin"), std::string::npos);
  EXPECT_EQ(page.find("${"), std::string::npos) << page;
  EXPECT_EQ(page.find("<!--CliDeb-->"), std::string::npos);
}

// --- the properties dialog --------------------------------------------------

TEST_F(Dashboard, PropertiesKeepTheChoiceAndTheStartupOption) {
  DashboardTemplateRoot();
  for (const char* name : {"vert", "Bleu"}) MakeTemplate(name);
  {
    CTableauDeBordProp dialog;
    Show(dialog);
    QComboBox* combo = dialog.GetModelCombo();
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Bleu"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Defaut"));
    EXPECT_TRUE(dialog.GetStartupCheck()->isChecked());
    // OK stores the "Defaut" shown while nothing was stored.
    dialog.accept();
    EXPECT_TRUE(dialog.IsTemplateChanged());
    EXPECT_EQ(ReadModeleHtml(), "Defaut");
  }
  {
    CTableauDeBordProp dialog;
    Show(dialog);
    dialog.GetStartupCheck()->setChecked(false);
    dialog.accept();
    EXPECT_FALSE(dialog.IsTemplateChanged());
    EXPECT_FALSE(ReadLancerAuDemarrage());
  }
  {
    // A stored choice matches its folder without regard to case; an
    // empty root leaves nothing selected and OK stores an empty choice.
    ASSERT_TRUE(WriteModeleHtml("VERT"));
    CTableauDeBordProp dialog;
    Show(dialog);
    EXPECT_EQ(dialog.GetModelCombo()->currentText(), QStringLiteral("vert"));
    dialog.FillModelCombo(FromNativePath(m_dir.filePath(QStringLiteral("vide")).toStdString()));
    EXPECT_EQ(dialog.GetModelCombo()->currentIndex(), -1);
    dialog.accept();
    EXPECT_TRUE(dialog.IsTemplateChanged());
    EXPECT_EQ(ReadModeleHtml(), "");
  }
  {
    ASSERT_TRUE(WriteModeleHtml("Bleu"));
    CTableauDeBordProp dialog;
    Show(dialog);
    dialog.GetModelCombo()->setCurrentIndex(0);
    dialog.reject();
    EXPECT_FALSE(dialog.IsTemplateChanged());
    EXPECT_EQ(ReadModeleHtml(), "Bleu");
  }
}

}  // namespace dashboard_test
