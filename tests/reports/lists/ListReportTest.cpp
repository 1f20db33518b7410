#include <gtest/gtest.h>
#include <tuple>
#include "reports/framework/COptionFournisseur.h"
#include "business/documents/CModeRegl.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>

#include <QFile>
#include <QTemporaryDir>

#include <QComboBox>

#include "data/EFilters.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "business/company/CHistDev.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "reports/framework/COptionRanges.h"
#include "ui/controls/GEditCombo.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/company/CompanyDossier.h"
#include "reports/lists/ListReport.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace {

using report_bench::Dossier;
using Strings = std::vector<std::string>;

// A payment mode of `kind`.
long Mode(Dossier& d, const char* code, const char* label, int kind) {
  return d.Add("ModeRegl", {{"Code", code}, {"Libelle", label}, {"Nature", kind}});
}

class ListReportRuns : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQt(); }
  // A provider of `desc` with code and name bounds.
  static SPrintList* Provider(const ListReportDesc& desc, const char* codeFrom = "", const char* codeTo = "",
                              const char* nameFrom = "", const char* nameTo = "") {
    auto* p = new SPrintList(desc);
    p->SetBound(desc.CodeFrom(), desc.codeWidth, codeFrom);
    p->SetBound(desc.CodeTo(), desc.codeWidth, codeTo);
    p->SetBound(desc.NameFrom(), desc.nameWidth, nameFrom);
    p->SetBound(desc.NameTo(), desc.nameWidth, nameTo);
    return p;
  }
  // What the dialog's apply does after copying the criteria: the range of
  // the sort, the record filter.
  static void Apply(SPrintList& p, const EIxIndex* sort) {
    if (sort) p.KeyRange().key = sort->KeyNumber();
    ListKeyRange(p, sort);
    p.Table().SetFilter(&p, 0);
  }
  // The codes the list of `p` played in section 0, by `sort`.
  static Strings Codes(SPrintList* p, const EIxIndex* sort, const char* field = "Banque.Code") {
    Apply(*p, sort);
    report_bench::Run run(p->Desc().modelFamily, {{0, {field}}});
    EXPECT_EQ(run.Play(p, &ListReportCallback, sort), 0);
    Strings codes;
    for (const auto& played : run.Of(0)) codes.push_back(played[field]);
    return codes;
  }
  void Banks(std::initializer_list<std::pair<const char*, const char*>> banks) {
    for (const auto& [code, name] : banks) m_positions.push_back(d.Add("Banque", {{"Code", code}, {"NomBanque", name}}));
  }

  Dossier d;
  std::vector<long> m_positions;
};

TEST_F(ListReportRuns, BanksCodeBoundsSetTheRangeOnlyWithTheirUpperBound) {
  Banks({{"D", "Dupont"}, {"Cb", "Martin"}, {"C", "Durand"}});
  const ListReportDesc& banks = BanksList();
  const EIxIndex byCode = d.Sort("Banque", {"Code"});
  {
    SPrintList* p = Provider(banks, "C", "Cz");
    Apply(*p, &byCode);
    EXPECT_EQ(p->m_bounded, 1);
    EXPECT_EQ(Codes(p, &byCode), (Strings{"C", "Cb"}));
  }
  {
    // "Au :" emptied: no range, the filter still applies "Du :".
    SPrintList* p = Provider(banks, "Cb", "");
    Apply(*p, &byCode);
    EXPECT_EQ(p->m_bounded, 0);
    EXPECT_EQ(Codes(p, &byCode), (Strings{"Cb", "D"}));
  }
  {
    // A sort whose first field is neither code nor name: no range, every
    // bound by the filter.
    const EIxIndex byJournal = d.Sort("Banque", {"CodeJournal", "Code"});
    SPrintList* p = Provider(banks, "C", "Cz", "", "Durand");
    Apply(*p, &byJournal);
    EXPECT_EQ(p->m_bounded, 0);
    EXPECT_EQ(Codes(p, &byJournal), (Strings{"C"}));
  }
  {
    // A lower-case code sorts after every capital: byte order.
    SPrintList* p = Provider(banks, "", "CZ");
    EXPECT_EQ(Codes(p, &byCode), (Strings{"C"}));
  }
}

