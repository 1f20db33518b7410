// The article sales history's walk, run on the report bench: which
// documents count (a ticket once, through its invoice), the group headers
// and totals of the sorts, the detail left out, the register's prefix, and
// that preparing it changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/LigneComp.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/CPrintHistoAchatArticle.h"
#include "reports/statistics/SPrintHistoArticle.h"
#include "tests/reports/statistics/CommandClosing.h"
#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace histo_article_test {

using report_bench::Section;
using H = SPrintHistoArticle;

const std::vector<Section> kSections = {
    {H::sectionDepot, {"Depot.Code"}},
    {H::sectionEnTete, {"HistoArticles.EnTete"}},
    {H::sectionLigne, {"Ligne.NumPiece", "Ligne.Quantite"}},
    {H::sectionLigneMarquee, {"Ligne.NumPiece", "Ligne.Quantite"}},
    {H::sectionArticle, {"Article.CodeArt", "Ligne.Quantite"}},
    {H::sectionArticleMarque, {"Article.CodeArt", "Ligne.Quantite"}},
    {H::sectionFamille, {"Famille.Code", "Ligne.Quantite"}},
    {H::sectionFamilleMarquee, {"Famille.Code", "Ligne.Quantite"}},
    {H::sectionTotal, {"Devises.Code", "Ligne.Quantite"}},
    {H::sectionGroupe, {"HistoArticles.EnTete", "Ligne.Quantite"}},
    {H::sectionTotalDepot, {"Depot.Code", "Ligne.Quantite"}},
    {H::sectionComposant, {"LigneComp.NumPiece", "LigneComp.Quantite"}},
    {H::sectionComposantMarque, {"LigneComp.NumPiece", "LigneComp.Quantite"}},
    {H::sectionVendeur, {"Representant.Code"}},
    {H::sectionTotalVendeur, {"Representant.Code", "Ligne.Quantite"}},
    {H::sectionNatureOffre, {"NaturesOffres.Libelle", "Ligne.Quantite"}},
};

class HistoArticle : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    m_dossier.Currency("EUR", "Euro", 1);
  }
  report_bench::Document Piece(uint8_t type, const char* prefix, int32_t number, const report_bench::Fields& f = {}) {
    return m_dossier.AddDocument(type, prefix, number, EDate(2026, 12, 31), "C1", f);
  }
  H* Provider(bool bons = false, bool offerts = false) {
    auto* p = new H(offerts);
    p->m_bonsLivraison = bons;
    p->m_debut = EDate(2026, 12, 1);
    p->m_fin = EDate(2026, 12, 31);
    p->m_descriptionTri = "Code";
    return p;
  }
  int Play(H* provider) {
    if (!provider->Fill()) {
      delete provider;
      return -1;
    }
    m_run = std::make_unique<report_bench::Run>(provider->m_offerts ? kFamilleHistoOfferts : kFamilleHistoVentes,
                                                kSections);
    return m_run->Play(provider, &H::Callback);
  }
  // The stream as "1 Code : A1 | 2 7 3 | 4 A1 3 | 9 EUR 3", in the
  // program's code page.
  std::string Stream() const {
    std::string text;
    for (const report_bench::Played& s : m_run->Stream()) {
      if (!text.empty()) text += " | ";
      text += std::to_string(s.section);
      const auto n = [&](const char* f) { return std::to_string(static_cast<int>(s.Number(f))); };
      switch (s.section) {
        case H::sectionEnTete: text += " " + s["HistoArticles.EnTete"]; break;
        case H::sectionLigne:
        case H::sectionLigneMarquee: text += " " + s["Ligne.NumPiece"] + " " + n("Ligne.Quantite"); break;
        case H::sectionArticle:
        case H::sectionArticleMarque: text += " " + s["Article.CodeArt"] + " " + n("Ligne.Quantite"); break;
        case H::sectionTotal: text += " " + s["Devises.Code"] + " " + n("Ligne.Quantite"); break;
        case H::sectionGroupe: text += " " + s["HistoArticles.EnTete"] + " " + n("Ligne.Quantite"); break;
        case H::sectionComposant:
        case H::sectionComposantMarque:
          text += " " + s["LigneComp.NumPiece"] + " " + n("LigneComp.Quantite");
          break;
        case H::sectionVendeur: text += " " + s["Representant.Code"]; break;
        case H::sectionTotalVendeur: text += " " + s["Representant.Code"] + " " + n("Ligne.Quantite"); break;
        case H::sectionNatureOffre: text += " " + s["NaturesOffres.Libelle"] + " " + n("Ligne.Quantite"); break;
        default: text += " " + s["Depot.Code"] + " " + n("Ligne.Quantite");
      }
    }
    return FromQString(QString::fromStdString(text)).GetString();
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
};

