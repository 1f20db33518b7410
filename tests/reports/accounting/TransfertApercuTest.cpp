// The preview of a transfer's work tables: journal headings and totals,
// currency totals, entries, their analytic sections and their grid
// distribution, as the report engine plays them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/accounting/PrintTransfert.h"
#include "tests/reports/accounting/TransfertBench.h"

namespace {

using namespace transfert_apercu;
using report_bench::Played;

class TransfertApercu : public transfert_bench::TransfertTest {
 protected:
  // The preview of the fixture's provider into a model printing what the
  // tests look at; the callback's result.
  int Apercu(SPrintTransfert* provider = nullptr) {
    if (!provider) provider = m_provider.release();
    PrepareTransferProvider(*provider);
    return m_run.Play(provider, &PrintTransfertCbk);
  }
  std::vector<int> Sections() const { return m_run.Sections(); }
  std::vector<Played> Of(int section) const { return m_run.Of(section); }

  report_bench::Run m_run{kFamille,
                          {{0, {"Transfert.CodeJournal", "Transfert.NumeroCompte", "Devises.Code"}, true},
                           {1, {"Transfert.CodeJournal", "Transfert.Debit", "Transfert.Credit"}},
                           {2, {"Transfert.Debit", "Transfert.Credit", "Devises.Code"}},
                           {3, {"Transfert.CodeJournal", "Transfert.LibelleCompte", "Transfert.NumeroCompte"}},
                           {4, {"TransAna.CodeSection"}},
                           {5,
                            {"TransAna.CodeSection", "TransAna.TotalsPreviewTrois[1]", "TransAna.TotalsPreviewTrois[2]",
                             "TransAna.TotalsPreviewTrois[3]"}},
                           {6, {"TransAna.CodeSection"}},
                           {7,
                            {"Transfert.GammeMontantReparti", "Transfert.GammeMontantReparti2",
                             "Transfert.GammeMontantReparti3"}},
                           {8, {"Transfert.GammeMontantReparti"}},
                           {9, {"Transfert.GammeMontantReparti2"}},
                           {10, {"Transfert.GammeMontantReparti3"}},
                           {11, {"Transfert.NumeroCompte"}}}};
};

TEST_F(TransfertApercu, EmptyEntriesPlayNothing) {
  EXPECT_EQ(Apercu(), 0);
  EXPECT_TRUE(Sections().empty()) << m_run.Text();
}

// A journal whose entries come to nothing gets its heading and its
// entries but no total; the next journal's totals and the currency's close
// the report, each entry's amounts rounded to the amount decimals.
TEST_F(TransfertApercu, JournalsAndTheirTotals) {
  Entree("AC", "401", 0, 0);
  Entree("AC", "607", 0, 0);
  Entree("VE", "411", 10.004, 0);
  Entree("VE", "706", 0, 10.001);
  EXPECT_EQ(Apercu(), 0);
  EXPECT_EQ(Sections(), (std::vector<int>{3, 0, 0, 3, 0, 0, 1, 2})) << m_run.Text();
  const auto headings = Of(3);
  EXPECT_EQ(headings[0]["Transfert.CodeJournal"], "AC");
  EXPECT_EQ(headings[1]["Transfert.CodeJournal"], "VE");
  EXPECT_EQ(headings[1]["Transfert.NumeroCompte"], "") << "a heading carries the journal alone";
  EXPECT_EQ(Of(0)[2]["Transfert.NumeroCompte"], "411") << "the entry is whole again after its heading";
  const Played total = Of(1)[0];
  EXPECT_EQ(total["Transfert.CodeJournal"], "VE");
  EXPECT_DOUBLE_EQ(total.Number("Transfert.Debit"), 10);
  EXPECT_DOUBLE_EQ(total.Number("Transfert.Credit"), 10);
  EXPECT_DOUBLE_EQ(Of(2)[0].Number("Transfert.Debit"), 10);
  EXPECT_TRUE(m_run.Produced());
}

// Within one journal, a change of currency closes the journal's total and
// the currency's, then heads the journal again under the new currency. A
// group whose totals were nothing plays no total, yet the next group still
// shows its own currency under a heading of its own.
TEST_F(TransfertApercu, CurrencyChangeWithinAJournal) {
  struct Case {
    double euros;
    std::vector<int> sections;
  };
  for (const Case& c : {Case{10, {3, 0, 1, 2, 3, 0, 1, 2}}, Case{0, {3, 0, 3, 0, 1, 2}}}) {
    SCOPED_TRACE(c.euros);
    NouveauProvider();
    Entree("VE", "411", c.euros, 0);
    Entree("VE", "411", 5, 0, {}, "USD");
    EXPECT_EQ(Apercu(), 0);
    EXPECT_EQ(Sections(), c.sections) << m_run.Text();
    const auto entries = Of(0);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["Devises.Code"], "EUR");
    EXPECT_EQ(entries[1]["Devises.Code"], "USD");
    const auto currencies = Of(2);
    EXPECT_EQ(currencies.back()["Devises.Code"], "USD");
    EXPECT_DOUBLE_EQ(currencies.back().Number("Transfert.Debit"), 5);
    if (c.euros != 0) {
      EXPECT_EQ(currencies[0]["Devises.Code"], "EUR") << "the currency record is still on the closed currency";
      EXPECT_DOUBLE_EQ(currencies[0].Number("Transfert.Debit"), 10);
      EXPECT_DOUBLE_EQ(Of(1)[0].Number("Transfert.Debit"), 10) << "the journal's total of the first currency";
    }
  }
}

