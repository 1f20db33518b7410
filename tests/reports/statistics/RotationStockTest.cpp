#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QListWidget>
#include <QSpinBox>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CTQstat.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/TQstat.h"
#include "framework/orvasse/EDate.h"
#include "framework/tervil/CCondition.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionArticle.h"
#include "reports/statistics/CPrintPalmaresRotationStock.h"
#include "reports/statistics/SPrintRotationStock.h"
#include "reports/statistics/StatisticsCommands.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/COptionsCumulListBox.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace rotation_stock_test {

namespace {

namespace Q = dict::TQstat;

const std::vector<report_bench::Section> kRotationSections = {
    {0, {"TQstat.Code", "TQstat.MontantPeriode", "TQstat.MontantPeriode2", "TQstat.MontantPeriode3",
         "TQstat.CumulGroupe", "StatArt.QteSorties4"}},
    {1, {"RotationStock.LibelleGroupe", "RotationStock.NiveauGroupe", "TQstat.MontantPeriode",
         "StatArt.QteSorties4"}},
};

class RotationStock : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
  }
  // An article with `exits` out in June 2024 after `entries` came in, its
  // last received quantity `received`.
  void Add(const char* code, double exits, double entries = 0, double received = 0, const char* generic = "",
           const char* axis1 = "", const report_bench::Fields& more = {}) {
    report_bench::Fields fields{{"CodeArtMaster", generic}, {"CodeGamme1", axis1}, {"DerniereQteAchat", received}};
    fields.insert(fields.end(), more.begin(), more.end());
    m_dossier.Article(code, fields);
    if (entries != 0) m_dossier.Statistic(code, "1", 2024, 5, {{"EntreesMois", entries}});
    if (exits != 0) m_dossier.Statistic(code, "1", 2024, 6, {{"SortiesMois", exits}});
  }
  static std::unique_ptr<SPrintRotationStock> NewProvider(const EDate& start = EDate(2024, 6, 1),
                                                          const EDate& end = EDate(2024, 6, 20)) {
    auto provider = std::make_unique<SPrintRotationStock>();
    provider->SetPeriod(start, end);
    return provider;
  }
  // Builds and plays; the stream of the played sections.
  static std::string Play(std::unique_ptr<SPrintRotationStock> provider, report_bench::Run& run) {
    EXPECT_TRUE(provider->Build());
    run.Play(provider.release(), &SPrintRotationStock::Callback);
    return run.Text();
  }
  // The codes of the work table in ranking order.
  static std::vector<std::string> Codes(const SPrintRotationStock& provider) {
    std::vector<std::string> codes;
    CTQstat& work = *provider.GetWork();
    for (long pos = work.GetFirst(provider.GetRankingKey()); pos >= 0; pos = work.GetNext())
      codes.push_back(std::string(static_cast<const char*>(work.GetBuffer()) + Q::Code.offset));
    return codes;
  }

  report_bench::Dossier m_dossier;
};

}  // namespace

TEST_F(RotationStock, FiguresRoundTheAverageBeforeTheCovers) {
  struct Case {
    double exits, stock, received;
    int days;
    double average, stockCover, receiptCover, contribution;
  };
  const Case cases[] = {
      {5, 8, 4, 20, 0.25, 32, 16, 5},
      {3, 12, 6, 10, 0.3, 40, 20, 3},
      {1, 5, 5, 365, 0, 0, 0, 1},  // 0.0027 rounds to 0: no cover
      {4, 8, 4, 0, 0, 0, 0, 0},    // no days: nothing
  };
  for (const Case& c : cases) {
    const rotation::Figures f = rotation::Compute(c.exits, c.stock, c.received, c.days);
    EXPECT_DOUBLE_EQ(f.average, c.average) << c.exits << "/" << c.days;
    EXPECT_DOUBLE_EQ(f.stockCover, c.stockCover) << c.exits << "/" << c.days;
    EXPECT_DOUBLE_EQ(f.receiptCover, c.receiptCover) << c.exits << "/" << c.days;
    EXPECT_DOUBLE_EQ(f.contribution, c.contribution) << c.exits << "/" << c.days;
  }
  EXPECT_EQ(rotation::PeriodDays(EDate(2024, 6, 1), EDate(2024, 6, 20)), 20);
  EXPECT_EQ(rotation::PeriodDays(EDate(2024, 12, 31), EDate(2024, 12, 31)), 1);
  EXPECT_EQ(rotation::PeriodDays(EDate(2024, 2, 28), EDate(2024, 3, 1)), 3);  // leap year
  EXPECT_EQ(rotation::PeriodDays(EDate(2024, 12, 31), EDate(2025, 1, 1)), 2);
  EXPECT_EQ(rotation::PeriodDays(EDate(2024, 6, 21), EDate(2024, 6, 20)), 0);
}

