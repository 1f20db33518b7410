// The countries list: its one page, the name range that "Du :" opens and
// "Au :" closes, the criteria left zero, the refused right and what the
// program's model prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "dict/Pays.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/ListReport.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace countries_list_test {

using Strings = std::vector<std::string>;

class CountriesLists : public report_bench::DialogTest {
 protected:
  long Country(int id, const char* name) { return m_dossier.Add("Pays", {{"IDPays", id}, {"Nom", name}}); }
  // The dialog opened on a fresh provider, `choose` done on its page, the
  // preview asked: the provider, ready to run.
  template <class Choose>
  SPrintList* Chosen(Choose choose) {
    auto* p = new SPrintList(CountriesList());
    CPrintListDlg dialog(p);
    Show(dialog);
    auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    EXPECT_TRUE(page);
    if (page) choose(*page);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    return p;
  }
  // The names starting with `prefix` that `p`'s run played in section 0.
  static Strings Played(SPrintList* p, const std::string& prefix) {
    report_bench::Run run(p->Desc().modelFamily, {{0, {"Pays.Nom"}}});
    EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
    Strings names;
    for (auto& played : run.Of(0))
      if (played["Pays.Nom"].rfind(prefix, 0) == 0) names.push_back(played["Pays.Nom"]);
    return names;
  }
};

TEST_F(CountriesLists, DuOpensTheNameRangeAndAuClosesItWhateverAuShowsAlone) {
  const long belgium = Country(901, "ZBelgique");
  Country(902, "ZAllemagne");
  const long spain = Country(903, "ZEspagne");
  Country(904, "ZDanemark");
  const ListReportDesc& countries = CountriesList();
  EXPECT_EQ(FindListCommand(20068), &countries);
  EXPECT_EQ(FindListReport(dict::Pays::kTableId), &countries);
  EXPECT_EQ(countries.CriteriaSize(), 42);
  EXPECT_EQ(countries.ReportTitle(), Chaine("Impression des pays"));
  struct Case {
    long from, to;  // -1: the combo emptied; 0: as it opened
    bool bounded;
    Strings names;
  };
  const Case cases[] = {
      // "Du :" empty: every country in name order, whatever "Au :" shows.
      {-1, belgium, false, {"ZAllemagne", "ZBelgique", "ZDanemark", "ZEspagne"}},
      {-1, 0, false, {"ZAllemagne", "ZBelgique", "ZDanemark", "ZEspagne"}},
      // Both set: inclusive on both ends.
      {belgium, spain, true, {"ZBelgique", "ZDanemark", "ZEspagne"}},
      // "Au :" emptied: from "Du :" on.
      {spain, -1, true, {"ZEspagne"}},
  };
  for (const Case& c : cases) {
    SPrintList* p = Chosen([&](COptionRanges& page) {
      if (c.from) page.GetFrom(0)->SetData(c.from);
      if (c.to) page.GetTo(0)->SetData(c.to);
    });
    EXPECT_EQ(p->KeyRange().key, dict::Pays::Key1.number);
    EXPECT_EQ(p->m_bounded != 0, c.bounded) << c.from << ".." << c.to;
    EXPECT_EQ(std::vector<uint8_t>(p->Criteria()), std::vector<uint8_t>(42, 0));
    EXPECT_EQ(Played(p, "Z"), c.names) << c.from << ".." << c.to;
  }
}

TEST_F(CountriesLists, TheOnePageHoldsTheSelectionTheModelAndTheNamesAndPrintsTheSelection) {
  Country(911, "YFrance");
  const long italy = Country(912, "YItalie");
  const long portugal = Country(913, "YPortugal");
  auto* p = new SPrintList(CountriesList());
  p->Selection() = {static_cast<int32_t>(portugal), static_cast<int32_t>(italy)};
  {
    CPrintListDlg dialog(p);
    Show(dialog);
    EXPECT_EQ(dialog.GetPageCount(), 1);
    EXPECT_EQ(dialog.GetGeneralPage(), nullptr);
    EXPECT_FALSE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
    auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->GetSelectionBox());
    EXPECT_EQ(page->GetRangeCount(), 1);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(p->m_printSelection, 1);
  EXPECT_EQ(Played(p, "Y"), (Strings{"YPortugal", "YItalie"}));
}

TEST_F(CountriesLists, AUserWithoutTheRightGetsTheMessageAndNoDialog) {
  EWistral::SetCurrentUser("vendeur", {});
  const int before = static_cast<int>(m_dossier.Messages().Messages().size());
  RunListReport(CountriesList(), nullptr, nullptr);
  EXPECT_EQ(static_cast<int>(m_dossier.Messages().Messages().size()), before + 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EWistral::ResetCurrentUser();
}

TEST_F(CountriesLists, TheProgramModelPrintsTheTitleAndTheCountriesOfTheRange) {
  m_dossier.Add("Pays", {{"IDPays", 921}, {"Nom", "XNorvège"}, {"CodeISO", "NO"}});
  const long sweden = m_dossier.Add("Pays", {{"IDPays", 922}, {"Nom", "XSuède"}, {"CodeISO", "SE"}});
  SPrintList* p = Chosen([&](COptionRanges& page) {
    page.GetFrom(0)->SetData(sweden);
    page.GetTo(0)->SetData(sweden);
  });
  if (!PrepareTempOutput(*p, ID_REPORT_PDF, CountriesList().title, false, true)) FAIL();
  const QString pdf = ToQString(p->GetPrefOutputPathName());
  const QString text = report_bench::PlayProgramModel(p, &ListReportCallback, pdf);
  QFile::remove(pdf);
  EXPECT_TRUE(text.contains(u"Liste des pays"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"SE XSuède"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"Norvège"_qs)) << text.toStdString();
}

}  // namespace countries_list_test