TEST_F(ListReportRuns, BankNamesCompareWithoutCaseAndAShorterNameIsLower) {
  Banks({{"A", "MARTIN"}, {"B", "Martinez"}, {"C", "martinot"}, {"D", "Mart"}, {"E", "Moreau"}});
  const EIxIndex byName = d.Sort("Banque", {"NomBanque"});
  SPrintList* p = Provider(BanksList(), "", "", "martin", "MARTINZ");
  Strings codes = Codes(p, &byName);
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (Strings{"A", "B", "C"}));
}

TEST_F(ListReportRuns, TheSelectionPlaysInItsOrderSkippingDeletedBanks) {
  Banks({{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}, {"E", "e"}});
  const std::vector<int32_t> selection{static_cast<int32_t>(m_positions[3]), static_cast<int32_t>(m_positions[0]),
                                       static_cast<int32_t>(m_positions[4]), static_cast<int32_t>(m_positions[1])};
  {
    SPrintList* p = Provider(BanksList());
    p->Selection() = selection;
    p->m_printSelection = 1;
    EXPECT_EQ(Codes(p, nullptr), (Strings{"D", "A", "E", "B"}));
  }
  {
    // The box unticked: the whole table, the selection unused.
    SPrintList* p = Provider(BanksList());
    p->Selection() = selection;
    EXPECT_EQ(Codes(p, nullptr), (Strings{"A", "B", "C", "D", "E"}));
  }
  {
    EDataTable table(static_cast<int>(BanksList().tableId), nullptr);
    ASSERT_TRUE(table.DeleteOne(m_positions[0]));
    SPrintList* p = Provider(BanksList());
    p->Selection() = selection;
    p->m_printSelection = 1;
    EXPECT_EQ(Codes(p, nullptr), (Strings{"D", "E", "B"}));
  }
}

TEST_F(ListReportRuns, AnEmptyTableEndsTheReportWithNoSection) {
  SPrintList* p = Provider(BanksList());
  Apply(*p, nullptr);
  report_bench::Run run(BanksList().modelFamily, {{0, {"Banque.Code"}}});
  EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
  EXPECT_TRUE(run.Sections().empty());
  EXPECT_TRUE(run.Produced());
}

TEST_F(ListReportRuns, DependentRecordsPlayTheirSectionsUnderEachRecord) {
  const ListReportDesc& discounts = *FindListReport(2104);
  d.Add("Remise", {{"CodeRemise", "R1"}, {"Texte5", "Remise un"}});
  d.Add("Remise", {{"CodeRemise", "R2"}, {"Texte5", "Sans ligne"}});
  d.Add("RemiseGrille", {{"CodeRemise", "R1"}, {"CodeGrille", "G1"}});
  d.Add("RemiseGrille", {{"CodeRemise", "R1"}, {"CodeGrille", "G2"}});
  d.Add("RemiseGrille", {{"CodeRemise", "R3"}, {"CodeGrille", "G3"}});
  {
    SPrintList* p = Provider(discounts);
    Apply(*p, nullptr);
    report_bench::Run run(discounts.modelFamily, {{0, {"Remise.CodeRemise"}}, {1, {"RemiseGrille.CodeGrille"}}, {2, {}}});
    EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 1, 2, 0, 2})) << run.Text();
  }
  const ListReportDesc& representatives = *FindListReport(2118);
  d.Add("Representant", {{"Code", "V1"}, {"Nom", "MARTIN"}, {"Etat", 0}});
  d.Add("Representant", {{"Code", "V2"}, {"Nom", "martin"}, {"Etat", 1}});
  d.Add("Formule", {{"CodeRepresentant", "V1"}, {"CodeArticle", "A"}});
  d.Add("Formule", {{"CodeRepresentant", "V1"}, {"CodeArticle", "B"}});
  {
    SPrintList* p = Provider(representatives, "V1", "V2");
    Apply(*p, nullptr);
    report_bench::Run run(representatives.modelFamily, {{0, {"Representant.Code"}}, {1, {}}, {2, {}}, {3, {}}});
    EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 2, 1, 2, 3, 0, 3})) << run.Text();
  }
}

