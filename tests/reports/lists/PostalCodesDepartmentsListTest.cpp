// The postal codes and departments lists: the company's country when the
// departments page is never shown, the country range then the chosen
// key's own, the department looked up in the filter, the departments'
// country header, the key kept per report and what the program's models
// print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Depart.h"
#include "dict/Villes.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionCodesPostaux.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/ListReport.h"
#include "tests/fixtures/QtWindows.h"
#include "business/catalogue/RecordBytes.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace postal_codes_departments_list_test {

using Strings = std::vector<std::string>;

class FixedKeyLists : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    report_bench::DialogTest::SetUp();
    auto* company = const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord());
    ASSERT_NE(company, nullptr);
    m_countryBefore = RecordGet<int16_t>(company, CSociete::kPaysSociete);
    RecordPut<int16_t>(company, CSociete::kPaysSociete, 3);
  }
  void TearDown() override {
    RecordPut<int16_t>(const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord()), CSociete::kPaysSociete,
                       m_countryBefore);
    report_bench::DialogTest::TearDown();
  }
  int16_t m_countryBefore = 0;
  void Country(int id, const char* name) { m_dossier.Add("Pays", {{"IDPays", id}, {"Nom", name}}); }
  void City(int country, const char* code, const char* city, const char* depart) {
    m_dossier.Add("Villes", {{"Pays", country}, {"CodePostal", code}, {"NomVille", city}, {"CodeDepartement", depart}});
  }
  void Depart(int country, const char* code, const char* name) {
    m_dossier.Add("Depart", {{"IDPays", country}, {"CodeDepartement", code}, {"NomDepartement", name}});
  }
  // The cities (or department codes) that `p`'s run played in section 0,
  // and the whole stream's sections.
  static Strings Played(SPrintList* p, const char* field, std::vector<int>* sections = nullptr) {
    report_bench::Run run(p->Desc().modelFamily, {{0, {field}}, {1, {}}});
    EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
    Strings values;
    for (auto& played : run.Of(0)) values.push_back(played[field]);
    if (sections) *sections = run.Sections();
    return values;
  }
  static void PutCountries(SPrintList& p, int at, int16_t from, int16_t to) {
    std::memcpy(p.Criteria().data() + at, &from, 2);
    std::memcpy(p.Criteria().data() + at + 2, &to, 2);
  }
  void Cities() {
    City(3, "75001", "Paris", "75");
    City(3, "13001", "Marseille", "13");
    City(3, "69001", "Lyon", "69");
    City(3, "97100", "Basse-Terre", "971");
    City(5, "1000", "Bruxelles", "BR");
    Depart(3, "75", "Paris");
    Depart(3, "13", "Bouches-du-Rhone");
    Depart(3, "69", "Rhone");
  }
};

// Criteria as the dialog leaves them, then the range and the filter.
TEST_F(FixedKeyLists, PostalCodesKeepToTheCountriesThenTheChosenKeysRangeAndTheFilter) {
  Cities();
  const ListReportDesc& codes = PostalCodesList();
  EXPECT_EQ(FindListCommand(20066), &codes);
  EXPECT_EQ(FindListReport(dict::Villes::kTableId), &codes);
  EXPECT_EQ(codes.CriteriaSize(), 164);
  EXPECT_EQ(codes.ReportTitle(), Chaine("Codes Postaux"));
  struct Case {
    const char* what;
    int key;
    int16_t countryFrom, countryTo;
    const char *codeFrom, *codeTo, *cityFrom, *cityTo, *departNameTo;
    Strings cities;
  };
  const Case cases[] = {
      {"key 0, the company's country", 0, 3, 3, "", "", "", "", "", {"Marseille", "Lyon", "Paris", "Basse-Terre"}},
      {"key 1, the company's country", 1, 3, 3, "", "", "", "", "", {"Basse-Terre", "Lyon", "Marseille", "Paris"}},
      {"key 2, the company's country", 2, 3, 3, "", "", "", "", "", {"Marseille", "Lyon", "Paris", "Basse-Terre"}},
      {"two countries", 0, 3, 5, "", "", "", "", "", {"Marseille", "Lyon", "Paris", "Basse-Terre", "Bruxelles"}},
      {"codes on key 0", 0, 3, 3, "13001", "69001", "", "", "", {"Marseille", "Lyon"}},
      // "A :" emptied: no city segment, "De :" by the filter.
      {"cities from Lyon", 1, 3, 3, "", "", "Lyon", "", "", {"Lyon", "Marseille", "Paris"}},
      // The missing department (971) keeps its city; Rhone is above.
      {"department names up to Paris", 0, 3, 3, "", "", "", "", "Paris", {"Marseille", "Paris", "Basse-Terre"}},
  };
  for (const Case& c : cases) {
    auto* p = new SPrintList(codes);
    p->SetBound(0, 10, c.codeFrom);
    p->SetBound(10, 10, c.codeTo);
    p->SetBound(20, 33, c.cityFrom);
    p->SetBound(53, 33, c.cityTo);
    PutCountries(*p, 86, c.countryFrom, c.countryTo);
    p->SetBound(131, 33, c.departNameTo);
    p->KeyRange().key = c.key;
    COptionCodesPostaux page;
    codes.keyRange(*p, page);
    p->Table().SetFilter(p, 0);
    EXPECT_EQ(p->m_bounded, 1) << c.what;
    EXPECT_EQ(Played(p, "Villes.NomVille"), c.cities) << c.what;
  }
}