// 5 out over 20 days with 8 in stock and a last receipt of 4; an article
// with stock and no exit has no row; equal averages in code order.
TEST_F(RotationStock, RowsHoldTheFiguresAndRankByAverageThenCode) {
  Add("R1", 5, 13, 4);
  Add("R0", 2, 10);
  Add("ST", 0, 9);
  Add("R2", 5, 13, 4);
  auto provider = NewProvider();
  ASSERT_TRUE(provider->Build());
  EXPECT_EQ(Codes(*provider), (std::vector<std::string>{"R1", "R2", "R0"}));
  report_bench::Run run("RotationStock", kRotationSections);
  Play(std::move(provider), run);
  ASSERT_EQ(run.Stream().size(), 3u) << run.Text();
  const report_bench::Played& first = run.Stream()[0];
  EXPECT_EQ(first["TQstat.Code"], "R1");
  EXPECT_DOUBLE_EQ(first.Number("TQstat.MontantPeriode"), 0.25);
  EXPECT_DOUBLE_EQ(first.Number("TQstat.MontantPeriode2"), 32);
  EXPECT_DOUBLE_EQ(first.Number("TQstat.MontantPeriode3"), 16);
  EXPECT_DOUBLE_EQ(first.Number("StatArt.QteSorties4"), 5);
}

// The article page's saved filter keeps its articles out of the ranking
// and of the print, whatever the criteria let through.
TEST_F(RotationStock, TheArticlePagesSavedFilterAppliesBesideTheCriteria) {
  Add("R1", 5, 13, 4);
  Add("R2", 3, 13, 4);
  CArticle table;
  std::shared_ptr<CCondition> onlyR2 =
      CCondition::Compile(Chaine(std::to_string(dict::Article::CodeArt.id).c_str()) + "=R2", *table.GetRubric());
  ASSERT_TRUE(onlyR2);
  auto provider = NewProvider();
  provider->SetCondition(onlyR2);
  ASSERT_TRUE(provider->Build());
  EXPECT_EQ(Codes(*provider), (std::vector<std::string>{"R2"}));
  report_bench::Run run("RotationStock", kRotationSections);
  Play(std::move(provider), run);
  ASSERT_EQ(run.Stream().size(), 1u) << run.Text();
  EXPECT_EQ(run.Stream()[0]["TQstat.Code"], "R2");
}

TEST_F(RotationStock, NothingToPrintLeavesAnEmptyTable) {
  Add("ST", 0, 9);
  auto provider = NewProvider();
  ASSERT_TRUE(provider->Build());
  EXPECT_FALSE(provider->HasRows());
  // A start the day after the end: the statistics refuse the period, no
  // row is made.
  Add("R1", 5, 13, 4);
  auto late = NewProvider(EDate(2024, 6, 21), EDate(2024, 6, 20));
  ASSERT_TRUE(late->Build());
  EXPECT_FALSE(late->HasRows());
  // A stopped computation keeps no table.
  auto stopped = NewProvider();
  EXPECT_FALSE(stopped->Build([](const Chaine&, const Chaine&) { return false; }));
  EXPECT_EQ(stopped->GetWork(), nullptr);
}

