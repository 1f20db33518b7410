#include <gtest/gtest.h>

#include <QFileInfo>
#include <cstring>
#include <string>
#include <vector>

#include "business/documents/TypePiece.h"
#include "dict/Collection.h"
#include "framework/qt/QtText.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/COptionStatPeriodes.h"
#include "reports/statistics/CDlgPrintStatCollection.h"
#include "reports/statistics/SPrintStatCollection.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace stat_collection_test {

namespace {

namespace K = dict::Collection;

// The model's occurrences count from 1: [1] to [3] the periods, [4] the span.
const std::vector<report_bench::Section> kSections = {
    {0, {"Collection.Code"}},
    {1, {"Fourn.Code", "TQstatColl.QteAchete", "TQstatColl.MontantAchete", "TQstatColl.QteVendu[1]",
         "TQstatColl.QteVendu[2]", "TQstatColl.QteVendu[3]", "TQstatColl.QteVendu[4]", "TQstatColl.MontantVendu[4]"}},
    {2, {"TQstatColl.QteAchete", "TQstatColl.QteVendu[4]", "TQstatColl.MontantVendu[4]"}},
};

class StatCollection : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    report_bench::DialogTest::SetUp();
    for (const char* code : {"S1", "S2"}) m_dossier.Supplier(code, code);
    m_dossier.Add("Collection", {{"Code", "E24"}, {"Libelle", "Ete 24"}});
    m_dossier.Add("Collection", {{"Code", "E25"}, {"Libelle", "Ete 25"}});
    m_dossier.Article("A1", {{"CodeCollection", "E24"}, {"CodeFourn", "S1"}});
    m_dossier.Article("B1", {{"CodeCollection", "E25"}, {"CodeFourn", "S1"}});
  }
  void Sale(uint8_t type, int number, const EDate& date, const char* article, double qty, double amount) {
    const report_bench::Document d = m_dossier.AddDocument(type, "", number, date, type == TypePiece::kTicketCaisse ? "" : "C1");
    m_dossier.Line(d, article, qty, {{"MontantHTNet", amount}, {"MargeHT", amount / 4}});
  }
  void Purchase(uint8_t type, int number, const EDate& date, const char* supplier, const char* article, double qty,
                double amount) {
    const report_bench::Document d = m_dossier.AddDocument(type, "", number, date, supplier);
    m_dossier.Line(d, article, qty, {{"MontantHTNet", amount}, {"CodeFournisseur", supplier}});
  }
  // Reception December 2023 to April 2024; January; February and March;
  // March and April (overlapping the second in March).
  static SPrintStatCollection* NewProvider() {
    auto* p = new SPrintStatCollection;
    p->SetModelFamily(statcollection::kReportName);
    StatCollectionOptions& o = p->m_options;
    o.receptionDebut = EDate(2023, 12, 1).GetSDate();
    o.receptionFin = EDate(2024, 4, 30).GetSDate();
    o.debut1 = EDate(2024, 1, 1).GetSDate();
    o.fin1 = EDate(2024, 1, 31).GetSDate();
    o.debut2 = EDate(2024, 2, 1).GetSDate();
    o.fin2 = EDate(2024, 3, 31).GetSDate();
    o.debut3 = EDate(2024, 3, 1).GetSDate();
    o.fin3 = EDate(2024, 4, 30).GetSDate();
    EXPECT_TRUE(p->CreateWorkTable());
    return p;
  }
};

TEST_F(StatCollection, PurchasesUnderTheLinesSupplierSalesUnderTheMainSupplierInEveryPeriodHoldingThem) {
  Purchase(TypePiece::kFactureFournisseur, 1, EDate(2024, 1, 10), "S2", "A1", 5, 50);
  Purchase(TypePiece::kBonReception, 2, EDate(2024, 1, 12), "S1", "A1", 7, 70);  // counts nowhere
  Sale(TypePiece::kFacture, 3, EDate(2024, 3, 15), "A1", 2, 40);                  // second and third periods
  Sale(TypePiece::kTicketCaisse, 4, EDate(2024, 1, 31), "A1", 1, 20);             // first period, its last day
  Sale(TypePiece::kFacture, 5, EDate(2023, 12, 20), "A1", 9, 90);  // in the reception, before the span
  Sale(TypePiece::kBonLivraison, 6, EDate(2024, 1, 20), "A1", 4, 80);  // not a sale of the summary
  Sale(TypePiece::kFacture, 7, EDate(2022, 6, 1), "B1", 3, 30);        // E25: nothing in the periods
  report_bench::Run run(statcollection::kReportName, kSections);
  run.Play(NewProvider(), &SPrintStatCollection::Callback);
  ASSERT_EQ(run.Sections(), (std::vector<int>{0, 1, 1, 2})) << run.Text();
  EXPECT_EQ(run.Stream()[0]["Collection.Code"], "E24");
  const report_bench::Played& s1 = run.Stream()[1];
  EXPECT_EQ(s1["Fourn.Code"], "S1");
  EXPECT_EQ(s1.Number("TQstatColl.QteAchete"), 0);
  EXPECT_EQ(s1.Number("TQstatColl.QteVendu[1]"), 1);
  EXPECT_EQ(s1.Number("TQstatColl.QteVendu[2]"), 2);
  EXPECT_EQ(s1.Number("TQstatColl.QteVendu[3]"), 2);
  EXPECT_EQ(s1.Number("TQstatColl.QteVendu[4]"), 3);
  EXPECT_EQ(s1.Number("TQstatColl.MontantVendu[4]"), 60);
  const report_bench::Played& s2 = run.Stream()[2];
  EXPECT_EQ(s2["Fourn.Code"], "S2");
  EXPECT_EQ(s2.Number("TQstatColl.QteAchete"), 5);
  EXPECT_EQ(s2.Number("TQstatColl.MontantAchete"), 50);
  EXPECT_EQ(s2.Number("TQstatColl.QteVendu[4]"), 0);
  const report_bench::Played& total = run.Stream()[3];
  EXPECT_EQ(total.Number("TQstatColl.QteAchete"), 5);
  EXPECT_EQ(total.Number("TQstatColl.QteVendu[4]"), 3);
  EXPECT_EQ(total.Number("TQstatColl.MontantVendu[4]"), 60);

  // The model that comes with the program prints the same figures.
  const QString text = report_bench::PlayProgramModel(NewProvider(), &SPrintStatCollection::Callback,
                                                      m_dir.filePath(QStringLiteral("collection.pdf")));
  for (const QString& expected : {QStringLiteral("Collection E24 Ete 24"), QStringLiteral("S2 S2 5,00 50,00"),
                                  QStringLiteral("Total E24 5,00 50,00 1,00 20,00 2,00 40,00 2,00 40,00 3,00 60,00")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("E25"))) << text.toStdString();
}

