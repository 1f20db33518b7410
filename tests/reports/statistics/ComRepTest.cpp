#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFormule.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Devises.h"
#include "dict/Famille.h"
#include "dict/Formule.h"
#include "dict/GEcheance.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionCommission.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/statistics/CDlgPrintRepresentant.h"
#include "reports/statistics/SPrintComRep.h"
#include "reports/statistics/StatisticsCommands.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace com_rep_test {

namespace {

using report_bench::Fields;

const std::vector<report_bench::Section> kSections = {
    {0, {"Representant.Code", "Devises.Code"}},
    {1, {"Representant.Commission", "Ligne.NumPiece"}},
    {2, {"Representant.Commission", "Famille.Code"}},
    {3, {"Representant.Code", "Representant.Commission"}},
    {4, {"Representant.Commission", "Devises.Code"}},
};

// Every record of the tables the report reads or a recomputation of the
// documents would write, as stored.
std::map<int, std::vector<std::vector<uint8_t>>> ComRepStoredTables() {
  std::map<int, std::vector<std::vector<uint8_t>>> all;
  for (unsigned id : {dict::Ligne::kTableId, dict::Piece::kTableId, dict::GEcheance::kTableId,
                      dict::Representant::kTableId, dict::Formule::kTableId, dict::Article::kTableId,
                      dict::Famille::kTableId, dict::Devises::kTableId}) {
    EDataTable table(id, nullptr);
    auto& records = all[static_cast<int>(id)];
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      records.emplace_back(r, r + table.GetSizeBuffer());
    }
  }
  return all;
}

class ComRep : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    report_bench::DialogTest::SetUp();
    const uint8_t* company = EAppServices::CurrentSocieteRecord();
    ASSERT_NE(company, nullptr);
    m_company = std::string(reinterpret_cast<const char*>(company + CSociete::kCodeDevise),
                            strnlen(reinterpret_cast<const char*>(company + CSociete::kCodeDevise), 8));
    m_dossier.Family("FAM", "Famille");
    m_dossier.Article("A1", {{"CodeFam", "FAM"}});
    m_dossier.Article("A2");
  }
  void Representative(const char* code) { m_dossier.Add("Representant", {{"Code", code}, {"Nom", code}}); }
  // A formula paying `value` (an amount, or a percentage of the turnover).
  void Formula(const char* rep, int mode, double value, bool perDocument = false, int scope = CFormule::porteeTous,
               const char* family = "") {
    m_dossier.Add("Formule", {{"CodeRepresentant", rep},
                              {"BaseCalcul", CFormule::baseCA},
                              {"Portee", scope},
                              {"CodeFamille", family},
                              {"Minimum", 0.0},
                              {"Maximum", 1e9},
                              {"ModeCalcul", mode},
                              {"Valeur", value},
                              {"Globale", perDocument ? 1 : 0}});
  }
  report_bench::Document Doc(uint8_t type, int number, const EDate& date, double total, const Fields& fields = {}) {
    Fields all{{"TotalHTNetPort", total}};
    all.insert(all.end(), fields.begin(), fields.end());
    return m_dossier.AddDocument(type, "", number, date, type == TypePiece::kTicketCaisse ? "" : "C1", all);
  }
  void Line(const report_bench::Document& d, const char* rep, const char* article, double price,
            const Fields& fields = {}) {
    Fields all{{"CodeRepresentant", rep}, {"PxUnitHT", price}, {"MontantHTNet", price}};
    all.insert(all.end(), fields.begin(), fields.end());
    m_dossier.Line(d, article, 1, all);
  }
  static SPrintComRep* NewProvider(bool local = true, const EDate& start = EDate(2024, 1, 1),
                                   const EDate& end = EDate(2024, 1, 31)) {
    auto* p = new SPrintComRep;
    p->SetModelFamily(comrep::kReportName);
    p->m_options.ventesDebut = start.GetSDate();
    p->m_options.ventesFin = end.GetSDate();
    p->m_options.representant.etat = CRepresentant::etatTous;
    p->m_deviseLocale = local;
    return p;
  }
  std::string m_company;
};