// N 2 without grouping: a row the collection filter leaves out does not
// count, the next one prints; the supplier page keeps the articles of
// that main supplier only.
TEST_F(RotationStock, FirstNCountsPrintedRowsAndFiltersApply) {
  m_dossier.Add("Collection", {{"Code", "B"}});
  Add("A1", 9, 0, 0, "", "", {{"CodeCollection", "B"}, {"CodeFourn", "F2"}});
  Add("A2", 8, 0, 0, "", "", {{"CodeCollection", "Z"}, {"CodeFourn", "F2"}});
  Add("A3", 7, 0, 0, "", "", {{"CodeCollection", "B"}, {"CodeFourn", "F1"}});
  Add("A4", 6, 0, 0, "", "", {{"CodeCollection", "B"}, {"CodeFourn", "F2"}});
  {
    auto provider = NewProvider();
    provider->m_firstN = 2;
    provider->m_collectionFilter = true;
    provider->m_collectionFrom = "B";
    provider->m_collectionTo = "C";
    report_bench::Run run("RotationStock", kRotationSections);
    Play(std::move(provider), run);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 0})) << run.Text();
    ASSERT_EQ(run.Stream().size(), 2u);
    EXPECT_EQ(run.Stream()[0]["TQstat.Code"], "A1");
    EXPECT_EQ(run.Stream()[1]["TQstat.Code"], "A3");
  }
  {
    auto provider = NewProvider();
    provider->m_supplierFilter = true;
    provider->m_supplierFrom = provider->m_supplierTo = "F2";
    ASSERT_TRUE(provider->Build());
    EXPECT_EQ(Codes(*provider), (std::vector<std::string>{"A1", "A2", "A4"}));
  }
}

// Grouping by generic article then axis 1: an axis change inside a
// generic article closes the axis group only; a change of generic
// article closes both, the inner first; the end of the walk closes both.
// The group totals count a row the collection filter leaves out.
TEST_F(RotationStock, GroupsCloseInnermostFirstAndTotalsCountEveryRow) {
  m_dossier.Add("Collection", {{"Code", "B"}});
  const report_bench::Fields in{{"CodeCollection", "B"}}, out{{"CodeCollection", "Z"}};
  Add("G1A", 10, 0, 0, "G1", "X", in);
  Add("G1B", 4, 0, 0, "G1", "Y", in);
  Add("G1C", 20, 0, 0, "G1", "Y", out);  // out of the collection range: counted, not printed
  Add("G2A", 30, 0, 0, "G2", "X", in);
  Add("SOLO", 1, 0, 0, "", "", in);
  auto grouped = [&](int firstN) {
    auto provider = NewProvider();
    provider->m_grouping = true;
    auto levels = palmares::GroupingChoices(1);
    provider->m_levels = {levels[0], levels[1]};
    provider->m_collectionFilter = true;
    provider->m_collectionFrom = "B";
    provider->m_firstN = firstN;
    return provider;
  };
  {
    auto provider = grouped(0);
    ASSERT_TRUE(provider->Build());
    // G1 totals 34 (G1C included), G2 30, SOLO its own 1.
    EXPECT_EQ(Codes(*provider), (std::vector<std::string>{"G1A", "G1B", "G1C", "G2A", "SOLO"}));
    report_bench::Run run("RotationStock", kRotationSections);
    Play(std::move(provider), run);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1})) << run.Text();
    const auto& s = run.Stream();
    ASSERT_EQ(s.size(), 11u);
    EXPECT_DOUBLE_EQ(s[0].Number("TQstat.CumulGroupe"), 34);
    EXPECT_EQ(s[1]["RotationStock.NiveauGroupe"], "1");
    EXPECT_EQ(s[4]["RotationStock.NiveauGroupe"], "0");
    EXPECT_DOUBLE_EQ(s[4].Number("StatArt.QteSorties4"), 14);  // printed rows only
    EXPECT_EQ(s[10]["RotationStock.LibelleGroupe"].rfind("SOLO / ", 0), 0u) << s[10]["RotationStock.LibelleGroupe"];
  }
  {
    // N 1: the first group and its subtotals, nothing of the second.
    report_bench::Run run("RotationStock", kRotationSections);
    Play(grouped(1), run);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 0, 1, 1})) << run.Text();
  }
}