TEST_F(ListReportRuns, PromotionItemsPlayArticlesThenFamiliesAndNoGenericArticles) {
  const ListReportDesc& promotions = *FindListReport(15023);
  d.Add("Promo", {{"CodePromo", "P1"}, {"Libelle", "Soldes"}});
  d.Add("Promo", {{"CodePromo", "P2"}, {"Libelle", "Ete"}});
  d.Add("PromItem", {{"CodePromo", "P1"}, {"TypeItem", 1}, {"CodeItem", "FRUITS"}});
  d.Add("PromItem", {{"CodePromo", "P1"}, {"TypeItem", 2}, {"CodeItem", "GEN1"}});
  d.Add("PromItem", {{"CodePromo", "P2"}, {"TypeItem", 0}, {"CodeItem", "A1"}});
  d.Add("PromItem", {{"CodePromo", "P2"}, {"TypeItem", 0}, {"CodeItem", "A2"}});
  SPrintList* p = Provider(promotions);
  Apply(*p, nullptr);
  report_bench::Run run(promotions.modelFamily, {{0, {"Promo.CodePromo"}}, {1, {}}, {2, {"PromItem.CodeItem"}}, {3, {}},
                                                 {4, {}}, {5, {"PromItem.CodeItem"}}, {6, {}}});
  EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
  EXPECT_EQ(run.Text(), "0 P1 | 4 | 5 FRUITS | 6 | 0 P2 | 1 | 2 A1 | 2 A2 | 3");
}

TEST_F(ListReportRuns, ACurrencyPlaysItsRatesAndOneWithoutRateItsRecordAlone) {
  const ListReportDesc& currencies = *FindListReport(7392);
  d.Currency("USD", "Dollar", 1.1);
  d.Add("Devises", {{"Code", "USE"}, {"Libelle", "Sans taux"}});
  // Two rates of the dollar, the last of a year and the first of the next.
  CHistDev rates;
  ASSERT_GE(rates.SetTaux("USD", EDate(2026, 12, 31), 1.1), 0);
  ASSERT_GE(rates.SetTaux("USD", EDate(2027, 1, 1), 1.2), 0);
  SPrintList* p = Provider(currencies, "USD", "USE");
  Apply(*p, nullptr);
  report_bench::Run run(currencies.modelFamily, {{0, {"Devises.Code"}}, {1, {}}, {2, {"HistDev.Taux"}}, {3, {}}});
  EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
  EXPECT_EQ(run.Text(), "0 USD | 1 | 2 1.1 | 2 1.2 | 3 | 0 USE");
}

TEST_F(ListReportRuns, RepresentativesCompareNamesByBytesAndFilterTheirState) {
  const ListReportDesc& representatives = *FindListReport(2118);
  d.Add("Representant", {{"Code", "V1"}, {"Nom", "MARTIN"}, {"Etat", 0}});
  d.Add("Representant", {{"Code", "V2"}, {"Nom", "martin"}, {"Etat", 0}});
  d.Add("Representant", {{"Code", "V3"}, {"Nom", "MOREAU"}, {"Etat", 1}});
  EXPECT_EQ(Codes(Provider(representatives, "V1", "V3", "M", "N"), nullptr, "Representant.Code"),
            (Strings{"V1", "V3"}));
  // The page never shown: every state.
  EXPECT_EQ(Codes(Provider(representatives, "V1", "V3"), nullptr, "Representant.Code"), (Strings{"V1", "V2", "V3"}));
  SPrintList* active = Provider(representatives, "V1", "V3");
  active->SetState(0);
  EXPECT_EQ(Codes(active, nullptr, "Representant.Code"), (Strings{"V1", "V2"}));
  SPrintList* inactive = Provider(representatives, "V1", "V3");
  inactive->SetState(1);
  EXPECT_EQ(Codes(inactive, nullptr, "Representant.Code"), (Strings{"V3"}));
}

