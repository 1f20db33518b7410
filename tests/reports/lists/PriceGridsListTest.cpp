// The price grids list: each grid's article prices, plain or grouped by
// their article's family in byte order, then its family prices; the
// criteria, the selection, a stopped run and what the program's model
// prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <string>
#include <vector>

#include "dict/GrilleTarifs.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/ListReport.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace price_grids_list_test {

using Strings = std::vector<std::string>;

class GridsProvider : public SPrintList {
 public:
  GridsProvider() : SPrintList(PriceGridsList()) {}
};

class PriceGridsLists : public report_bench::DialogTest {
 protected:
  long Grid(const char* code, const char* label) {
    return m_dossier.Add("GrilleTarifs", {{"CodeGrille", code}, {"Libelle", label}});
  }
  void Price(const char* grid, int kind, const char* code, double price) {
    m_dossier.Add("GTArtFam", {{"CodeGrille", grid}, {"TypeLigne", kind}, {"Code", code}, {"PrixHT", price}});
  }
  // The stream of `p`'s run: each section with what it shows ("0 G1",
  // "2 B", "3 A1").
  static Strings Stream(SPrintList* p, int expected = 0, bool stop = false) {
    report_bench::Run run(p->Desc().modelFamily, {{0, {"GrilleTarifs.CodeGrille"}},
                                                  {1, {}},
                                                  {2, {"Famille.Code"}},
                                                  {3, {"GTArtFam.Code"}, stop},
                                                  {4, {}},
                                                  {5, {}},
                                                  {6, {"GTArtFam.Code"}},
                                                  {7, {}}});
    EXPECT_EQ(run.Play(p, PriceGridsList().callback), expected);
    Strings stream;
    for (const report_bench::Played& played : run.Stream()) {
      std::string text = std::to_string(played.section);
      for (const auto& [field, value] : played.values) text += " " + value;
      stream.push_back(text);
    }
    return stream;
  }
  static void ByFamily(SPrintList& p, bool on) { p.Criteria()[PriceGridsByFamilyOffset()] = on ? 1 : 0; }
  void Grids() {
    m_dossier.Family("B", "Majuscule");
    m_dossier.Family("b", "Minuscule");
    m_dossier.Article("A1", {{"CodeFam", "b"}});
    m_dossier.Article("A2", {{"CodeFam", "B"}});
    m_dossier.Article("A3");
    Grid("G1", "Grille un");
    Price("G1", 0, "A1", 10);
    Price("G1", 0, "A2", 20);
    Price("G1", 0, "A3", 30);
    Price("G1", 0, "A9", 90);  // its article is gone
    Price("G1", 1, "B", 5);
    Grid("G2", "grille deux");
    Price("G2", 1, "b", 6);
    Grid("G3", "Grille trois");
    Price("G3", 0, "A2", 21);
  }
};

TEST_F(PriceGridsLists, GroupedByFamilyTheGroupsComeInByteOrderAndAMissingArticleIsLeftOut) {
  Grids();
  const ListReportDesc& grids = PriceGridsList();
  EXPECT_EQ(FindListCommand(20290), &grids);
  EXPECT_EQ(FindListReport(dict::GrilleTarifs::kTableId), &grids);
  EXPECT_EQ(grids.CriteriaSize(), 81);
  auto* p = new SPrintList(grids);
  ByFamily(*p, true);
  p->Table().SetFilter(p, 0);
  EXPECT_EQ(Stream(p), (Strings{"0 G1", "1", "2 ", "3 A3", "2 B", "3 A2", "2 b", "3 A1", "4", "5", "6 B", "7",
                                // A grid with family prices only: no
                                // article section.
                                "0 G2", "5", "6 b", "7",
                                // No family price: no section 5.
                                "0 G3", "1", "2 B", "3 A2", "4"}));
  // Without grouping: the prices in key order, the missing article's too;
  // never a section 2.
  auto* plain = new SPrintList(grids);
  plain->Table().SetFilter(plain, 0);
  EXPECT_EQ(Stream(plain), (Strings{"0 G1", "1", "3 A1", "3 A2", "3 A3", "3 A9", "4", "5", "6 B", "7", "0 G2", "5",
                                    "6 b", "7", "0 G3", "1", "3 A2", "4"}));
}

