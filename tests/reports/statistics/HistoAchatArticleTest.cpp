// The article purchase history, run on the report bench: which lines each
// command reads, the breaks and totals of the sorts, the detail left out,
// the currency blocks and bounds, and that preparing it changes nothing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/CPrintHistoAchatArticle.h"
#include "reports/statistics/SPrintHistoAchatArticle.h"
#include "tests/reports/statistics/CommandClosing.h"
#include <QCheckBox>
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace histo_achat_article_test {

using report_bench::Section;
using H = SPrintHistoAchatArticle;

const std::vector<Section> kSections = {
    {H::sectionDepot, {"Depot.Code"}},
    {H::sectionDevise, {"Devises.Code"}},
    {H::sectionLigne, {"Ligne.NumPiece", "Ligne.Quantite"}},
    {H::sectionLigneMarquee, {"Ligne.NumPiece", "Ligne.Quantite"}},
    {H::sectionArticle, {"Article.CodeArt", "Ligne.Quantite"}},
    {H::sectionArticleMarque, {"Article.CodeArt", "Ligne.Quantite"}},
    {H::sectionFamille, {"Famille.Code", "Ligne.Quantite"}},
    {H::sectionFamilleMarquee, {"Famille.Code", "Ligne.Quantite"}},
    {H::sectionTotal, {"Devises.Code", "Ligne.Quantite"}},
    {H::sectionGroupe, {"HistoArticles.EnTete", "Ligne.Quantite"}},
    {H::sectionTotalDepot, {"Depot.Code", "Ligne.Quantite"}},
};

class HistoAchatArticle : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    m_dossier.Currency("EUR", "Euro", 1);
  }
  report_bench::Document Piece(uint8_t type, int32_t number, const EDate& date, const report_bench::Fields& f = {}) {
    return m_dossier.AddDocument(type, "D", number, date, "F1", f);
  }
  H* Provider(bool bons = false) {
    auto* p = new H;
    p->m_bonsReception = bons;
    p->m_debut = EDate(2026, 1, 1);
    p->m_fin = EDate(2026, 12, 31);
    return p;
  }
  // Fills and plays; the callback's result (-1: the fill failed).
  int Play(H* provider, std::vector<Section> sections = kSections) {
    if (!provider->Fill()) {
      delete provider;
      return -1;
    }
    m_rows = provider->RowCount();
    m_run = std::make_unique<report_bench::Run>(kFamilleHistoAchats, std::move(sections));
    return m_run->Play(provider, &H::Callback);
  }
  // The stream as "2 7 3 | 4 A1 3 | 9 EUR 3".
  std::string Stream() const {
    std::string text;
    for (const report_bench::Played& s : m_run->Stream()) {
      if (!text.empty()) text += " | ";
      text += std::to_string(s.section);
      const auto n = [&](const char* f) { return std::to_string(static_cast<int>(s.Number(f))); };
      switch (s.section) {
        case H::sectionDepot: text += " " + s["Depot.Code"]; break;
        case H::sectionDevise: text += " " + s["Devises.Code"]; break;
        case H::sectionLigne:
        case H::sectionLigneMarquee: text += " " + s["Ligne.NumPiece"] + " " + n("Ligne.Quantite"); break;
        case H::sectionArticle:
        case H::sectionArticleMarque: text += " " + s["Article.CodeArt"] + " " + n("Ligne.Quantite"); break;
        case H::sectionFamille:
        case H::sectionFamilleMarquee: text += " " + s["Famille.Code"] + " " + n("Ligne.Quantite"); break;
        case H::sectionTotal: text += " " + s["Devises.Code"] + " " + n("Ligne.Quantite"); break;
        case H::sectionGroupe: text += " " + s["HistoArticles.EnTete"] + " " + n("Ligne.Quantite"); break;
        default: text += " " + s["Depot.Code"] + " " + n("Ligne.Quantite");
      }
    }
    return text;
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
  long m_rows = 0;  // of the last fill
};