TEST_F(ListReportRuns, PromotionLabelsCompareWithoutCase) {
  const ListReportDesc& promotions = *FindListReport(15023);
  d.Add("Promo", {{"CodePromo", "P1"}, {"Libelle", "soldes"}});
  d.Add("Promo", {{"CodePromo", "P2"}, {"Libelle", "SOLDES ETE"}});
  d.Add("Promo", {{"CodePromo", "P3"}, {"Libelle", "Noel"}});
  EXPECT_EQ(Codes(Provider(promotions, "", "", "SOLDES", "soldes z"), nullptr, "Promo.CodePromo"),
            (Strings{"P1", "P2"}));
}

TEST_F(ListReportRuns, ThePdfGoesToThePrivateFolderBesideAFilePlacedThere) {
  Banks({{"C", "Crédit du Nord"}, {"D", "Dupont"}});
  const QString first = ToQString(GetFreshTempPdfPath("Liste des banques"));
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(first.endsWith(u"/Liste des banques.pdf"_qs)) << first.toStdString();
  {
    QFile placed(first);
    ASSERT_TRUE(placed.open(QIODevice::WriteOnly));
    placed.write("placed");
  }
  SPrintList* p = Provider(BanksList());
  Apply(*p, nullptr);
  ASSERT_TRUE(PrepareTempOutput(*p, ID_REPORT_PDF, "Liste des banques", false, true));
  const QString pdf = ToQString(p->GetPrefOutputPathName());
  EXPECT_TRUE(pdf.endsWith(u"/Liste des banques (2).pdf"_qs)) << pdf.toStdString();
  const QString text = report_bench::PlayProgramModel(p, &ListReportCallback, pdf);
  EXPECT_TRUE(text.contains(u"Liste des banques"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"C Crédit du Nord D Dupont"_qs)) << text.toStdString();
  QFile placed(first);
  ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
  EXPECT_EQ(placed.readAll(), QByteArray("placed"));
  placed.close();
  QFile::remove(first);
  QFile::remove(pdf);
  // A cancelled dialog or an export the list does not offer: nothing set.
  SPrintList* refused = Provider(BanksList());
  EXPECT_FALSE(PrepareTempOutput(*refused, ID_REPORT_EXPORT, "Liste des banques", false, true));
  EXPECT_FALSE(PrepareTempOutput(*refused, 0, "Liste des banques", false, true));
  EXPECT_EQ(refused->m_outputCommand, 0);
  delete refused;
}

TEST_F(ListReportRuns, ListsAreFoundByTableAndCommandAndTheirCriteriaHaveTheirSizes) {
  struct Case {
    uint32_t table;
    int command;
    int size;
  };
  const Case cases[] = {{1161, 20056, 80}, {2104, 20060, 76}, {2118, 20064, 120}, {1362, 20521, 76},
                        {7392, 20112, 84}, {4761, 20057, 80}, {10059, 20105, 80}, {1379, 20021, 84},
                        {1522, 20059, 80}, {15023, 20192, 88}, {1878, 20062, 80}, {1902, 20058, 81},
                        {2132, 20061, 76}, {7933, 20063, 66}, {27017, 20747, 101}, {27029, 20748, 73},
                        {16020, 20216, 80}};
  for (const Case& c : cases) {
    const ListReportDesc* desc = FindListCommand(c.command);
    ASSERT_TRUE(desc) << c.table;
    if (desc->browsePrint) {
      EXPECT_EQ(FindListReport(c.table), desc) << c.command;
    }
    EXPECT_EQ(desc->tableId, c.table);
    EXPECT_EQ(desc->CriteriaSize(), c.size) << c.table;
  }
  EXPECT_EQ(FindListReport(1116), nullptr);
}