// A ticket transferred into an invoice counts once, through the invoice,
// in both modes; a ticket never transferred counts; the delivery-note mode
// reads the notes and the tickets, not the invoices.
TEST_F(HistoArticle, ATicketCountsOnceAndEachModeReadsItsDocuments) {
  m_dossier.Article("A1");
  m_dossier.Line(Piece(TypePiece::kFacture, "D", 1), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kTicketCaisse, "D", 2, {{"TypeTransfert", TypePiece::kFacture}}), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kTicketCaisse, "D", 3), "A1", 5);
  m_dossier.Line(Piece(TypePiece::kBonLivraison, "D", 4), "A1", 7);
  EXPECT_EQ(Play(Provider(false)), 1);
  EXPECT_EQ(Stream(), "1 Code : A1 | 2 1 2 | 2 3 5 | 4 A1 7 | 9 EUR 7") << m_run->Text();
  EXPECT_EQ(Play(Provider(true)), 1);
  EXPECT_EQ(Stream(), "1 Code : A1 | 2 4 7 | 2 3 5 | 4 A1 12 | 9 EUR 12") << m_run->Text();
  EXPECT_EQ(ToQString(H::TitreOf(false)), QStringLiteral("Historique des ventes par article"));
  EXPECT_EQ(ToQString(H::TitreOf(true)), QStringLiteral("Historique des bons de livraisons par article"));
}

// Sorted by designation each group opens with its header (the
// description, " : " and the value, "Aucun" when empty) and closes with its
// total (section 16); without the detail, headers and totals only.
TEST_F(HistoArticle, EachGroupOpensWithItsHeaderAndTheDetailCanBeLeftOut) {
  m_dossier.Article("A1", {{"Designation", "Vis"}});
  m_dossier.Article("A2", {{"Designation", "Vis"}});
  m_dossier.Article("A3", {{"Designation", ""}});
  m_dossier.Article("A4", {{"Designation", "Boulon"}});
  int32_t n = 0;
  for (const char* a : {"A1", "A2", "A3", "A4"}) {
    ++n;
    m_dossier.Line(Piece(TypePiece::kFacture, "D", n), a, n);
  }
  auto sorted = [&](bool detail) {
    H* p = Provider();
    p->m_champTri = dict::Article::Designation.id;
    p->m_descriptionTri = "Désignation";
    p->m_detail = detail;
    return p;
  };
  EXPECT_EQ(Play(sorted(true)), 1);
  EXPECT_EQ(Stream(), "1 Désignation : Aucun | 2 3 3 | 16 Désignation : Aucun 3 | 1 Désignation : Boulon | 2 4 4 | "
                      "16 Désignation : Boulon 4 | 1 Désignation : Vis | 2 1 1 | 2 2 2 | 16 Désignation : Vis 3 | "
                      "9 EUR 10")
      << m_run->Text();
  EXPECT_EQ(Play(sorted(false)), 1);
  EXPECT_EQ(Stream(), "1 Désignation : Aucun | 16 Désignation : Aucun 3 | 1 Désignation : Boulon | "
                      "16 Désignation : Boulon 4 | 1 Désignation : Vis | 16 Désignation : Vis 3 | 9 EUR 10")
      << m_run->Text();
}

// At a register only the documents of its prefix count; an empty article
// table plays no section and does not end the report.
TEST_F(HistoArticle, ARegisterReadsItsOwnPrefixAndNoLinePlaysNothing) {
  EXPECT_EQ(Play(Provider()), 1);
  EXPECT_TRUE(m_run->Stream().empty()) << m_run->Text();
  EXPECT_FALSE(m_run->Produced());
  m_dossier.Article("A1");
  m_dossier.Line(Piece(TypePiece::kTicketCaisse, "T1", 1), "A1", 1);
  m_dossier.Line(Piece(TypePiece::kTicketCaisse, "T2", 2), "A1", 4);
  H* caisse = Provider();
  caisse->m_prefixeCaisse = "T1";
  EXPECT_EQ(Play(caisse), 1);
  EXPECT_EQ(Stream(), "1 Code : A1 | 2 1 1 | 4 A1 1 | 9 EUR 1") << m_run->Text();
}