// A model printing neither the article nor its statistics prints the same
// rows, subtotals and figures as one that prints them, the collection
// range applied or not.
TEST_F(RotationStock, AModelWithoutTheStatisticsPrintsTheSameRows) {
  m_dossier.Add("Collection", {{"Code", "B"}});
  const report_bench::Fields in{{"CodeCollection", "B"}}, out{{"CodeCollection", "Z"}};
  Add("G1A", 10, 8, 4, "G1", "X", in);
  Add("G1B", 4, 0, 2, "G1", "Y", in);
  Add("G1C", 20, 30, 0, "G1", "Y", out);
  Add("G2A", 30, 0, 0, "G2", "X", in);
  Add("SOLO", 1, 0, 0, "", "", in);
  const std::vector<report_bench::Section> workOnly = {
      {0, {"TQstat.Code", "TQstat.MontantPeriode", "TQstat.MontantPeriode2", "TQstat.MontantPeriode3",
           "TQstat.CumulGroupe"}},
      {1, {"RotationStock.LibelleGroupe", "RotationStock.NiveauGroupe", "TQstat.MontantPeriode"}},
  };
  // Each played section's fields of the work table and the options.
  const auto workValues = [](const report_bench::Run& run) {
    std::vector<std::map<std::string, std::string>> values;
    for (const report_bench::Played& played : run.Stream()) {
      auto& v = values.emplace_back();
      v["#"] = std::to_string(played.section);
      for (const auto& [field, text] : played.values)
        if (field.rfind("StatArt.", 0) != 0) v[field] = text;
    }
    return values;
  };
  for (const bool collectionFilter : {false, true})
    for (const int firstN : {0, 1}) {
      const auto provider = [&] {
        auto p = NewProvider();
        p->m_grouping = true;
        auto levels = palmares::GroupingChoices(1);
        p->m_levels = {levels[0], levels[1]};
        p->m_collectionFilter = collectionFilter;
        p->m_collectionFrom = "B";
        p->m_firstN = firstN;
        return p;
      };
      report_bench::Run full("RotationStock", kRotationSections), lean("RotationStock", workOnly);
      Play(provider(), full);
      Play(provider(), lean);
      ASSERT_FALSE(full.Stream().empty());
      EXPECT_EQ(workValues(lean), workValues(full)) << collectionFilter << " " << firstN << "\n" << lean.Text();
      EXPECT_EQ(full.Sections().size(), collectionFilter ? (firstN ? 5u : 11u) : (firstN ? 6u : 12u)) << full.Text();
    }
}

// The engine stopping after the first row: nothing more plays, not even
// the subtotals of the group still open.
TEST_F(RotationStock, AStoppedPlayEndsTheWalk) {
  Add("G1A", 10, 0, 0, "G1", "X");
  Add("G1B", 4, 0, 0, "G1", "Y");
  auto* provider = new report_bench::Stopping<SPrintRotationStock>(1);
  provider->SetPeriod(EDate(2024, 6, 1), EDate(2024, 6, 20));
  provider->m_grouping = true;
  const auto levels = palmares::GroupingChoices(1);
  provider->m_levels = {levels[0], levels[1]};
  ASSERT_TRUE(provider->Build());
  std::vector<report_bench::Section> sections = kRotationSections;
  for (auto& section : sections) section.stop = true;
  report_bench::Run run("RotationStock", sections);
  EXPECT_EQ(run.Play(provider, &SPrintRotationStock::Callback), 0);
  EXPECT_EQ(run.Sections(), (std::vector<int>{0})) << run.Text();
}