TEST_F(ListReportRuns, TheRegisterPrintsItsFiveListsTheRepresentativesWithoutExport) {
  // The register's lists are the back office's, the representatives' but
  // for its export; it has none of the others.
  for (int command : {20060, 20521, 20057, 20021})
    EXPECT_EQ(FindRegisterListCommand(command), FindListCommand(command)) << command;
  for (int command : {0, 20056, 20112, 20105, 20059, 20192, 20062, 20058, 20061, 20063, 20216, 20018, 20019})
    EXPECT_EQ(FindRegisterListCommand(command), nullptr) << command;
  const ListReportDesc* representatives = FindRegisterListCommand(20064);
  ASSERT_NE(representatives, nullptr);
  ASSERT_NE(representatives, FindListCommand(20064));
  EXPECT_FALSE(representatives->exportEnabled);
  EXPECT_TRUE(FindListCommand(20064)->exportEnabled);
  EXPECT_EQ(representatives->tableId, 2118u);
  EXPECT_EQ(representatives->CriteriaSize(), 120);
  // Its run plays the formulas as the back office's does, and its program
  // model prints them; an export is refused, nothing set.
  d.Add("Representant", {{"Code", "V1"}, {"Nom", "MARTIN"}, {"Etat", 0}});
  d.Add("Representant", {{"Code", "V2"}, {"Nom", "Durand"}, {"Etat", 0}});
  d.Add("Formule", {{"CodeRepresentant", "V1"}, {"CodeArticle", "A"}});
  {
    SPrintList* p = Provider(*representatives, "V1", "V2");
    Apply(*p, nullptr);
    report_bench::Run run(representatives->modelFamily, {{0, {"Representant.Code"}}, {1, {}}, {2, {}}, {3, {}}});
    EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 2, 3, 0, 3})) << run.Text();
  }
  SPrintList* refused = Provider(*representatives);
  EXPECT_FALSE(PrepareTempOutput(*refused, ID_REPORT_EXPORT, representatives->title, false, true));
  EXPECT_EQ(refused->m_outputCommand, 0);
  delete refused;
  QTemporaryDir folder;
  SPrintList* printed = Provider(*representatives);
  Apply(*printed, nullptr);
  const QString text =
      report_bench::PlayProgramModel(printed, &ListReportCallback, folder.filePath(u"commerciaux.pdf"_qs));
  EXPECT_TRUE(text.contains(u"MARTIN"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Durand"_qs)) << text.toStdString();
  // The register's article families print through the same model.
  d.Add("Famille", {{"Code", "BOUL"}, {"Libelle", "Boulangerie"}});
  SPrintList* families = Provider(*FindRegisterListCommand(20021));
  Apply(*families, nullptr);
  const QString familyText =
      report_bench::PlayProgramModel(families, &ListReportCallback, folder.filePath(u"familles.pdf"_qs));
  EXPECT_TRUE(familyText.contains(u"Boulangerie"_qs)) << familyText.toStdString();
}

TEST_F(ListReportRuns, PaymentModesOfAKindKeepThatKindOnlyAndOneHundredEveryKind) {
  // The dossier's own modes lie before "X".
  Mode(d, "XCH", "Chèque", CModeRegl::natCheque);
  Mode(d, "XCH2", "Chèque 30 jours", CModeRegl::natCheque);
  Mode(d, "XCB", "Carte bancaire", CModeRegl::natCarte);
  Mode(d, "XES", "Espèces", CModeRegl::natEspeces);
  const ListReportDesc& modes = PaymentModesList();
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

TEST_F(ListReportRuns, ModeLabelsCompareWithoutCaseAndLocationLabelsByBytes) {
  Mode(d, "XA", "xcheque", CModeRegl::natCheque);
  Mode(d, "XB", "XCHEQUE", CModeRegl::natCheque);
  Mode(d, "XC", "xVirement", CModeRegl::natVirement);
  EXPECT_EQ(Codes(Provider(PaymentModesList(), "", "", "xCheque", "xcheque"), nullptr, "ModeRegl.Code"),
            (Strings{"XA", "XB"}));
  d.Add("Localisation", {{"Code", "R1"}, {"Libelle", "rayon"}});
  d.Add("Localisation", {{"Code", "R2"}, {"Libelle", "RAYON"}});
  d.Add("Localisation", {{"Code", "R3"}, {"Libelle", "Stock"}});
  const ListReportDesc& locations = LocationsList();
  EXPECT_EQ(locations.CriteriaSize(), 80);
  // "RAYON" < "Stock" < "rayon" byte by byte.
  EXPECT_EQ(Codes(Provider(locations, "", "", "RAYON", "Stock"), nullptr, "Localisation.Code"),
            (Strings{"R2", "R3"}));
}

TEST_F(ListReportRuns, LocationsByCodeTakeTheRangeAndTheDescendingOrderPrintsTheLastFirst) {
  for (const char* code : {"A", "B", "C", "D"}) d.Add("Localisation", {{"Code", code}, {"Libelle", code}});
  const ListReportDesc& locations = LocationsList();
  const EIxIndex byCode = d.Sort("Localisation", {"Code"});
  // The run takes the provider: its range is read before.
  SPrintList* ranged = Provider(locations, "B", "C");
  Apply(*ranged, &byCode);
  EXPECT_EQ(ranged->m_bounded, 1);
  EXPECT_EQ(Codes(ranged, &byCode, "Localisation.Code"), (Strings{"B", "C"}));
  // Only a lower bound: no range, the filter applies it.
  SPrintList* from = Provider(locations, "C");
  Apply(*from, &byCode);
  EXPECT_EQ(from->m_bounded, 0);
  EXPECT_EQ(Codes(from, &byCode, "Localisation.Code"), (Strings{"C", "D"}));
  SPrintList* descending = Provider(locations);
  descending->m_ascending = 0;
  EXPECT_EQ(Codes(descending, &byCode, "Localisation.Code"), (Strings{"D", "C", "B", "A"}));
}

TEST_F(ListReportRuns, PaymentModesPrintTheSelectionInItsOrderAndTheProgramModelTheirLines) {
  const long cheque = Mode(d, "XCH", "Chèque X", CModeRegl::natCheque);
  Mode(d, "XCB", "Carte X", CModeRegl::natCarte);
  const long cash = Mode(d, "XES", "Espèces X", CModeRegl::natEspeces);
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

}  // namespace

namespace {

class ListDialogs : public report_bench::DialogTest {};

TEST_F(ListDialogs, AUserWithoutTheListsRightGetsTheMessageAndNoDialog) {
  EWistral::SetCurrentUser("vendeur", {});
  const int before = static_cast<int>(m_dossier.Messages().Messages().size());
  RunListReport(BanksList(), nullptr, nullptr);
  EXPECT_EQ(static_cast<int>(m_dossier.Messages().Messages().size()), before + 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EWistral::ResetCurrentUser();
}

TEST_F(ListDialogs, ACustomerFamilyListKeepsTheFamiliesOfTheBoundsAndTheSavedFilter) {
  std::vector<long> positions;
  for (const auto& [code, label] : {std::pair{"F1", "Grossistes"}, std::pair{"F2", "Grossistes"},
                                    std::pair{"F3", "Particuliers"}, std::pair{"F4", "Grossistes"}})
    positions.push_back(m_dossier.Add("FamCli", {{"Code", code}, {"Libelle", label}}));
  EFilters filters;
  CFilterTableStorage storage(&filters);
  const DRubricTable& table = report_bench::Table("FamCli");
  Chaine condition;
  condition.Format("%u=Grossistes", table.FindVariable("Libelle")->GetAccelerator());
  int32_t id = 0;
  ASSERT_TRUE(storage.SaveFilter(table.GetFileName(), "Grossistes", condition, id));
  const ListReportDesc& families = *FindListReport(4761);
  auto* provider = new SPrintList(families);
  {
    CPrintListDlg dialog(provider);
    Show(dialog);
    CPrintDefaultPage* page = dialog.GetCriteriaPage();
    dialog.ActivatePage(page);
    auto* ranges = dynamic_cast<COptionRanges*>(page);
    ASSERT_TRUE(ranges);
    ranges->GetTo(0)->SetData(positions[2]);
    ASSERT_GE(page->GetFilterCombo()->findData(id), 0);
    page->GetFilterCombo()->setCurrentIndex(page->GetFilterCombo()->findData(id));
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  ASSERT_NE(provider->GetCondition(), nullptr);
  EXPECT_EQ(provider->Bound(families.CodeTo(), families.codeWidth), Chaine("F3"));
  report_bench::Run run(families.modelFamily, {{0, {"FamCli.Code"}}});
  EXPECT_EQ(run.Play(provider, &ListReportCallback), 0);
  EXPECT_EQ(run.Text(), "0 F1 | 0 F2");
}

TEST_F(ListDialogs, TheDialogIsNamedAfterTheListAndAnUnshownPageRestrictsNothing) {
  for (const ListReportDesc* desc : ListReports()) {
    auto provider = std::make_unique<SPrintList>(*desc);
    CPrintListDlg dialog(provider.get());
    Show(dialog);
    // A list named "Impression ..." is not named so twice.
    const QString title = ToQString(Chaine(desc->title));
    EXPECT_EQ(dialog.windowTitle(), title.startsWith(u"Impression "_qs) ? title : u"Impression "_qs + title);
    // The fixed-key lists have their criteria page alone, shown at once.
    EXPECT_EQ(dialog.GetPageCount(), desc->singlePage ? 1 : desc->makeMorePage ? 3 : 2);
    EXPECT_EQ(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT), desc->exportEnabled) << desc->title;
    ASSERT_TRUE(dialog.ApplyOptions());
    // The postal codes and departments keep to the company's country.
    if (desc->fixedKey < 0 && desc != &PostalCodesList() && desc != &DepartmentsList()) {
      EXPECT_EQ(provider->m_bounded, 0) << desc->title;
    }
    EXPECT_EQ(provider->State(), desc->stateAll) << desc->title;
    EXPECT_EQ(provider->Table().GetFilter(), provider.get());
    EXPECT_EQ(static_cast<int>(provider->Criteria().size()), desc->CriteriaSize());
  }
}

TEST_F(ListDialogs, TheRegistersRepresentativesDialogOffersNoExport) {
  const ListReportDesc* representatives = FindRegisterListCommand(20064);
  ASSERT_NE(representatives, nullptr);
  SPrintList provider(*representatives);
  CPrintListDlg dialog(&provider);
  Show(dialog);
  EXPECT_FALSE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  EXPECT_EQ(dialog.GetPageCount(), 2);
  ASSERT_TRUE(dialog.ApplyOptions());
}

TEST_F(ListDialogs, ThePaymentKindChosenOnThePageAndItsBoundsReachTheCriteria) {
  std::vector<long> positions;
  for (const auto& [code, label, kind] :
       {std::tuple{"XCB", "Carte", int(CModeRegl::natCarte)}, std::tuple{"XCH", "Chèque", int(CModeRegl::natCheque)},
        std::tuple{"XCH2", "Chèque à 30 jours", int(CModeRegl::natCheque)},
        std::tuple{"XCH3", "Chèque à 60 jours", int(CModeRegl::natCheque)}})
    positions.push_back(m_dossier.Add("ModeRegl", {{"Code", code}, {"Libelle", label}, {"Nature", kind}}));
  const ListReportDesc& modes = PaymentModesList();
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

TEST_F(ListDialogs, TheLocationsPageHandsItsLabelBoundsToTheList) {
  std::vector<long> positions;
  for (const auto& [code, label] : {std::pair{"R1", "Allée A"}, std::pair{"R2", "Allée B"}, std::pair{"R3", "Réserve"}})
    positions.push_back(m_dossier.Add("Localisation", {{"Code", code}, {"Libelle", label}}));
  const ListReportDesc& locations = LocationsList();
  auto* provider = new SPrintList(locations);
  {
    CPrintListDlg dialog(provider);
    Show(dialog);
    auto* ranges = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(ranges);
    dialog.ActivatePage(ranges);
    ranges->GetTo(1)->SetData(positions[1]);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(provider->Bound(locations.NameTo(), locations.nameWidth), Chaine("Allée B"));
  report_bench::Run run(locations.modelFamily, {{0, {"Localisation.Code"}}});
  EXPECT_EQ(run.Play(provider, &ListReportCallback), 0);
  EXPECT_EQ(run.Text(), "0 R1 | 0 R2");
}

}  // namespace