// A ticket carried into an invoice counts through the invoice only; the
// per-document formula applies once to a document of four lines; the
// period's first and last days count, the day before does not; a
// document shared by two representatives pays each his own; a
// representative whose commissions are all zero, or who sold nothing,
// prints nothing; a formula on the family plays its own section; and the
// dossier is the same, record for record, after the print.
TEST_F(ComRep, CommissionsOncePerDocumentAndTicketThroughItsInvoiceNothingWritten) {
  for (const char* r : {"R1", "R2", "R3", "R4", "R5"}) Representative(r);
  Formula("R1", CFormule::modePourcentageCA, 10);
  Formula("R1", CFormule::modeMontant, 5, true);
  Formula("R2", CFormule::modePourcentageCA, 0);
  Formula("R3", CFormule::modePourcentageCA, 10);
  Formula("R4", CFormule::modePourcentageCA, 1, false, CFormule::porteeFamille, "FAM");
  Formula("R5", CFormule::modeMontant, 5, true);
  const auto invoice = Doc(TypePiece::kFacture, 1, EDate(2024, 1, 31), 400);
  for (int i = 0; i < 4; ++i) Line(invoice, "R1", "A2", 100);
  Line(invoice, "R5", "A2", 100);  // the same document pays him too
  const auto before = Doc(TypePiece::kFacture, 2, EDate(2023, 12, 31), 70);
  Line(before, "R1", "A2", 70);
  const auto carried = Doc(TypePiece::kTicketCaisse, 3, EDate(2024, 1, 10), 30, {{"TypeTransfert", 23}});
  Line(carried, "R1", "A2", 30);
  const auto ticket = Doc(TypePiece::kTicketCaisse, 4, EDate(2024, 1, 1), 50);
  Line(ticket, "R1", "A2", 50);
  Line(ticket, "R2", "A2", 50);
  Line(ticket, "R4", "A1", 200);
  Line(ticket, "R4", "A2", 200);  // not of the family
  const auto stored = ComRepStoredTables();
  ASSERT_EQ(stored.at(static_cast<int>(dict::Ligne::kTableId)).size(), 11u);
  ASSERT_EQ(stored.at(static_cast<int>(dict::Piece::kTableId)).size(), 4u);

  report_bench::Run run(comrep::kReportName, kSections);
  EXPECT_NE(run.Play(NewProvider(), &SPrintComRep::Callback), 0);
  ASSERT_EQ(run.Sections(), (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 3, 0, 2, 3, 0, 1, 3, 4})) << run.Text();
  EXPECT_EQ(run.Stream()[0]["Representant.Code"], "R1");
  EXPECT_EQ(run.Stream()[0]["Devises.Code"], m_company);
  const std::vector<double> r1 = {10, 5, 10, 10, 10, 5, 5};
  for (size_t i = 0; i < r1.size(); ++i) EXPECT_EQ(run.Stream()[1 + i].Number("Representant.Commission"), r1[i]) << i;
  EXPECT_EQ(run.Stream()[7]["Ligne.NumPiece"], "4");
  EXPECT_EQ(run.Stream()[8].Number("Representant.Commission"), 55);
  EXPECT_EQ(run.Stream()[9]["Representant.Code"], "R4");
  EXPECT_EQ(run.Stream()[10]["Famille.Code"], "FAM");
  EXPECT_EQ(run.Stream()[10].Number("Representant.Commission"), 2);
  EXPECT_EQ(run.Stream()[12]["Representant.Code"], "R5");
  EXPECT_EQ(run.Stream()[13].Number("Representant.Commission"), 5);
  EXPECT_EQ(run.Stream()[15].Number("Representant.Commission"), 62);
  EXPECT_TRUE(ComRepStoredTables() == stored);

  // The model that comes with the program prints the same.
  const QString text = report_bench::PlayProgramModel(NewProvider(), &SPrintComRep::Callback,
                                                      m_dir.filePath(QStringLiteral("commissions.pdf")));
  for (const QString& expected : {QStringLiteral("Commercial R1 R1"), QStringLiteral("Total R1 55,00"),
                                  QStringLiteral("Total général"), QStringLiteral("62,00")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("R2"))) << text.toStdString();
  EXPECT_TRUE(ComRepStoredTables() == stored);
}

// In the documents' currencies a change of currency prints the totals so
// far (sections 3 and 4) and starts a new page; in the company currency the
// foreign line is converted and no break occurs.
TEST_F(ComRep, CurrencyBreaksInDocumentCurrencyModeOnly) {
  m_dossier.Currency("USD", "Dollar", 2.0);
  Representative("R1");
  Formula("R1", CFormule::modePourcentageCA, 10);
  const auto local = Doc(TypePiece::kFacture, 1, EDate(2024, 1, 5), 100);
  Line(local, "R1", "A2", 100);
  const auto foreign = Doc(TypePiece::kFacture, 2, EDate(2024, 1, 20), 200, {{"CodeDevise", "USD"}, {"TauxDevise", 2.0}});
  Line(foreign, "R1", "A2", 200, {{"CodeDevise", "USD"}});

  report_bench::Run byDocument(comrep::kReportName, kSections);
  byDocument.Play(NewProvider(false), &SPrintComRep::Callback);
  ASSERT_EQ(byDocument.Sections(), (std::vector<int>{0, 1, 3, 4, 0, 1, 3, 4})) << byDocument.Text();
  EXPECT_EQ(byDocument.Stream()[2].Number("Representant.Commission"), 10);
  EXPECT_EQ(byDocument.Stream()[3].Number("Representant.Commission"), 10);
  EXPECT_EQ(byDocument.Stream()[3]["Devises.Code"], m_company);
  EXPECT_EQ(byDocument.Stream()[4]["Devises.Code"], "USD");
  EXPECT_EQ(byDocument.Stream()[6].Number("Representant.Commission"), 20);
  EXPECT_EQ(byDocument.Stream()[7].Number("Representant.Commission"), 20);
  const QString text = report_bench::PlayProgramModel(NewProvider(false), &SPrintComRep::Callback,
                                                      m_dir.filePath(QStringLiteral("devises.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Page 2"))) << text.toStdString();

  report_bench::Run inCompany(comrep::kReportName, kSections);
  inCompany.Play(NewProvider(true), &SPrintComRep::Callback);
  ASSERT_EQ(inCompany.Sections(), (std::vector<int>{0, 1, 1, 3, 4})) << inCompany.Text();
  EXPECT_EQ(inCompany.Stream()[2].Number("Representant.Commission"), 10);
  EXPECT_EQ(inCompany.Stream()[4].Number("Representant.Commission"), 20);

  // The currency range keeps the dollar lines only.
  SPrintComRep* dollars = NewProvider(false);
  dollars->m_deviseDe = "Dollar";
  dollars->m_deviseA = "Dollar";
  report_bench::Run range(comrep::kReportName, kSections);
  range.Play(dollars, &SPrintComRep::Callback);
  ASSERT_EQ(range.Sections(), (std::vector<int>{0, 1, 3, 4})) << range.Text();
  EXPECT_EQ(range.Stream()[1].Number("Representant.Commission"), 20);
}