namespace {

class RotationStockDialog : public report_bench::DialogTest {
 protected:
  // The company's variant axes for the test (the record restored after).
  void SetAxes(int16_t axes) {
    auto* company = const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord());
    ASSERT_NE(company, nullptr);
    if (m_axesBefore < 0) m_axesBefore = RecordGet<int16_t>(company, CSociete::kNbGammes);
    RecordPut<int16_t>(company, CSociete::kNbGammes, axes);
  }
  void TearDown() override {
    if (m_axesBefore >= 0)
      RecordPut<int16_t>(const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord()), CSociete::kNbGammes,
                         static_cast<int16_t>(m_axesBefore));
    report_bench::DialogTest::TearDown();
  }
  int m_axesBefore = -1;
};

}  // namespace

TEST_F(RotationStockDialog, PagesAndGroupingLevelsFollowTheAxesInUse) {
  struct Case {
    int16_t axes;
    bool axisPages;
    std::vector<uint32_t> levels;
  };
  namespace Q = dict::TQstat;
  const Case cases[] = {
      {0, false, {Q::CodeArtMaster.id, Q::GammeVariante.id}},
      {1, true, {Q::CodeArtMaster.id, Q::GammeVariante.id}},
      {2, true, {Q::CodeArtMaster.id, Q::GammeVariante.id, Q::GammeVariante2.id}},
      {3, true, {Q::CodeArtMaster.id, Q::GammeVariante.id, Q::GammeVariante2.id, Q::GammeVariante3.id}},
  };
  for (const Case& c : cases) {
    SetAxes(c.axes);
    SPrintRotationStock provider;
    CPrintPalmaresRotationStock dialog(&provider);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Palmarès de rotation"));
    EXPECT_EQ(dialog.GetGenericPage() != nullptr, c.axisPages) << c.axes;
    EXPECT_EQ(dialog.GetCollectionPage() != nullptr, c.axisPages) << c.axes;
    if (dialog.GetCollectionPage()) {
      EXPECT_TRUE(dialog.GetCollectionPage()->m_hideLabels);
    }
    const std::vector<palmares::Level> offered = COptionPalmaresRotation::Choices(c.axes);
    std::vector<uint32_t> fields;
    for (const palmares::Level& level : offered) fields.push_back(level.field);
    EXPECT_EQ(fields, c.levels) << c.axes;
    EXPECT_EQ(dialog.GetGeneralPage()->Grouping().levels->count(), static_cast<int>(c.levels.size())) << c.axes;
    EXPECT_FALSE(dialog.GetGeneralPage()->Grouping().levels->isEnabled());
  }
}

TEST_F(RotationStockDialog, AppliesThePeriodTheCountAndTheTickedLevels) {
  SetAxes(1);
  SPrintRotationStock provider;
  {
    CPrintPalmaresRotationStock dialog(&provider);
    Show(dialog);
    COptionPalmaresRotation* page = dialog.GetGeneralPage();
    page->GetStartEdit()->SetDate(EDate(2024, 12, 1));
    page->GetEndEdit()->SetDate(EDate(2025, 1, 31));
    page->Grouping().count->setValue(2);
    // Ticked without the box: no grouping.
    page->Grouping().levels->item(1)->setCheckState(Qt::Checked);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(provider.m_firstN, 2);
    EXPECT_FALSE(provider.IsGrouping());
    EXPECT_EQ(provider.GetStart(), EDate(2024, 12, 1));
    EXPECT_EQ(provider.GetEnd(), EDate(2025, 1, 31));
    EXPECT_FALSE(provider.m_supplierFilter);
    EXPECT_FALSE(provider.m_collectionFilter);
    EXPECT_EQ(provider.m_selection.statut, -1);
  }
  {
    CPrintPalmaresRotationStock dialog(&provider);
    Show(dialog);
    COptionPalmaresRotation* page = dialog.GetGeneralPage();
    page->Grouping().group->setChecked(true);
    EXPECT_TRUE(page->Grouping().levels->isEnabled());
    page->Grouping().levels->item(1)->setCheckState(Qt::Checked);
    page->Grouping().levels->item(0)->setCheckState(Qt::Checked);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    ASSERT_TRUE(provider.IsGrouping());
    ASSERT_EQ(provider.m_levels.size(), 2u);
    EXPECT_EQ(provider.m_levels[0].field, dict::TQstat::CodeArtMaster.id);
    EXPECT_EQ(provider.m_levels[1].field, dict::TQstat::GammeVariante.id);
  }
}

