// The print of the articles short of stock: the quantity needed (the
// quantity to produce when none), the reorder figures for it, the depot
// shown, the work table left as it was, a refused section, the dialog's
// caption and what the program's model prints.
#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/documents/CTQtemp.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/PrintComposants.h"
#include "tests/reports/ReportBench.h"

namespace shortage_print_test {

using Strings = std::vector<std::string>;

class ShortagePrint : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    report_bench::DialogTest::SetUp();
    m_dossier.App().SetCurrentDepot("1");
  }
  // A stocked article: its stock, reorder threshold, target and multiple.
  void Stocked(const char* code, double stock, float threshold, float target, float multiple) {
    m_dossier.Article(code, {{"QteEntrees", stock}, {"SeuilReappro", threshold}, {"StockMini", target},
                             {"MultipleReappro", multiple}});
  }
  // The rows of the table, in key order: code, quantity to produce,
  // quantity needed, depot.
  static Strings Rows(CTQtemp& table) {
    Strings rows;
    table.SetKeyRange(0, nullptr, 0, nullptr, 0);
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      rows.push_back(std::string(reinterpret_cast<const char*>(r + CTQtemp::kCode)) + " " +
                     std::to_string(RecordGet<double>(r, CTQtemp::kMontant1)) + " " +
                     std::to_string(RecordGet<double>(r, CTQtemp::kMontant2)) + " " +
                     reinterpret_cast<const char*>(r + CTQtemp::kTexte3));
    }
    return rows;
  }
  static report_bench::Run Sections() {
    return report_bench::Run("Assemblage", {{0, {"Article.CodeArt", "TQtemp.QteSecond", "Article.QteACommander",
                                                  "Article.StockDepot", "Depot.Code"}}});
  }
};

TEST_F(ShortagePrint, TheQuantityNeededOrToProduceGivesTheReorderFiguresAndTheTableStaysAsItWas) {
  // 3 a unit for 4 assemblies, 10 in stock: 12 needed, projected -2,
  // ordered up to 20 by fives: 25.
  Stocked("SHA", 10, 5, 20, 5);
  // 0 a unit, 2 in stock, 5 to assemble: the 5 are the quantity; -3 to
  // 4 without a multiple: 7.
  Stocked("SHB", 2, 1, 4, 0);
  CTQtemp shortages;
  shortages.Cumulate(0, "SHA", 4, 12, nullptr, nullptr, "1");
  shortages.Cumulate(0, "SHB", 5, 0, nullptr, nullptr, "1");
  // An article deleted since the check is left out.
  shortages.Cumulate(0, "SHGONE", 1, 1, nullptr, nullptr, "1");
  const Strings before = Rows(shortages);
  auto run = Sections();
  EXPECT_EQ(run.Play(new SPrintComposant(shortages, false), &PrintComposantsCallback), 0);
  const auto played = run.Of(0);
  ASSERT_EQ(played.size(), 2u) << run.Text();
  EXPECT_EQ(played[0]["Article.CodeArt"], "SHA");
  EXPECT_DOUBLE_EQ(played[0].Number("TQtemp.QteSecond"), 12);
  EXPECT_DOUBLE_EQ(played[0].Number("Article.QteACommander"), 25);
  EXPECT_DOUBLE_EQ(played[0].Number("Article.StockDepot"), 10);
  EXPECT_EQ(played[1]["Article.CodeArt"], "SHB");
  EXPECT_DOUBLE_EQ(played[1].Number("TQtemp.QteSecond"), 5);
  EXPECT_DOUBLE_EQ(played[1].Number("Article.QteACommander"), 7);
  EXPECT_EQ(played[0]["Depot.Code"], "1");
  EXPECT_EQ(Rows(shortages), before);
}

