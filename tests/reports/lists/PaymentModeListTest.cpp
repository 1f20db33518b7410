#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <string>
#include <vector>

#include "business/documents/CModeRegl.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/lists/ListReport.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace {

using report_bench::Dossier;
using Strings = std::vector<std::string>;

class PaymentModeList : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQt(); }
  static SPrintList* Provider(const ListReportSpec& spec, const char* codeFrom = "", const char* codeTo = "",
                              const char* nameFrom = "", const char* nameTo = "") {
    auto* p = new SPrintList(spec);
    p->SetBound(spec.CodeFrom(), spec.codeWidth, codeFrom);
    p->SetBound(spec.CodeTo(), spec.codeWidth, codeTo);
    p->SetBound(spec.NameFrom(), spec.nameWidth, nameFrom);
    p->SetBound(spec.NameTo(), spec.nameWidth, nameTo);
    return p;
  }
  static Strings Codes(SPrintList* p, const EIxIndex* sort, const char* field) {
    if (sort) p->KeyRange().key = sort->KeyNumber();
    ListKeyRange(*p, sort);
    p->Table().SetFilter(p, 0);
    report_bench::Run run(p->Spec().modelFamily, {{0, {field}}});
    EXPECT_EQ(run.Play(p, &ListReportCallback, sort), 0);
    Strings codes;
    for (const auto& played : run.Of(0)) codes.push_back(played[field]);
    return codes;
  }
  long Mode(const char* code, const char* label, int kind) {
    return d.Add("ModeRegl", {{"Code", code}, {"Libelle", label}, {"Nature", kind}});
  }

  Dossier d;
};

TEST_F(PaymentModeList, TheKindKeepsItsModesOnlyAndOneHundredEveryKind) {
  // The dossier's own modes lie before "X".
  Mode("XCH", "Chèque", CModeRegl::natCheque);
  Mode("XCH2", "Chèque 30 jours", CModeRegl::natCheque);
  Mode("XCB", "Carte bancaire", CModeRegl::natCarte);
  Mode("XES", "Espèces", CModeRegl::natEspeces);
  const ListReportSpec& modes = PaymentModesList();
  EXPECT_EQ(modes.CriteriaSize(), 81);
  // Never shown, the page leaves every kind.
  SPrintList* all = Provider(modes, "X");
  EXPECT_EQ(all->State(), COptionModeRegl::kAllTypes);
  EXPECT_EQ(Codes(all, nullptr, "ModeRegl.Code"), (Strings{"XCB", "XCH", "XCH2", "XES"}));
  SPrintList* cheques = Provider(modes, "X");
  cheques->SetState(CModeRegl::natCheque);
  EXPECT_EQ(Codes(cheques, nullptr, "ModeRegl.Code"), (Strings{"XCH", "XCH2"}));
  // The kind and the code bounds both apply.
  SPrintList* oneCheque = Provider(modes, "XCH2", "");
  oneCheque->SetState(CModeRegl::natCheque);
  EXPECT_EQ(Codes(oneCheque, nullptr, "ModeRegl.Code"), (Strings{"XCH2"}));
  // A kind no mode has: nothing.
  SPrintList* none = Provider(modes, "X");
  none->SetState(CModeRegl::natVirement);
  EXPECT_TRUE(Codes(none, nullptr, "ModeRegl.Code").empty());
}

TEST_F(PaymentModeList, ModeLabelsCompareWithoutCaseAndLocationLabelsByBytes) {
  Mode("XA", "xcheque", CModeRegl::natCheque);
  Mode("XB", "XCHEQUE", CModeRegl::natCheque);
  Mode("XC", "xVirement", CModeRegl::natVirement);
  EXPECT_EQ(Codes(Provider(PaymentModesList(), "", "", "xCheque", "xcheque"), nullptr, "ModeRegl.Code"),
            (Strings{"XA", "XB"}));
  d.Add("Localisation", {{"Code", "R1"}, {"Libelle", "rayon"}});
  d.Add("Localisation", {{"Code", "R2"}, {"Libelle", "RAYON"}});
  d.Add("Localisation", {{"Code", "R3"}, {"Libelle", "Stock"}});
  const ListReportSpec& locations = LocationsList();
  EXPECT_EQ(locations.CriteriaSize(), 80);
  // "RAYON" < "Stock" < "rayon" byte by byte.
  EXPECT_EQ(Codes(Provider(locations, "", "", "RAYON", "Stock"), nullptr, "Localisation.Code"),
            (Strings{"R2", "R3"}));
}