// Supplier invoices read only type-12 lines, receipt notes only type 11,
// never a ticket; the period takes both of its ends.
TEST_F(HistoAchatArticle, EachCommandReadsItsOwnTypeWithinThePeriod) {
  m_dossier.Article("A1");
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 1, EDate(2026, 1, 1)), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 2, EDate(2026, 12, 31)), "A1", 3);
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 3, EDate(2027, 1, 1)), "A1", 50);
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 4, EDate(2025, 12, 31)), "A1", 60);
  m_dossier.Line(Piece(TypePiece::kBonReception, 5, EDate(2026, 2, 28)), "A1", 7);
  m_dossier.Line(Piece(TypePiece::kTicketCaisse, 6, EDate(2026, 6, 1)), "A1", 9);
  EXPECT_EQ(Play(Provider(false)), 1);
  EXPECT_EQ(Stream(), "2 1 2 | 2 2 3 | 4 A1 5 | 9 EUR 5") << m_run->Text();
  EXPECT_EQ(Play(Provider(true)), 1) << m_rows;
  EXPECT_EQ(Stream(), "2 5 7 | 4 A1 7 | 9 EUR 7") << m_run->Text();
  EXPECT_EQ(ToQString(H::TitreOf(false)), QStringLiteral("Historique des achats par article"));
  EXPECT_EQ(ToQString(H::TitreOf(true)), ToQString(Chaine("Historique des bons de réceptions par article")));
}

// Sorted by designation: a group total after each designation, headed by
// the field's description, " : " and the value ("Aucun" when empty); no
// article totals. Without the detail only the totals play.
TEST_F(HistoAchatArticle, ASortOnTheDesignationTotalsEachGroupAndTheDetailCanBeLeftOut) {
  m_dossier.Article("A1", {{"Designation", "Vis"}});
  m_dossier.Article("A2", {{"Designation", "Vis"}});
  m_dossier.Article("A3", {{"Designation", ""}});
  m_dossier.Article("A4", {{"Designation", "Boulon"}});
  int32_t n = 0;
  for (const char* a : {"A1", "A2", "A3", "A4"}) {
    ++n;
    m_dossier.Line(Piece(TypePiece::kFactureFournisseur, n, EDate(2026, 3, 31)), a, n);
  }
  // The trace is in UTF-8, the test's texts in the program's code page.
  const auto utf8 = [](const char* text) { return ToQString(Chaine(text)).toStdString(); };
  auto sorted = [&](bool detail) {
    H* p = Provider();
    p->m_champTri = dict::Article::Designation.id;
    p->m_descriptionTri = Chaine("Désignation");
    p->m_detail = detail;
    return p;
  };
  EXPECT_EQ(Play(sorted(true)), 1) << m_rows;
  EXPECT_EQ(Stream(), utf8("2 3 3 | 10 Désignation : Aucun 3 | 2 4 4 | 10 Désignation : Boulon 4 | 2 1 1 | 2 2 2 | "
                           "10 Désignation : Vis 3 | 9 EUR 10"))
      << m_run->Text();
  EXPECT_EQ(Play(sorted(false)), 1);
  EXPECT_EQ(Stream(), utf8("10 Désignation : Aucun 3 | 10 Désignation : Boulon 4 | 10 Désignation : Vis 3 | 9 EUR 10"))
      << m_run->Text();
}