// At the register only its tickets are read, in each mode; the period's
// ends are kept, the next day's ticket (a new year) is not.
TEST_F(HistoArticle, TheRegistersHistoryReadsTicketsOnly) {
  m_dossier.Article("A1");
  m_dossier.Line(Piece(TypePiece::kFacture, "D", 1), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kBonLivraison, "D", 2), "A1", 3);
  m_dossier.Line(Piece(TypePiece::kTicketCaisse, "D", 3), "A1", 5);
  m_dossier.Line(m_dossier.AddDocument(TypePiece::kTicketCaisse, "D", 4, EDate(2026, 12, 1), "C1"), "A1", 7);
  m_dossier.Line(m_dossier.AddDocument(TypePiece::kTicketCaisse, "D", 5, EDate(2027, 1, 1), "C1"), "A1", 11);
  for (const bool bons : {false, true}) {
    H* caisse = Provider(bons);
    caisse->m_caisse = true;
    EXPECT_EQ(Play(caisse), 1);
    EXPECT_EQ(Stream(), "1 Code : A1 | 2 4 7 | 2 3 5 | 4 A1 12 | 9 EUR 12") << m_run->Text();
  }
}

// The offered articles: only the tickets' offered lines outside a
// subscription, under each seller's header and total (a line without
// seller first), then the summary by offer nature after the grand total;
// the reps page bounds the sellers, a line without seller passing.
TEST_F(HistoArticle, TheOfferedArticlesBreakBySellerAndSumUpByNature) {
  m_dossier.Article("A1");
  m_dossier.Article("A2");
  m_dossier.Add("Representant", {{"Code", "V1"}, {"Nom", "Alain"}});
  m_dossier.Add("Representant", {{"Code", "V2"}, {"Nom", "Zoé"}});
  m_dossier.Add("NaturesOffres", {{"Ident", 1}, {"Libelle", "Cadeau"}});
  m_dossier.Add("NaturesOffres", {{"Ident", 2}, {"Libelle", "Fidélité"}});
  const report_bench::Document t = Piece(TypePiece::kTicketCaisse, "T1", 1);
  auto offert = [](const char* vendeur, int nature) {
    return report_bench::Fields{{"FlagFidelite", 1}, {"CodeRepresentant", vendeur}, {"NatureOffre", nature}};
  };
  m_dossier.Line(t, "A1", 1, offert("V2", 1));
  m_dossier.Line(t, "A2", 2, offert("V1", 2));
  m_dossier.Line(t, "A1", 4, offert("V1", 1));
  m_dossier.Line(t, "A1", 8, offert("", 2));
  m_dossier.Line(t, "A1", 16, offert("V9", 1));
  m_dossier.Line(t, "A1", 32);
  report_bench::Fields abonnement = offert("V1", 1);
  abonnement.push_back({"NumAbonnement", 5});
  m_dossier.Line(t, "A1", 64, abonnement);
  m_dossier.Line(Piece(TypePiece::kFacture, "F", 2), "A1", 128, offert("V1", 1));
  H* plain = Provider(false, true);
  EXPECT_EQ(ToQString(H::TitreOf(false, true)), QStringLiteral("Historique des articles offerts"));
  EXPECT_EQ(Play(plain), 1);
  EXPECT_EQ(Stream(), "1 Code : A1 | 2 1 1 | 2 1 4 | 2 1 8 | 2 1 16 | 4 A1 29 | 1 Code : A2 | 2 1 2 | 4 A2 2 | 9 EUR 31")
      << m_run->Text();
  H* vendeurs = Provider(false, true);
  vendeurs->m_ruptureVendeur = true;
  vendeurs->m_recapNatures = true;
  vendeurs->m_repsActifs = true;
  vendeurs->m_repCodeDe = "V1";
  EXPECT_EQ(Play(vendeurs), 1);
  EXPECT_EQ(Stream(), "18  | 1 Code : A1 | 2 1 8 | 4 A1 8 | 19  8 | 18 V1 | 1 Code : A1 | 2 1 4 | 4 A1 4 | "
                      "1 Code : A2 | 2 1 2 | 4 A2 2 | 19 V1 6 | 18 V2 | 1 Code : A1 | 2 1 1 | 4 A1 1 | 19 V2 1 | "
                      "9 EUR 15 | 20 Cadeau 5 | 20 Fidélité 10")
      << m_run->Text();
}