TEST_F(FixedKeyLists, PostalCodesWithTheDepartmentsPageNeverShownListTheCompanysCountry) {
  Cities();
  for (int key : {0, 1, 2}) {
    auto* p = new SPrintList(PostalCodesList());
    {
      CPrintListDlg dialog(p);
      Show(dialog);
      EXPECT_EQ(dialog.windowTitle(), u"Impression des codes postaux"_qs);
      EXPECT_EQ(dialog.GetPageCount(), 3);
      EXPECT_FALSE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
      auto* keys =
          dialog.GetGeneralPage()->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CPrintDefaultPage::IDC_SORT));
      ASSERT_TRUE(keys);
      ASSERT_EQ(keys->count(), 3);
      keys->setCurrentIndex(key);
      // The codes page shown, "A :" emptied and "De :" on Lyon.
      auto* codes = dynamic_cast<COptionCodesPostaux*>(dialog.GetCriteriaPage());
      ASSERT_TRUE(codes);
      dialog.ActivatePage(codes);
      if (key == 1) {
        if (EDataTable* cities = codes->GetCityTo()->GetData()) cities->InitBuffer();
      }
      dialog.OnCommand(ID_REPORT_PREVIEW);
    }
    int16_t from = 0, to = 0;
    std::memcpy(&from, p->CriteriaData() + 86, 2);
    std::memcpy(&to, p->CriteriaData() + 88, 2);
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 3);
    EXPECT_EQ(p->KeyRange().key, key);
    // "A :" opens on the company's country's last city; the codes empty.
    EXPECT_EQ(p->Bound(53, 33), key == 1 ? Chaine() : Chaine("Paris")) << key;
    EXPECT_EQ(p->Bound(10, 10), Chaine()) << key;
    const Strings cities = Played(p, "Villes.NomVille");
    EXPECT_EQ(cities.size(), 4u) << key;
    EXPECT_EQ(std::count(cities.begin(), cities.end(), "Bruxelles"), 0) << key;
  }
}

TEST_F(FixedKeyLists, DepartmentsPlayTheirCountrysHeaderAtEachChangeOfCountry) {
  Country(3, "France");
  Country(5, "Belgique");
  Country(9, "Allemagne");
  Depart(3, "13", "Bouches-du-Rhone");
  Depart(3, "69", "Rhone");
  Depart(5, "BR", "Bruxelles");
  Depart(9, "BY", "Baviere");
  const ListReportDesc& departs = DepartmentsList();
  EXPECT_EQ(FindListCommand(20067), &departs);
  EXPECT_EQ(FindListReport(dict::Depart::kTableId), &departs);
  EXPECT_EQ(departs.CriteriaSize(), 78);
  // Countries 3 to 5: 1, 0, 0, 1, 0.
  {
    auto* p = new SPrintList(departs);
    PutCountries(*p, 74, 3, 5);
    COptionDepartements page;
    departs.keyRange(*p, page);
    p->Table().SetFilter(p, 0);
    std::vector<int> sections;
    EXPECT_EQ(Played(p, "Depart.CodeDepartement", &sections), (Strings{"13", "69", "BR"}));
    EXPECT_EQ(sections, (std::vector<int>{1, 0, 0, 1, 0}));
  }
  // Names without case by the filter on key 1; codes byte by byte by the
  // range on key 0.
  struct Case {
    int key;
    const char *codeFrom, *codeTo, *nameFrom, *nameTo;
    Strings codes;
  };
  const Case cases[] = {{0, "13", "69", "", "", {"13", "69"}},
                        {0, "2", "", "", "", {"69", "BR", "BY"}},
                        {1, "", "", "bruxelles", "RHONE", {"69", "BR"}}};
  for (const Case& c : cases) {
    auto* p = new SPrintList(departs);
    p->SetBound(0, 4, c.codeFrom);
    p->SetBound(4, 4, c.codeTo);
    p->SetBound(8, 33, c.nameFrom);
    p->SetBound(41, 33, c.nameTo);
    PutCountries(*p, 74, 0, 9);
    p->KeyRange().key = c.key;
    COptionDepartements page;
    departs.keyRange(*p, page);
    p->Table().SetFilter(p, 0);
    EXPECT_EQ(Played(p, "Depart.CodeDepartement"), c.codes) << c.key << " " << c.codeFrom << " " << c.nameFrom;
  }
}