TEST_F(PaymentModeList, TheCodeSortTakesTheRangeAndTheDescendingOrderPrintsTheLastFirst) {
  for (const char* code : {"A", "B", "C", "D"}) d.Add("Localisation", {{"Code", code}, {"Libelle", code}});
  const ListReportSpec& locations = LocationsList();
  const EIxIndex byCode = d.Sort("Localisation", {"Code"});
  SPrintList* ranged = Provider(locations, "B", "C");
  EXPECT_EQ(Codes(ranged, &byCode, "Localisation.Code"), (Strings{"B", "C"}));
  EXPECT_EQ(ranged->m_bounded, 1);
  // Only a lower bound: no range, the filter applies it.
  SPrintList* from = Provider(locations, "C");
  EXPECT_EQ(Codes(from, &byCode, "Localisation.Code"), (Strings{"C", "D"}));
  EXPECT_EQ(from->m_bounded, 0);
  SPrintList* descending = Provider(locations);
  descending->m_ascending = 0;
  EXPECT_EQ(Codes(descending, &byCode, "Localisation.Code"), (Strings{"D", "C", "B", "A"}));
}

TEST_F(PaymentModeList, TheSelectionPrintsTheModesChosenAndTheProgramModelTheirLines) {
  const long cheque = Mode("XCH", "Chèque X", CModeRegl::natCheque);
  Mode("XCB", "Carte X", CModeRegl::natCarte);
  const long cash = Mode("XES", "Espèces X", CModeRegl::natEspeces);
  SPrintList* p = Provider(PaymentModesList());
  p->Selection() = {static_cast<int32_t>(cash), static_cast<int32_t>(cheque)};
  p->m_printSelection = 1;
  EXPECT_EQ(Codes(p, nullptr, "ModeRegl.Code"), (Strings{"XES", "XCH"}));
  SPrintList* printed = Provider(PaymentModesList(), "X");
  printed->SetState(CModeRegl::natCheque);
  printed->Table().SetFilter(printed, 0);
  const QString pdf = ToQString(GetFreshTempPdfPath("Liste des modes de règlements"));
  ASSERT_FALSE(pdf.isEmpty());
  ASSERT_TRUE(PrepareTempOutput(*printed, ID_REPORT_PDF, "Liste des modes de règlements", false, true));
  const QString out = ToQString(printed->GetPrefOutputPathName());
  const QString text = report_bench::PlayProgramModel(printed, &ListReportCallback, out);
  QFile::remove(out);
  EXPECT_TRUE(text.contains(u"Liste des modes de règlements"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"XCH Chèque X"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"Carte X"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"Espèces X"_qs)) << text.toStdString();
}

class PaymentModeDialog : public report_bench::DialogTest {};

TEST_F(PaymentModeDialog, TheKindChosenOnThePageAndItsBoundsReachTheCriteria) {
  std::vector<long> positions;
  for (const auto& [code, label, kind] :
       {std::tuple{"XCB", "Carte", int(CModeRegl::natCarte)}, std::tuple{"XCH", "Chèque", int(CModeRegl::natCheque)},
        std::tuple{"XCH2", "Chèque à 30 jours", int(CModeRegl::natCheque)},
        std::tuple{"XCH3", "Chèque à 60 jours", int(CModeRegl::natCheque)}})
    positions.push_back(m_dossier.Add("ModeRegl", {{"Code", code}, {"Libelle", label}, {"Nature", kind}}));
  const ListReportSpec& modes = PaymentModesList();
  auto* provider = new SPrintList(modes);
  {
    CPrintListDlg dialog(provider);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Impression Liste des modes de règlements"_qs);
    auto* page = dynamic_cast<COptionModeRegl*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    dialog.ActivatePage(page);
    QComboBox* kinds = page->GetTypeCombo();
    ASSERT_TRUE(kinds);
    EXPECT_EQ(kinds->itemText(0), u"Tous"_qs);
    const int cheque = kinds->findData(int(CModeRegl::natCheque));
    ASSERT_GT(cheque, 0);
    kinds->setCurrentIndex(cheque);
    page->GetCodeFrom()->SetData(positions[0]);
    page->GetCodeTo()->SetData(positions[2]);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(provider->State(), CModeRegl::natCheque);
  EXPECT_EQ(provider->Bound(modes.CodeFrom(), modes.codeWidth), Chaine("XCB"));
  EXPECT_EQ(provider->Bound(modes.CodeTo(), modes.codeWidth), Chaine("XCH2"));
  report_bench::Run run(modes.modelFamily, {{0, {"ModeRegl.Code"}}});
  EXPECT_EQ(run.Play(provider, &ListReportCallback), 0);
  EXPECT_EQ(run.Text(), "0 XCH | 0 XCH2");
}

}  // namespace