// Out of the company's currency a seller's total closes before each
// currency block's total, and the seller opens again in the next block.
TEST_F(HistoArticle, ASellersTotalClosesBeforeEachCurrencyBlock) {
  m_dossier.Currency("USD", "Dollar", 1.1);
  m_dossier.Article("A1");
  m_dossier.Add("Representant", {{"Code", "V1"}, {"Nom", "Alain"}});
  const report_bench::Document t = Piece(TypePiece::kTicketCaisse, "T1", 1);
  m_dossier.Line(t, "A1", 3, {{"FlagFidelite", 1}, {"CodeRepresentant", "V1"}, {"CodeDevise", "EUR"}});
  m_dossier.Line(t, "A1", 5, {{"FlagFidelite", 1}, {"CodeRepresentant", "V1"}, {"CodeDevise", "USD"}});
  H* vendeurs = Provider(false, true);
  vendeurs->m_ruptureVendeur = true;
  vendeurs->m_printEuro = 0;
  EXPECT_EQ(Play(vendeurs), 1);
  EXPECT_EQ(Stream(), "18 V1 | 1 Code : A1 | 2 1 3 | 4 A1 3 | 19 V1 3 | 9 EUR 3 | 18 V1 | 1 Code : A1 | 2 1 5 | "
                      "4 A1 5 | 19 V1 5 | 9 USD 5")
      << m_run->Text();
}

// A simple article whose line still has component lines prints its line;
// the dossier keeps those component lines.
TEST_F(HistoArticle, ASimpleArticlesLeftoverComponentLinesStay) {
  m_dossier.Article("S");
  m_dossier.Article("V");
  const report_bench::Document d = Piece(TypePiece::kFacture, "D", 9);
  m_dossier.Line(d, "S", 3);
  m_dossier.ComponentLine(d, 1, "V", 6);
  EXPECT_EQ(Play(Provider()), 1);
  EXPECT_EQ(Stream(), "1 Code : S | 2 9 3 | 4 S 3 | 9 EUR 3") << m_run->Text();
  EDataTable composants(dict::LigneComp::kTableId, nullptr);
  EXPECT_GE(composants.GetFirst(0), 0) << "the component line is still there";
}

// "Simples et Composants": the composed article K (2 V a piece) gives the
// component line under its line rather than its line, printed under V
// with the quantity its definition gives while the dossier keeps its 0;
// V's own line and the component line it is read from as the component
// come once; a package gives nothing. Without the choice, the lines only.
TEST_F(HistoArticle, SimplesEtComposantsGivesTheComponentLinesOnce) {
  m_dossier.Article("K", {{"TypeArt", 1}});
  m_dossier.Article("P", {{"TypeArt", 2}});
  m_dossier.Article("V");
  m_dossier.Add("Composant", {{"CodeCompose", "K"}, {"CodeComposant", "V"}, {"Quantite", 2.0}});
  m_dossier.Add("Composant", {{"CodeCompose", "P"}, {"CodeComposant", "V"}, {"Quantite", 5.0}});
  const report_bench::Document k = Piece(TypePiece::kFacture, "D", 10);
  m_dossier.Line(k, "K", 3);
  m_dossier.ComponentLine(k, 1, "V", 0, {{"CodeDevise", "EUR"}});
  m_dossier.Line(Piece(TypePiece::kFacture, "D", 11), "V", 4);
  const report_bench::Document p = Piece(TypePiece::kFacture, "D", 12);
  m_dossier.Line(p, "P", 1);
  m_dossier.ComponentLine(p, 1, "V", 5, {{"CodeDevise", "EUR"}});
  H* composants = Provider();
  composants->m_composants = true;
  EXPECT_EQ(Play(composants), 1);
  EXPECT_EQ(Stream(), "1 Code : V | 10 10 6 | 2 11 4 | 10 12 5 | 4 V 15 | 9 EUR 15") << m_run->Text();
  EDataTable stored(dict::LigneComp::kTableId, nullptr);
  ASSERT_GE(stored.GetFirst(0), 0);
  EXPECT_EQ(RecordGet<double>(static_cast<const uint8_t*>(stored.GetBuffer()), dict::LigneComp::Quantite.offset), 0) << "left to the repair";
  EXPECT_EQ(Play(Provider()), 1);
  EXPECT_EQ(Stream(), "1 Code : K | 2 10 3 | 4 K 3 | 1 Code : P | 2 12 1 | 4 P 1 | 1 Code : V | 2 11 4 | 4 V 4 | "
                      "9 EUR 8")
      << m_run->Text();
  // A component line whose document is gone is neither printed nor
  // totalled.
  m_dossier.ComponentLine({TypePiece::kFacture, "D", 13, EDate(2026, 12, 31), "C1"}, 1, "V", 9,
                          {{"CodeDevise", "EUR"}});
  H* orphelin = Provider();
  orphelin->m_composants = true;
  EXPECT_EQ(Play(orphelin), 1);
  EXPECT_EQ(Stream(), "1 Code : V | 10 10 6 | 2 11 4 | 10 12 5 | 4 V 15 | 9 EUR 15") << m_run->Text();
}