TEST_F(ShortagePrint, TheDepotShownIsTheFirstRowsWithSeveralDepotsElseTheCurrentOne) {
  Stocked("SHC", 1, 0, 0, 0);
  CTQtemp shortages;
  shortages.Cumulate(0, "SHC", 2, 2, nullptr, nullptr, "2");
  {
    // A single depot: the current one, whatever the row says.
    auto run = Sections();
    EXPECT_EQ(run.Play(new SPrintComposant(shortages, false), &PrintComposantsCallback), 0);
    ASSERT_EQ(run.Of(0).size(), 1u);
    EXPECT_EQ(run.Of(0)[0]["Depot.Code"], "1");
  }
  m_dossier.AddDepot("2", "Annexe");
  auto run = Sections();
  EXPECT_EQ(run.Play(new SPrintComposant(shortages, false), &PrintComposantsCallback), 0);
  ASSERT_EQ(run.Of(0).size(), 1u);
  EXPECT_EQ(run.Of(0)[0]["Depot.Code"], "2");
  // The stock of that depot, none there.
  EXPECT_DOUBLE_EQ(run.Of(0)[0].Number("Article.StockDepot"), 0);
}

// Cancelled as a user does once the stopping section has played `plays`
// times (the bench's Stopping, for a provider made on its table).
class ShortageStopping : public SPrintComposant {
 public:
  ShortageStopping(CTQtemp& shortages, int plays) : SPrintComposant(shortages, false), m_plays(plays) {}
  const void* FindRubricToReport(const Chaine& name) override {
    if (name == "Arret" && --m_plays == 0 && GetEngineParams()->run) GetEngineParams()->run->Cancel();
    return SPrintComposant::FindRubricToReport(name);
  }

 private:
  int m_plays;
};

TEST_F(ShortagePrint, AStoppedRunEndsNothingAndLeavesTheTable) {
  Stocked("SHE", 0, 0, 0, 0);
  Stocked("SHF", 0, 0, 0, 0);
  CTQtemp shortages;
  shortages.Cumulate(0, "SHE", 1, 1, nullptr, nullptr, "1");
  shortages.Cumulate(0, "SHF", 1, 1, nullptr, nullptr, "1");
  const Strings before = Rows(shortages);
  report_bench::Run run("Assemblage", {{0, {"Article.CodeArt"}, true}});
  EXPECT_EQ(run.Play(new ShortageStopping(shortages, 1), &PrintComposantsCallback), 1);
  EXPECT_LE(run.Of(0).size(), 1u) << run.Text();
  EXPECT_FALSE(run.Produced());
  EXPECT_EQ(Rows(shortages), before);
}

TEST_F(ShortagePrint, AnEmptyTableEndsTheReportWithoutASection) {
  CTQtemp shortages;
  auto run = Sections();
  EXPECT_EQ(run.Play(new SPrintComposant(shortages, true), &PrintComposantsCallback), 0);
  EXPECT_TRUE(run.Of(0).empty());
  EXPECT_TRUE(run.Produced());
}

TEST_F(ShortagePrint, TheDialogIsCaptionedForTheOperationAndTheModelPrintsTheRows) {
  Stocked("SHD", 1, 2, 6, 0);
  CTQtemp shortages;
  shortages.Cumulate(0, "SHD", 3, 6, nullptr, nullptr, "1");
  for (const bool dismantling : {false, true}) {
    SPrintComposant provider(shortages, dismantling);
    EXPECT_EQ(provider.GetModelFamily(), Chaine(dismantling ? "Desassemblage" : "Assemblage"));
    EXPECT_EQ(provider.GetDocumentTitle(), Chaine("Aperçu des articles stock indisponibles"));
    PrintComposants dialog(&provider);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), dismantling ? u"Impression des composés dont le stock est indisponible"_qs
                                                : u"Impression des composants dont le stock est indisponible"_qs);
  }
  // Cancelled: nothing printed.
  EXPECT_FALSE(RunPrintComposants(shortages, false, nullptr, [](PrintComposants&) { return 2; }));
  auto* provider = new SPrintComposant(shortages, false);
  ASSERT_TRUE(PrepareTempOutput(*provider, ID_REPORT_PDF, provider->GetDocumentTitle(), false, true));
  const QString pdf = ToQString(provider->GetPrefOutputPathName());
  const QString text = report_bench::PlayProgramModel(provider, &PrintComposantsCallback, pdf);
  QFile::remove(pdf);
  EXPECT_TRUE(text.contains(u"Impression des composants dont le stock est indisponible"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"SHD"_qs)) << text.toStdString();
  // 6 needed, 1 in stock: -5 up to 6, 11 to order.
  EXPECT_TRUE(text.contains(u"6,00 1,00 11,00"_qs)) << text.toStdString();
}

}  // namespace shortage_print_test