// Without a line nothing plays and the report is not ended; with the
// local currency one block in the company's currency, otherwise a block
// per currency; the range "EUR" to "" keeps the currencies from "EUR" on.
TEST_F(HistoAchatArticle, CurrencyBlocksAndAnOpenEndedCurrencyRange) {
  m_dossier.Article("A1");
  EXPECT_EQ(Play(Provider()), 1);
  EXPECT_TRUE(m_run->Stream().empty()) << m_run->Text();
  EXPECT_FALSE(m_run->Produced());

  m_dossier.Currency("USD", "Dollar US", 1.1);
  m_dossier.Currency("CHF", "Franc suisse", 0.9);
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 1, EDate(2026, 5, 5)), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 2, EDate(2026, 5, 6), {{"CodeDevise", "USD"}}), "A1", 3,
                 {{"CodeDevise", "USD"}});
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 3, EDate(2026, 5, 7), {{"CodeDevise", "CHF"}}), "A1", 4,
                 {{"CodeDevise", "CHF"}});
  H* local = Provider();
  local->m_printEuro = 1;
  EXPECT_EQ(Play(local), 1);
  EXPECT_EQ(Stream(), "2 1 2 | 2 2 3 | 2 3 4 | 4 A1 9 | 9 EUR 9") << m_run->Text();
  H* blocs = Provider();
  blocs->m_printEuro = 0;
  EXPECT_EQ(Play(blocs), 1);
  // Sorted by code, a document is read before any currency change: no
  // currency header.
  EXPECT_EQ(Stream(), "2 3 4 | 4 A1 4 | 9 CHF 4 | 2 1 2 | 4 A1 2 | 9 EUR 2 | 2 2 3 | 4 A1 3 | 9 USD 3")
      << m_run->Text();
  H* range = Provider();
  range->m_printEuro = 0;
  range->m_deviseDe = "EUR";
  EXPECT_EQ(Play(range), 1);
  // "Euro" and "Franc suisse" lie from "EUR" on, "Dollar US" before.
  EXPECT_EQ(Stream(), "2 3 4 | 4 A1 4 | 9 CHF 4 | 2 1 2 | 4 A1 2 | 9 EUR 2") << m_run->Text();
}

// With the depot filter each depot opens a new page with its header and
// closes with its total; a depot outside the range gives no row.
TEST_F(HistoAchatArticle, TheDepotFilterBreaksPerDepotWithinItsRange) {
  m_dossier.AddDepot("2", "Annexe");
  m_dossier.AddDepot("3", "Hors plage");
  m_dossier.Article("A1");
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 1, EDate(2026, 4, 30)), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 2, EDate(2026, 4, 30)), "A1", 3, {{"CodeDepot", "2"}});
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 3, EDate(2026, 4, 30)), "A1", 9, {{"CodeDepot", "3"}});
  H* p = Provider();
  p->m_filtreDepot = true;
  p->m_depotA = "2";
  EXPECT_EQ(Play(p), 1);
  EXPECT_EQ(Stream(), "0 1 | 2 1 2 | 4 A1 2 | 11 1 2 | 0 2 | 2 2 3 | 4 A1 3 | 11 2 3 | 9 EUR 5") << m_run->Text();
}

// Preparing and printing the history changes nothing in the dossier: the
// component lines left under a simple article stay; a cancelled run
// leaves no work table behind.
TEST_F(HistoAchatArticle, PreparingAndPrintingChangesNothingAndACancelLeavesNoWorkTable) {
  m_dossier.Article("S");
  m_dossier.Article("V");
  const report_bench::Document d = Piece(TypePiece::kFactureFournisseur, 1, EDate(2026, 8, 31));
  m_dossier.Line(d, "S", 1);
  m_dossier.ComponentLine(d, 1, "V", 4);
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 2, EDate(2026, 9, 1)), "S", 2);
  auto count = [](uint32_t table) {
    EDataTable t(table, nullptr);
    long n = 0;
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) ++n;
    return n;
  };
  const long lines = count(dict::Ligne::kTableId), components = count(dict::LigneComp::kTableId);
  EXPECT_EQ(Play(Provider()), 1);
  EXPECT_EQ(Stream(), "2 1 1 | 2 2 2 | 4 S 3 | 9 EUR 3") << m_run->Text();
  EXPECT_EQ(count(dict::Ligne::kTableId), lines);
  EXPECT_EQ(count(dict::LigneComp::kTableId), components);
  EXPECT_EQ(components, 1);

  // The user cancels after the first line: the run stops there.
  auto* stopping = new report_bench::Stopping<H>(1);
  stopping->m_debut = EDate(2026, 1, 1);
  stopping->m_fin = EDate(2026, 12, 31);
  std::vector<Section> sections = kSections;
  sections[H::sectionLigne].stop = true;
  EXPECT_EQ(Play(stopping, sections), 0);
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{2})) << m_run->Text();

  // The fill cancelled: no rows kept, and no work table left in the
  // dossier's dictionary, as after each run.
  DDico* dico = ESchema::GetCurrent()->GetDico()->GetDico();
  const int rubriques = dico->GetNbRubrics();
  {
    H provider;
    provider.m_debut = EDate(2026, 1, 1);
    provider.m_fin = EDate(2026, 12, 31);
    EXPECT_FALSE(provider.Fill([](const Chaine&, const Chaine&) { return true; }));
    EXPECT_EQ(provider.GetWorkTable(), nullptr);
    EXPECT_EQ(provider.RowCount(), 0);
    EXPECT_EQ(dico->GetNbRubrics(), rubriques);
    ASSERT_TRUE(provider.Fill());
    EXPECT_EQ(dico->GetNbRubrics(), rubriques + 1);
  }
  EXPECT_EQ(dico->GetNbRubrics(), rubriques);
}