// In the delivery-note mode a composed article's component lines of the
// invoices count beside those of the notes (a note invoiced counts twice
// there), while its simple components read notes and tickets only.
TEST_F(HistoArticle, TheDeliveryNoteModeReadsTheInvoicesComponentLinesOfAComposedArticle) {
  m_dossier.Article("K", {{"TypeArt", 1}});
  m_dossier.Article("V");
  m_dossier.Add("Composant", {{"CodeCompose", "K"}, {"CodeComposant", "V"}, {"Quantite", 1.0}});
  const report_bench::Document bl = Piece(TypePiece::kBonLivraison, "B", 20);
  const report_bench::Document fa = Piece(TypePiece::kFacture, "F", 21);
  for (const report_bench::Document& d : {bl, fa}) {
    m_dossier.Line(d, "K", 2);
    m_dossier.ComponentLine(d, 1, "V", 2, {{"CodeDevise", "EUR"}});
  }
  H* composants = Provider(true);
  composants->m_composants = true;
  EXPECT_EQ(Play(composants), 1);
  EXPECT_EQ(Stream(), "1 Code : V | 10 20 2 | 10 21 2 | 4 V 4 | 9 EUR 4") << m_run->Text();
  // Only V selected: the notes and tickets alone.
  H* seul = Provider(true);
  seul->m_composants = true;
  seul->m_selection.codeDe = seul->m_selection.codeA = "V";
  EXPECT_EQ(Play(seul), 1);
  EXPECT_EQ(Stream(), "1 Code : V | 10 20 2 | 4 V 2 | 9 EUR 2") << m_run->Text();
}