// The page left as it opened: countries from id 0 to the last country by
// name ("France", id 3), so Germany (9) is left out; the codes and names
// from the company's country's first to its last.
TEST_F(FixedKeyLists, DepartmentsWithThePageLeftAsItOpenedRunFromCountryZeroToTheLastByName) {
  Country(3, "France");
  Country(2, "Belgique");
  Country(9, "Allemagne");
  Depart(2, "20", "Corse");
  Depart(3, "13", "Bouches-du-Rhone");
  Depart(3, "69", "Rhone");
  Depart(9, "30", "Gard");
  auto* p = new SPrintList(DepartmentsList());
  {
    CPrintListDlg dialog(p);
    Show(dialog);
    EXPECT_EQ(dialog.GetPageCount(), 2);
    dialog.ActivatePage(dialog.GetCriteriaPage());
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  int16_t from = -1, to = -1;
  std::memcpy(&from, p->CriteriaData() + 74, 2);
  std::memcpy(&to, p->CriteriaData() + 76, 2);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 3);
  EXPECT_EQ(p->Bound(0, 4), Chaine("13"));
  EXPECT_EQ(p->Bound(4, 4), Chaine("69"));
  std::vector<int> sections;
  EXPECT_EQ(Played(p, "Depart.CodeDepartement", &sections), (Strings{"20", "13", "69"}));
  EXPECT_EQ(sections, (std::vector<int>{1, 0, 1, 0, 0}));
}

// Each list keeps its key under its own report name: the departments'
// key chosen, then the postal codes', both come back as chosen.
TEST_F(FixedKeyLists, EachListsChosenKeyComesBackAsChosen) {
  auto choose = [&](const ListReportDesc& desc, int index) {
    auto* p = new SPrintList(desc);
    CPrintListDlg dialog(p);
    Show(dialog);
    auto* keys = dialog.GetGeneralPage()->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CPrintDefaultPage::IDC_SORT));
    EXPECT_TRUE(keys);
    const int shown = keys ? keys->currentIndex() : -1;
    if (keys && index >= 0) keys->setCurrentIndex(index);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(p->KeyRange().key, index >= 0 ? index : shown);
    return shown;
  };
  choose(DepartmentsList(), 1);
  choose(PostalCodesList(), 2);
  EXPECT_EQ(choose(DepartmentsList(), -1), 1);
  EXPECT_EQ(choose(PostalCodesList(), -1), 2);
}

TEST_F(FixedKeyLists, WithoutTheRightNoDialogAndTheProgramModelsPrintTheRecords) {
  Cities();
  EWistral::SetCurrentUser("vendeur", {});
  for (const ListReportDesc* desc : {&PostalCodesList(), &DepartmentsList()}) {
    const int before = static_cast<int>(m_dossier.Messages().Messages().size());
    RunListReport(*desc, nullptr, nullptr);
    EXPECT_EQ(static_cast<int>(m_dossier.Messages().Messages().size()), before + 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EWistral::ResetCurrentUser();
  struct Case {
    const ListReportDesc* desc;
    const char16_t *title, *in, *out;
  };
  const Case cases[] = {{&PostalCodesList(), u"Impression des codes postaux", u"69001 Lyon", u"Bruxelles"},
                        {&DepartmentsList(), u"Liste des départements", u"69 Rhone", u"BR"}};
  for (const Case& c : cases) {
    auto* p = new SPrintList(*c.desc);
    PutCountries(*p, c.desc == &PostalCodesList() ? 86 : 74, 3, 3);
    COptionDepartements page;
    c.desc->keyRange(*p, page);
    p->Table().SetFilter(p, 0);
    if (!PrepareTempOutput(*p, ID_REPORT_PDF, c.desc->title, false, true)) FAIL();
    const QString pdf = ToQString(p->GetPrefOutputPathName());
    const QString text = report_bench::PlayProgramModel(p, &ListReportCallback, pdf);
    QFile::remove(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf16(c.title))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf16(c.in))) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf16(c.out))) << text.toStdString();
  }
}

}  // namespace postal_codes_departments_list_test
