// The bills of exchange: which due dates get a bill, and the dialog's
// defaults (documents of today, the invoices read by the default sort).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "business/company/CHistDev.h"
#include "business/documents/CModeRegl.h"
#include "framework/ketrine/DRubricTable.h"
#include "dict/GEcheance.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/payments/PrintTraites.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace bills_test {

using report_bench::Fields;

class Bills : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    m_dossier.Customer("C1", "Martin");
    Mode("TR1", CModeRegl::natLettreChange, true);
    Mode("TR2", CModeRegl::natLettreChange, false);
    Mode("TR3", CModeRegl::natCheque, true);
  }
  void Mode(const char* code, uint8_t nature, bool bill) {
    std::vector<uint8_t> record(report_bench::Table("ModeRegl").GetRecordSize(), 0);
    report_bench::Put(report_bench::Table("ModeRegl"), record.data(), {{"Code", code}, {"Nature", int(nature)}});
    record[CModeRegl::kImpressionTraite] = bill ? 1 : 0;
    CModeRegl modes;
    modes.InitBuffer();
    std::memcpy(modes.GetBuffer(), record.data(), record.size());
    ASSERT_GE(modes.GDataTable::Insert(), 0) << modes.IsError();
  }
  void Due(int number, const char* mode, Fields fields = {}) {
    Fields all{{"TypePiece", 23},        {"PrefixePiece", "FA"}, {"NumeroPiece", number}, {"NumEcheance", 1},
               {"DatePiece", Today()},   {"DateEcheance", Today() + 30}, {"CodeTiers", "C1"}, {"Montant", 100},
               {"CodeDevise", "EUR"},    {"CodeDevisePiece", "EUR"}, {"CodeModeRegl", mode}};
    all.insert(all.end(), fields.begin(), fields.end());
    m_dossier.Add("GEcheance", all);
  }
  // The numbers of the bills the dialog's default choices print.
  std::vector<int> Printed() {
    auto* provider = new SPrintTraites;
    provider->m_tableId = dict::GEcheance::kTableId;
    std::unique_ptr<EIxIndex> sort;
    {
      CDlgPrintTraites dialog(provider);
      Show(dialog);
      EXPECT_TRUE(dialog.ApplyOptions());
      if (const EIxIndex* index = dialog.GetSortIndex()) sort = std::make_unique<EIxIndex>(*index);
    }
    report_bench::Run run("Traites", {{0, {"GEcheance.NumeroPiece"}}});
    EXPECT_EQ(run.Play(provider, PrintTraites, sort.get()), 0);
    std::vector<int> numbers;
    for (const report_bench::Played& p : run.Stream()) numbers.push_back(static_cast<int>(p.Number("GEcheance.NumeroPiece")));
    return numbers;
  }
};

TEST_F(Bills, OnlyDueDatesToPayInEurosByAModeThatPrintsBills) {
  Due(1, "TR1");
  Due(2, "TR2");                                 // a bill of exchange that prints none
  Due(3, "TR3");                                 // another type, the flag set
  Due(4, "TR1", {{"MontantRegle", 100}});         // paid
  Due(5, "TR1", {{"CodeDevise", "USD"}});         // not in euros
  Due(6, "");                                    // no payment mode
  Due(7, "TR1", {{"CodeTiers", "GONE"}});        // its customer no longer exists
  Due(8, "TR1", {{"TypePiece", 25}});            // not an invoice: the default sort reads invoices only
  Due(9, "TR1", {{"DatePiece", Today() - 1}});   // a document of yesterday
  EXPECT_EQ(Printed(), (std::vector<int>{1, 7}));
}

TEST_F(Bills, TheDialogOpensOnTodayAndTheDocumentType) {
  SPrintTraites provider;
  provider.m_debut = EDate(2020, 1, 1);
  CDlgPrintTraites dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), ToQString(Chaine("Impression des traites")));
  EXPECT_EQ(provider.m_debut, Today());
  EXPECT_EQ(provider.m_fin, Today());
  ASSERT_TRUE(dialog.GetSortIndex());
  EXPECT_EQ(dialog.GetSortIndex()->GetField(0), dict::GEcheance::TypePiece.id);
}

TEST_F(Bills, PrintedWithTheProgramsModel) {
  Due(5501, "TR1");
  Due(5502, "TR2");
  auto* provider = new SPrintTraites;
  provider->m_tableId = dict::GEcheance::kTableId;
  provider->SetModelFamily("Traites");
  const QString text = report_bench::PlayProgramModel(provider, PrintTraites, m_dir.filePath(QStringLiteral("traites.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("5501"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Martin"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("5502"))) << text.toStdString();
}

}  // namespace bills_test