// Each entry's analytic lines, the first entry of each journal included,
// by section: the sums by kind of one section on one line; an earlier
// section shows whatever its totals, the last only when they are not all
// nothing.
TEST_F(TransfertApercu, AnalyticSections) {
  const int32_t first = Entree("AC", "607", 20, 0);
  Analytique(first, 1, "S1", 10);
  Analytique(first, 2, "S1", 4);
  Analytique(first, 3, "S1", 6);
  const int32_t second = Entree("VE", "706", 0, 30);
  Analytique(second, 1, "S1", 0);
  Analytique(second, 1, "S2", 30);
  const int32_t third = Entree("VE", "707", 0, 30);
  Analytique(third, 1, "S1", 30);
  Analytique(third, 1, "S2", 0);
  Entree("VE", "411", 60, 0);
  EXPECT_EQ(Apercu(), 0);
  EXPECT_EQ(Sections(), (std::vector<int>{3, 0, 4, 5, 6, 1, 3, 0, 4, 5, 5, 6, 0, 4, 5, 6, 0, 1, 2})) << m_run.Text();
  const auto sections = Of(5);
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0]["TransAna.CodeSection"], "S1");
  EXPECT_DOUBLE_EQ(sections[0].Number("TransAna.TotalsPreviewTrois[1]"), 10);
  EXPECT_DOUBLE_EQ(sections[0].Number("TransAna.TotalsPreviewTrois[2]"), 4);
  EXPECT_DOUBLE_EQ(sections[0].Number("TransAna.TotalsPreviewTrois[3]"), 6);
  EXPECT_EQ(sections[1]["TransAna.CodeSection"], "S1");
  EXPECT_DOUBLE_EQ(sections[1].Number("TransAna.TotalsPreviewTrois[1]"), 0);
  EXPECT_EQ(sections[2]["TransAna.CodeSection"], "S2");
  EXPECT_DOUBLE_EQ(sections[2].Number("TransAna.TotalsPreviewTrois[1]"), 30);
  EXPECT_EQ(sections[3]["TransAna.CodeSection"], "S1");
  EXPECT_EQ(Of(6)[2]["TransAna.CodeSection"], "S2") << "the end shows the last line";
}

// With the accounting link: a grid on the second axis only is distributed
// by the credit when the debit is nothing, its heading carrying the whole
// amount in the second axis; journal headings carry their label. Without
// the link there is neither.
TEST_F(TransfertApercu, GridDistributionAndJournalLabels) {
  Journal("VE", "Ventes");
  Grille("G2", 60);
  Grille("G2", 40);
  Grille("G1", 100);
  for (bool link : {false, true}) {
    SCOPED_TRACE(link);
    m_dossier.App().SetLienComptaActif(link);
    NouveauProvider();
    Entree("VE", "706", 0, 200, {{"GammeCodeGrilleAnalytique2", "G2"}});
    Entree("VE", "411", 200, 0);
    EXPECT_EQ(Apercu(), 0);
    EXPECT_EQ(Of(3)[0]["Transfert.LibelleCompte"], link ? "Ventes" : "");
    if (!link) {
      EXPECT_EQ(Sections(), (std::vector<int>{3, 0, 0, 1, 2})) << m_run.Text();
      continue;
    }
    EXPECT_EQ(Sections(), (std::vector<int>{3, 0, 7, 9, 9, 11, 0, 1, 2})) << m_run.Text();
    const Played heading = Of(7)[0];
    EXPECT_DOUBLE_EQ(heading.Number("Transfert.GammeMontantReparti"), 0);
    EXPECT_DOUBLE_EQ(heading.Number("Transfert.GammeMontantReparti2"), 200);
    const auto lines = Of(9);
    EXPECT_DOUBLE_EQ(lines[0].Number("Transfert.GammeMontantReparti2"), 120);
    EXPECT_DOUBLE_EQ(lines[1].Number("Transfert.GammeMontantReparti2"), 80);
  }
}

// A cancel stops the report at once: nothing more, no total of what was
// printed, and the callback says so.
TEST_F(TransfertApercu, CancelStopsAtOnce) {
  NouveauProvider<report_bench::Stopping<SPrintTransfert>>(1);
  Entree("VE", "706", 0, 200);
  Entree("VE", "411", 200, 0);
  EXPECT_EQ(Apercu(m_provider.release()), 1);
  EXPECT_EQ(Sections(), (std::vector<int>{3, 0})) << m_run.Text();
}

}  // namespace