// The model that comes with the program prints the period, the lines with
// their document and supplier, the article's total and the grand total.
TEST_F(HistoAchatArticle, TheProgramsModelPrintsTheLinesAndTheirTotals) {
  m_dossier.Article("VIS", {{"Designation", "Vis inox"}});
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 41, EDate(2026, 6, 30)), "VIS", 12, {{"PxUnitHT", 0.5}});
  H* provider = Provider();
  provider->m_printEuro = 1;
  ASSERT_TRUE(provider->Fill());
  QTemporaryDir dir;
  const QString text =
      report_bench::PlayProgramModel(provider, &H::Callback, dir.filePath(QStringLiteral("ha.pdf")));
  for (const QString& expected : {QStringLiteral("Historique des achats par article"),
                                  QStringLiteral("Du 01/01/2026 au 31/12/2026"), QStringLiteral("D41 30/06/2026 F1"),
                                  QStringLiteral("Total VIS Vis inox 12,00"), QString::fromUtf16(u"Total général")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

class HistoAchatArticleDialog : public report_bench::DialogTest {};

// The command: the dialog closed by each output runs the report once (the
// PDF into the temporary file of its title), a cancel runs nothing; the
// detail box reaches the provider.
TEST_F(HistoAchatArticleDialog, EachClosingRunsOrCancelsAndTheDetailBoxApplies) {
  m_dossier.Article("A1");
  m_dossier.Line(m_dossier.AddDocument(TypePiece::kBonReception, "BR", 1, EDate(2026, 3, 1), "F1"), "A1", 2);
  struct Case {
    int closing;
    int runs;
  } cases[] = {{ID_REPORT_PREVIEW, 1}, {ID_REPORT_PDF, 1}, {0, 0}};
  for (const Case& c : cases) {
    const statistics_test::Closed closed =
        statistics_test::CloseWith([] { return RunHistoAchatArticle(nullptr, true); }, c.closing);
    EXPECT_TRUE(closed.shown) << c.closing;
    EXPECT_EQ(closed.ran, c.runs == 1) << c.closing;
    EXPECT_EQ(closed.runs, c.runs) << c.closing;
    if (c.closing == ID_REPORT_PDF) {
      EXPECT_EQ(closed.path, ToQString(GetTempPdfPath(H::TitreOf(true))));
    }
  }
  H provider;
  CPrintHistoAchatArticle dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Historique des achats par article"));
  dialog.GetGeneralPage()->GetNoDetailBox()->setChecked(true);
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_FALSE(provider.m_detail);
  EXPECT_EQ(provider.m_champTri, dict::Article::CodeArt.id);
}

}  // namespace histo_achat_article_test