// Without a valid start the dates are not tested; without any commission
// nothing prints, not even a total.
TEST_F(ComRep, NoPeriodStartReadsEveryDateAndNothingToPayPrintsNothing) {
  Representative("R1");
  Formula("R1", CFormule::modePourcentageCA, 10);
  const auto old = Doc(TypePiece::kFacture, 1, EDate(2019, 6, 30), 100);
  Line(old, "R1", "A2", 100);
  report_bench::Run all(comrep::kReportName, kSections);
  all.Play(NewProvider(true, EDate(), EDate()), &SPrintComRep::Callback);
  EXPECT_EQ(all.Sections(), (std::vector<int>{0, 1, 3, 4})) << all.Text();
  report_bench::Run none(comrep::kReportName, kSections);
  EXPECT_EQ(none.Play(NewProvider(), &SPrintComRep::Callback), 0);
  EXPECT_TRUE(none.Sections().empty()) << none.Text();
}

// A section refused (the run cancelled) stops the walk: no total, no end,
// no output.
TEST_F(ComRep, ARefusedSectionStopsWithoutTotalOrOutput) {
  Representative("R1");
  Formula("R1", CFormule::modePourcentageCA, 10);
  const auto invoice = Doc(TypePiece::kFacture, 1, EDate(2024, 1, 15), 300);
  for (int i = 0; i < 3; ++i) Line(invoice, "R1", "A2", 100);
  std::vector<report_bench::Section> sections = kSections;
  sections[SPrintComRep::sectionLigne].stop = true;
  auto* stopping = new report_bench::Stopping<SPrintComRep>(1);
  stopping->SetModelFamily(comrep::kReportName);
  stopping->m_options.ventesDebut = EDate(2024, 1, 1).GetSDate();
  stopping->m_options.ventesFin = EDate(2024, 1, 31).GetSDate();
  report_bench::Run run(comrep::kReportName, sections);
  EXPECT_EQ(run.Play(stopping, &SPrintComRep::Callback), 0);
  EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1})) << run.Text();
  EXPECT_FALSE(run.Produced());
}

TEST_F(ComRep, DialogAppliesPeriodsOrderAndCurrencies) {
  auto* provider = new SPrintComRep;
  {
    CDlgPrintRepresentant dialog(provider);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Impression des Commissions par commercial"));
    dialog.GetGeneralPage()->GetStartEdit()->SetDate(EDate(2024, 2, 1));
    dialog.GetGeneralPage()->GetEndEdit()->SetDate(EDate(2024, 2, 29));
    dialog.GetGeneralPage()->GetCollectionStartEdit()->SetDate(EDate(2024, 12, 1));
    dialog.GetGeneralPage()->GetCollectionEndEdit()->SetDate(EDate(2024, 12, 31));
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(EDate(provider->m_options.ventesDebut), EDate(2024, 2, 1));
    EXPECT_EQ(EDate(provider->m_options.ventesFin), EDate(2024, 2, 29));
    EXPECT_EQ(EDate(provider->m_options.encaissementDebut), EDate(2024, 12, 1));
    EXPECT_EQ(EDate(provider->m_options.encaissementFin), EDate(2024, 12, 31));
    EXPECT_TRUE(provider->m_deviseLocale);
  }
  delete provider;
}

TEST_F(ComRep, WithoutTheCommandsRightNoDialogOpens) {
  EWistral::SetCurrentUser("U1", {});
  bool opened = false;
  OnModalOf([] { RunComRep(nullptr); }, [&](QWidget* modal) {
    opened = true;
    modal->close();
  });
  EWistral::ResetCurrentUser();
  EXPECT_FALSE(opened);
  bool refused = false;
  for (const ERecordedMessage& m : m_dossier.Messages().Messages())
    refused = refused || m.instruction.Find("droit") >= 0 || m.content.Find("droit") >= 0;
  EXPECT_TRUE(refused);
}

}  // namespace

}  // namespace com_rep_test