// The model that comes with the program prints the group's header, the
// line, the article's total and the grand total.
TEST_F(HistoArticle, TheProgramsModelPrintsTheHeaderLinesAndTotals) {
  m_dossier.Article("VIS", {{"Designation", "Vis inox"}});
  m_dossier.Line(Piece(TypePiece::kFacture, "FA", 41), "VIS", 12, {{"PxUnitHT", 0.5}});
  H* provider = Provider();
  provider->m_printEuro = 1;
  ASSERT_TRUE(provider->Fill());
  QTemporaryDir dir;
  const QString text =
      report_bench::PlayProgramModel(provider, &H::Callback, dir.filePath(QStringLiteral("hv.pdf")));
  for (const QString& expected : {QStringLiteral("Historique des ventes par article"), QStringLiteral("Code : VIS"),
                                  QStringLiteral("FA41 31/12/2026 C1"), QStringLiteral("Total VIS Vis inox 12,00"),
                                  QString::fromUtf16(u"Total général")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

// The register's model of the offered articles prints the seller's
// header and total and the summary by offer nature.
TEST_F(HistoArticle, TheOfferedArticlesModelPrintsSellersAndNatures) {
  m_dossier.Article("VIS", {{"Designation", "Vis inox"}});
  m_dossier.Add("Representant", {{"Code", "V1"}, {"Nom", "Alain"}});
  m_dossier.Add("NaturesOffres", {{"Ident", 3}, {"Libelle", "Cadeau"}});
  m_dossier.Line(Piece(TypePiece::kTicketCaisse, "T1", 41), "VIS", 2,
                 {{"FlagFidelite", 1}, {"CodeRepresentant", "V1"}, {"NatureOffre", 3}});
  H* provider = Provider(false, true);
  provider->m_printEuro = 1;
  provider->m_ruptureVendeur = provider->m_recapNatures = true;
  ASSERT_TRUE(provider->Fill());
  QTemporaryDir dir;
  const QString text =
      report_bench::PlayProgramModel(provider, &H::Callback, dir.filePath(QStringLiteral("ho.pdf")))
          .normalized(QString::NormalizationForm_KC);  // the "ff" ligature of the PDF's font
  for (const QString& expected : {QStringLiteral("Historique des articles offerts"), QStringLiteral("Vendeur V1 Alain"),
                                  QStringLiteral("Total vendeur V1"), QString::fromUtf16(u"Nature d'offre Cadeau"),
                                  QString::fromUtf16(u"Total général")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

class HistoArticleDialog : public report_bench::DialogTest {};

// The command: each output runs the report once, a cancel nothing; the
// dialog has its registers page and applies the detail box.
TEST_F(HistoArticleDialog, EachClosingRunsOrCancelsAndTheDialogHasItsRegistersPage) {
  m_dossier.Article("A1");
  m_dossier.Line(m_dossier.AddDocument(TypePiece::kBonLivraison, "BL", 1, EDate(2026, 3, 1), "C1"), "A1", 2);
  struct Case {
    int closing;
    int runs;
  } cases[] = {{ID_REPORT_PREVIEW, 1}, {ID_REPORT_PDF, 1}, {0, 0}};
  for (const Case& c : cases) {
    const statistics_test::Closed closed =
        statistics_test::CloseWith([] { return RunHistoArticle(nullptr, true); }, c.closing);
    EXPECT_TRUE(closed.shown) << c.closing;
    EXPECT_EQ(closed.runs, c.runs) << c.closing;
    if (c.closing == ID_REPORT_PDF) {
      EXPECT_EQ(closed.path, ToQString(GetTempPdfPath(H::TitreOf(true))));
    }
  }
  H provider;
  CDlgPrintHistoArticle dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Historique des ventes par article"));
  ASSERT_TRUE(dialog.GetRegisterPage());
  dialog.GetGeneralPage()->GetNoDetailBox()->setChecked(true);
  ASSERT_TRUE(dialog.GetGeneralPage()->GetComponentsButton());
  EXPECT_FALSE(dialog.GetGeneralPage()->GetComponentsButton()->isChecked()) << "Simples et Composés first";
  dialog.GetGeneralPage()->GetComponentsButton()->setChecked(true);
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_FALSE(provider.m_detail);
  EXPECT_TRUE(provider.m_composants);
  EXPECT_TRUE(provider.m_prefixeCaisse.IsEmpty()) << "every register";
}

// The register's offered articles: its "Général" page with the seller
// break and the summary, a reps page after the articles', no currencies
// page nor articles choice; the closings as in the back office.
TEST_F(HistoArticleDialog, TheOfferedArticlesDialogHasItsSellerBreakAndRepsPage) {
  m_dossier.Article("A1");
  m_dossier.Line(m_dossier.AddDocument(TypePiece::kTicketCaisse, "T1", 1, EDate(2026, 3, 1), "C1"), "A1", 2,
                 {{"FlagFidelite", 1}});
  for (const int closing : {static_cast<int>(ID_REPORT_PREVIEW), 0}) {
    const statistics_test::Closed closed =
        statistics_test::CloseWith([] { return RunHistoArticle(nullptr, false, true, true); }, closing);
    EXPECT_TRUE(closed.shown) << closing;
    EXPECT_EQ(closed.runs, closing ? 1 : 0) << closing;
  }
  H provider(true);
  CDlgPrintHistoArticle dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Historique des articles offerts"));
  EXPECT_FALSE(dialog.GetCurrencyPage());
  EXPECT_TRUE(dialog.GetRepresentativePage());
  EXPECT_FALSE(dialog.GetGeneralPage()->GetComponentsButton());
  ASSERT_TRUE(dialog.GetGeneralPage()->GetSellerBox());
  ASSERT_TRUE(dialog.GetGeneralPage()->GetSummaryBox());
  dialog.GetGeneralPage()->GetSellerBox()->setChecked(true);
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_TRUE(provider.m_ruptureVendeur);
  EXPECT_FALSE(provider.m_recapNatures);
  EXPECT_TRUE(provider.m_caisse);
  EXPECT_FALSE(provider.m_composants);
  // The back office's dialog has neither.
  H ventes;
  CDlgPrintHistoArticle back(&ventes);
  EXPECT_TRUE(back.GetCurrencyPage());
  EXPECT_FALSE(back.GetRepresentativePage());
  EXPECT_FALSE(back.GetGeneralPage()->GetSellerBox());
}

}  // namespace histo_article_test