TEST_F(PriceGridsLists, CriteriaSelectionAndAStoppedRun) {
  Grids();
  const ListReportDesc& grids = PriceGridsList();
  struct Case {
    const char *codeFrom, *codeTo, *labelFrom, *labelTo;
    Strings grids;
  };
  // Codes byte by byte ("g2" after every capital), labels without case.
  const Case cases[] = {{"G2", "", "", "", {"0 G2", "0 G3"}},
                        {"", "G1", "", "", {"0 G1"}},
                        {"g2", "", "", "", {}},
                        {"", "", "GRILLE DEUX", "grille DEUX", {"0 G2"}},
                        {"", "", "grille t", "", {"0 G1", "0 G3"}}};
  for (const Case& c : cases) {
    auto* p = new SPrintList(grids);
    p->SetBound(grids.CodeFrom(), grids.codeWidth, c.codeFrom);
    p->SetBound(grids.CodeTo(), grids.codeWidth, c.codeTo);
    p->SetBound(grids.NameFrom(), grids.nameWidth, c.labelFrom);
    p->SetBound(grids.NameTo(), grids.nameWidth, c.labelTo);
    p->Table().SetFilter(p, 0);
    Strings heads;
    for (const std::string& played : Stream(p))
      if (played[0] == '0') heads.push_back(played);
    EXPECT_EQ(heads, c.grids) << c.codeFrom << " " << c.codeTo << " " << c.labelFrom << " " << c.labelTo;
  }
  // A selection in its order, a deleted grid skipped.
  const long g4 = Grid("G4", "Grille quatre");
  const long g5 = Grid("G5", "Grille cinq");
  EDataTable table(dict::GrilleTarifs::kTableId, nullptr);
  ASSERT_TRUE(table.DeleteOne(g4));
  auto* selected = new SPrintList(grids);
  selected->Selection() = {static_cast<int32_t>(g5), static_cast<int32_t>(g4)};
  selected->m_printSelection = 1;
  EXPECT_EQ(Stream(selected), (Strings{"0 G5"}));
  // A run stopped at the first article price: nothing after it, the
  // report not ended.
  auto* stopped = new report_bench::Stopping<GridsProvider>(1);
  stopped->Table().SetFilter(stopped, 0);
  const Strings stream = Stream(stopped, 1, true);
  EXPECT_EQ(stream, (Strings{"0 G1", "1", "3 A1"}));
}

TEST_F(PriceGridsLists, TheDialogBindsItsBoxAndTheProgramModelPrintsTheGroups) {
  Grids();
  auto* p = new SPrintList(PriceGridsList());
  {
    CPrintListDlg dialog(p);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Impression Liste des Grilles de Tarifs"_qs);
    EXPECT_EQ(dialog.GetPageCount(), 2);
    auto* general = dynamic_cast<COptionFicheGrillesTarifs*>(dialog.GetGeneralPage());
    ASSERT_TRUE(general);
    EXPECT_FALSE(general->GetByFamilyBox()->isChecked());
    general->GetByFamilyBox()->setChecked(true);
    auto* page = dynamic_cast<COptionPrintGrillesTarifs*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    dialog.ActivatePage(page);
    page->GetTo(0)->SetData(Grid("G0", "Grille zero"));
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(p->CriteriaData()[PriceGridsByFamilyOffset()], 1);
  EXPECT_EQ(p->Bound(PriceGridsList().CodeTo(), 7), Chaine("G0"));
  auto* printed = new SPrintList(PriceGridsList());
  ByFamily(*printed, true);
  printed->SetBound(PriceGridsList().CodeTo(), 7, "G1");
  printed->Table().SetFilter(printed, 0);
  if (!PrepareTempOutput(*printed, ID_REPORT_PDF, PriceGridsList().title, false, true)) FAIL();
  const QString pdf = ToQString(printed->GetPrefOutputPathName());
  const QString text = report_bench::PlayProgramModel(printed, PriceGridsList().callback, pdf);
  QFile::remove(pdf);
  EXPECT_TRUE(text.contains(u"Liste des Grilles de Tarifs"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Famille B Majuscule"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Famille b Minuscule"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Prix par famille"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"20,00"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"A9"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"G2"_qs)) << text.toStdString();
}

}  // namespace price_grids_list_test