TEST_F(RotationStockDialog, ProgramModelPrintsTheRowsAndTheSubtotals) {
  m_dossier.Article("R1", {{"CodeArtMaster", "G1"}, {"DerniereQteAchat", 4}});
  m_dossier.Statistic("R1", "1", 2024, 5, {{"EntreesMois", 13}});
  m_dossier.Statistic("R1", "1", 2024, 6, {{"SortiesMois", 5}});
  m_dossier.Article("R2", {{"CodeArtMaster", "G1"}});
  m_dossier.Statistic("R2", "1", 2024, 6, {{"SortiesMois", 3}});
  auto* provider = new SPrintRotationStock;
  provider->SetPeriod(EDate(2024, 6, 1), EDate(2024, 6, 20));
  provider->m_grouping = true;
  provider->m_levels = {COptionPalmaresRotation::Choices(0)[0]};
  ASSERT_TRUE(provider->Build());
  const QString text = report_bench::PlayProgramModel(provider, &SPrintRotationStock::Callback,
                                                      QDir::temp().filePath(QStringLiteral("rotation-stock.pdf")));
  for (const QString& expected : {QStringLiteral("Palmarès de rotation du 01/06/2024 au 20/06/2024"),
                                  QStringLiteral("R1 R1 5,00 0,25 32,00 16,00"), QStringLiteral("R2 R2 3,00 0,15")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
  // The subtotal of the generic article: its exits and summed averages.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(": G1 8,00 0,40")))) << text.toStdString();
}

TEST_F(RotationStockDialog, NoArticleWithExitsSaysThereIsNothingToPrintAndStartsNoReport) {
  m_dossier.Article("ST");
  m_dossier.Statistic("ST", "1", 2024, 5, {{"EntreesMois", 9}});
  EWistral::SetCurrentUser("U1", {kCommandPalmaresRotation});
  EMessageRecorder messages;
  bool opened = false;
  OnModalOf([] { RunPalmaresRotation(nullptr); }, [&](QWidget* modal) {
    auto* dialog = dynamic_cast<CPrintPalmaresRotationStock*>(modal);
    ASSERT_NE(dialog, nullptr);
    opened = true;
    dialog->OnCommand(ID_REPORT_PREVIEW);
  });
  EWistral::ResetCurrentUser();
  EXPECT_TRUE(opened);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(ToQString(messages.Messages()[0].content), QStringLiteral("Il n'y a rien à imprimer"));
}

TEST_F(RotationStockDialog, WithoutTheCommandsRightNoDialogOpens) {
  EWistral::SetCurrentUser("U1", {});
  EMessageRecorder messages;
  bool opened = false;
  OnModalOf([] { RunPalmaresRotation(nullptr); }, [&](QWidget* modal) {
    opened = true;
    modal->close();
  });
  EWistral::ResetCurrentUser();
  EXPECT_FALSE(opened);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(ToQString(messages.Messages()[0].content),
            QStringLiteral("Vous n'avez pas le droit d'utiliser cette fonctionnalité !"));
}

}  // namespace rotation_stock_test