TEST_F(StatCollection, SupplierPageLeavesOutTheOthersAndNothingInThePeriodsPrintsNothing) {
  Purchase(TypePiece::kFactureFournisseur, 1, EDate(2024, 1, 10), "S2", "A1", 5, 50);
  Sale(TypePiece::kFacture, 3, EDate(2024, 3, 15), "A1", 2, 40);
  SPrintStatCollection* provider = NewProvider();
  provider->m_supplierFilter = true;
  std::strcpy(provider->m_supplierCriteria.codeDe, "S2");
  std::strcpy(provider->m_supplierCriteria.codeA, "S2");
  report_bench::Run run(statcollection::kReportName, kSections);
  run.Play(provider, &SPrintStatCollection::Callback);
  ASSERT_EQ(run.Sections(), (std::vector<int>{0, 1, 2})) << run.Text();
  EXPECT_EQ(run.Stream()[1]["Fourn.Code"], "S2");
  EXPECT_EQ(run.Stream()[2].Number("TQstatColl.QteVendu[4]"), 0);

  // Only lines outside every period: no collection heading, no output.
  report_bench::Run empty(statcollection::kReportName, kSections);
  SPrintStatCollection* later = NewProvider();
  later->m_options.receptionDebut = later->m_options.debut1 = EDate(2025, 1, 1).GetSDate();
  later->m_options.receptionFin = later->m_options.fin3 = EDate(2025, 12, 31).GetSDate();
  empty.Play(later, &SPrintStatCollection::Callback);
  EXPECT_TRUE(empty.Stream().empty()) << empty.Text();
  EXPECT_FALSE(empty.Produced());
}

TEST_F(StatCollection, CollectionRangeNeedsItsFromAndIsOpenAboveWithoutTo) {
  const EIxIndex byCode(0, {K::Code.id});
  struct Case {
    const char *from, *to;
    uint8_t bounded;
    const char* highest;  // a code within the range, or null
  };
  const Case cases[] = {{"", "E24", 0, nullptr}, {"E24", "", 1, "ZZZZZZ"}, {"E24", "E24", 1, "E24"}};
  for (const Case& c : cases) {
    sKeyRange range;
    uint8_t bounded = 9;
    statcollection::SortRange(&byCode, c.from, c.to, "", "", range, bounded);
    EXPECT_EQ(bounded, c.bounded) << c.from << "-" << c.to;
    if (!c.highest) continue;
    ASSERT_EQ(range.highLength, K::Code.width);
    EXPECT_LE(std::memcmp(c.highest, range.high, std::strlen(c.highest)), 0);
    EXPECT_EQ(std::memcmp(range.low, c.from, std::strlen(c.from)), 0);
  }
}

TEST_F(StatCollection, TitleHoldsASlashButThePdfNameDoesNot) {
  SPrintStatCollection provider;
  CDlgPrintStatCollection dialog(&provider);
  Show(dialog);
  const QString title = ToQString(statcollection::Title());
  EXPECT_TRUE(title.startsWith(QString::fromUtf8(reinterpret_cast<const char*>(u8"Synthèse des achats /ventes par ")))) << title.toStdString();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Impression ") + title);
  const QString pdf = ToQString(GetTempPdfPath(statcollection::Title()));
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_FALSE(QFileInfo(pdf).fileName().contains(u'/')) << pdf.toStdString();
  EXPECT_TRUE(QFileInfo(pdf).fileName().endsWith(QStringLiteral(".pdf"))) << pdf.toStdString();
  EXPECT_EQ(QFileInfo(pdf).absolutePath(), ToQString(GetTempPdfPath("x")).section(u'/', 0, -2));

  // The four periods reach the provider in the options' order.
  COptionStatCollection* page = dialog.GetPeriodPage();
  page->GetPeriod(0).startEdit->SetDate(EDate(2024, 1, 1));
  page->GetPeriod(2).endEdit->SetDate(EDate(2024, 12, 31));
  page->GetPeriod(COptionStatCollection::periodReception).startEdit->SetDate(EDate(2023, 11, 5));
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(EDate(provider.m_options.debut1), EDate(2024, 1, 1));
  EXPECT_EQ(EDate(provider.m_options.fin3), EDate(2024, 12, 31));
  EXPECT_EQ(EDate(provider.m_options.receptionDebut), EDate(2023, 11, 5));
}

}  // namespace

}  // namespace stat_collection_test
