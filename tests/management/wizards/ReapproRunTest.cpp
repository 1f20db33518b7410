// The automatic reorder's run: the quantities the rule gives, which
// supplier's order an article goes to, one order per supplier in code
// order, the articles that are never ordered, and a run that fails
// leaving nothing (no order, no line, no number, no ordered article).
#include <gtest/gtest.h>

#include <map>

#include "business/documents/CTQtemp.h"
#include "management/editor/PieceIdentite.h"
#include "management/wizards/CReapproRun.h"
#include "tests/management/wizards/WizardsDossier.h"

namespace wizards_test {
namespace {

class ReapproRunTest : public WizardsFixture {
 protected:
  // The run; its orders as stored afterwards.
  CReapproRun::Resultat Lancer(CReapproRun& run, const CReapproRun::Options& options = {}) {
    return run.Lancer(options);
  }
  PieceIdentite NumeroSuivant() {
    uint8_t cle[CPiece::kTailleIdentite] = {TypePiece::kCommandeFournisseur};
    dossier.Societe().GetNumeroPiece(nullptr, TypePiece::kCommandeFournisseur, cle + CPiece::kPrefixePiece, false,
                                     false);
    return PieceIdentite::DepuisCle(cle);
  }
};

// A run whose n-th line insertion is refused.
class ReapproEchec : public CReapproRun {
 public:
  int refuser = 0;
  int inserees = 0;

 protected:
  long InsererLigne(CLigne& lignes) override {
    if (++inserees == refuser) return -1;
    return CReapproRun::InsererLigne(lignes);
  }
};

TEST_F(ReapproRunTest, TheRuleGivesTheQuantityRaisedToTheMultipleOrNothing) {
  Fournisseur("F1");
  struct Cas {
    const char* code;
    Reappro figures;
    double attendu;  // 0: no line
  } cas[] = {
      {"A", {2, 3, 10, 0}, 10},  // 8 raised to the multiple 5 of the pair
      {"B", {7, 6, 10, 0}, 0},   // above the alert stock
      {"C", {5, 5, 12, 0}, 8},   // 7 raised to 4
      {"D", {5, 4, 12, 0}, 0},
      {"E", {5, 5, 5, 0}, 0},    // not below the minimum
      {"G", {1, 3, 10, 4}, 12},  // no pair multiple: the article's own
  };
  const float multiples[] = {5, 5, 4, 4, 4, 0};
  for (size_t i = 0; i < std::size(cas); ++i) {
    Article(cas[i].code, cas[i].figures);
    Paire(cas[i].code, "F1", false, multiples[i]);
  }
  CReapproRun run;
  ASSERT_EQ(Lancer(run), CReapproRun::Resultat::commandes);
  const std::vector<Piece> pieces = Pieces(TypePiece::kCommandeFournisseur);
  ASSERT_EQ(pieces.size(), 1u);
  std::map<std::string, double> lignes;
  for (const Ligne& l : pieces[0].lignes) lignes[l.code] = l.quantite;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.code);
    if (c.attendu == 0) {
      EXPECT_EQ(lignes.count(c.code), 0u);
    } else {
      ASSERT_EQ(lignes.count(c.code), 1u);
      EXPECT_DOUBLE_EQ(lignes[c.code], c.attendu);
    }
  }
  EXPECT_EQ(pieces[0].lignes.front().groupe, 1);
  EXPECT_EQ(pieces[0].lignes.back().groupe, 3);
}

TEST_F(ReapproRunTest, AnArticleGoesToItsMainSupplierElseToTheFirstWhoseRuleGivesAQuantityAndOnlyOnce) {
  Fournisseur("F1");
  Fournisseur("F2");
  Fournisseur("F3");
  // M: main supplier F2, though F1 comes first.
  Article("M", {0, 1, 5, 0});
  Paire("M", "F1");
  Paire("M", "F2", true);
  // N: no main supplier, F1 first.
  Article("N", {0, 1, 5, 0});
  Paire("N", "F1");
  Paire("N", "F2");
  // O: F3 only.
  Article("O", {0, 1, 5, 0});
  Paire("O", "F3");
  CReapproRun run;
  ASSERT_EQ(Lancer(run), CReapproRun::Resultat::commandes);
  const std::vector<Piece> pieces = Pieces(TypePiece::kCommandeFournisseur);
  ASSERT_EQ(pieces.size(), 3u);
  // The orders in the order they were written: supplier code order.
  ASSERT_EQ(run.GetCommandes().size(), 3u);
  std::vector<std::string> tiers;
  CPiece p;
  for (long pos : run.GetCommandes()) {
    ASSERT_TRUE(p.RePosPiece(pos));
    tiers.push_back(Txt(Rec(p), CPiece::kCodeTiers));
  }
  EXPECT_EQ(tiers, (std::vector<std::string>{"F1", "F2", "F3"}));
  std::map<std::string, std::vector<std::string>> parFournisseur;
  for (const Piece& piece : pieces)
    for (const Ligne& l : piece.lignes) parFournisseur[piece.tiers].push_back(l.code);
  EXPECT_EQ(parFournisseur["F1"], std::vector<std::string>{"N"});
  EXPECT_EQ(parFournisseur["F2"], std::vector<std::string>{"M"});
  EXPECT_EQ(parFournisseur["F3"], std::vector<std::string>{"O"});
  EXPECT_TRUE(run.EstCommande("N"));

  // Finish again on the same wizard: the articles are ordered already.
  EXPECT_EQ(Lancer(run), CReapproRun::Resultat::aucune);
  EXPECT_EQ(Pieces(TypePiece::kCommandeFournisseur).size(), 3u);
}

TEST_F(ReapproRunTest, PackagesNonStockArticlesAndArticlesNotPurchasableAreNeverOrdered) {
  Fournisseur("F1");
  const Reappro bas{0, 1, 5, 0};
  Article("FORFAIT", bas, 2);
  Article("HORS", bas, 0, [](uint8_t* a) { a[CArticle::kHorsStock] = 1; });
  Article("NONACHAT", bas, 0, [](uint8_t* a) { a[CArticle::kOption1] = 0; });
  Article("DORT", bas, 0, [](uint8_t* a) { RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutSommeil); });
  for (const char* code : {"FORFAIT", "HORS", "NONACHAT", "DORT"}) Paire(code, "F1");
  const PieceIdentite avant = NumeroSuivant();
  CReapproRun run;
  EXPECT_EQ(Lancer(run), CReapproRun::Resultat::aucune);
  EXPECT_TRUE(Pieces(TypePiece::kCommandeFournisseur).empty());
  EXPECT_EQ(NumeroSuivant(), avant) << "no order, no number taken";
  // Sleeping articles admitted: only that one.
  CReapproRun::Options options;
  options.sommeil = true;
  ASSERT_EQ(Lancer(run, options), CReapproRun::Resultat::commandes);
  const std::vector<Piece> pieces = Pieces(TypePiece::kCommandeFournisseur);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].lignes.size(), 1u);
  EXPECT_EQ(pieces[0].lignes[0].code, "DORT");
}

TEST_F(ReapproRunTest, ARunThatFailsOnTheSecondOrdersLineLeavesNothingAndTheSameRunThenSucceeds) {
  Fournisseur("F1");
  Fournisseur("F2");
  Article("A", {0, 1, 5, 0});
  Article("B", {0, 1, 3, 0});
  Paire("A", "F1");
  Paire("B", "F2");
  const PieceIdentite avant = NumeroSuivant();
  ReapproEchec run;
  run.refuser = 2;
  EXPECT_EQ(Lancer(run), CReapproRun::Resultat::echec);
  EXPECT_FALSE(run.GetErreur().IsEmpty());
  EXPECT_TRUE(Pieces(TypePiece::kCommandeFournisseur).empty()) << "the first order went with the run";
  EXPECT_EQ(Compter(TypePiece::kCommandeFournisseur, CLigne()), 0) << "no orphan line";
  EXPECT_FALSE(run.EstCommande("A")) << "the ordered-articles table keeps nothing of a failed run";
  EXPECT_EQ(NumeroSuivant(), avant);
  EXPECT_FALSE(CPiece().IsInTransaction());

  run.refuser = 0;
  ASSERT_EQ(Lancer(run), CReapproRun::Resultat::commandes);
  const std::vector<Piece> pieces = Pieces(TypePiece::kCommandeFournisseur);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_DOUBLE_EQ(pieces[0].lignes.at(0).quantite, 5);
  EXPECT_DOUBLE_EQ(pieces[1].lignes.at(0).quantite, 3);
}

TEST_F(ReapproRunTest, RangesOfSuppliersAndArticlesAreKeyRangesAndAReversedRangeOrdersNothing) {
  for (const char* f : {"F1", "F2", "F3"}) Fournisseur(f);
  for (const char* a : {"A1", "A2", "A3"}) Article(a, {0, 1, 2, 0});
  Paire("A1", "F1");
  Paire("A2", "F2");
  Paire("A3", "F3");
  struct Cas {
    const char* nom;
    bool fournisseurs, articles;
    const char *de, *a;
    std::vector<std::string> attendus;
  } cas[] = {
      {"suppliers F2 to F3", true, false, "F2", "F3", {"A2", "A3"}},
      {"articles A1 to A2", false, true, "A1", "A2", {"A1", "A2"}},
      {"a quote in a code", false, true, "A1' OR '1'='1", "A1' OR '1'='1", {}},
      {"from above to", true, false, "F3", "F1", {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    CReapproRun run;
    CReapproRun::Options options;
    options.tous = false;
    options.parFournisseurs = c.fournisseurs;
    options.parArticles = c.articles;
    options.fournisseurDe = options.articleDe = c.de;
    options.fournisseurA = options.articleA = c.a;
    const CReapproRun::Resultat resultat = Lancer(run, options);
    std::vector<std::string> codes;
    for (long pos : run.GetCommandes()) {
      CPiece p;
      ASSERT_TRUE(p.RePosPiece(pos));
      p.SetKeyRangeLignes();
      CLigne& l = *p.GetLignes();
      for (long q = l.GetFirst(CLigne::kCleLigne); q >= 0; q = l.GetNext()) codes.push_back(Txt(Rec(l), CLigne::kCodeArticle));
    }
    if (c.attendus.empty()) {
      EXPECT_EQ(resultat, CReapproRun::Resultat::aucune);
    }
    EXPECT_EQ(codes, c.attendus);
    // Start afresh for the next case.
    CPiece pieces;
    uint8_t type = TypePiece::kCommandeFournisseur;
    pieces.SetKeyRange(0, &type, 1, &type, 1);
    for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetFirst(0)) ASSERT_TRUE(pieces.DeleteOne());
    CLigne lignes;
    lignes.SetKeyRange(0, &type, 1, &type, 1);
    for (long pos = lignes.GetFirst(0); pos >= 0; pos = lignes.GetFirst(0)) ASSERT_TRUE(lignes.DeleteOne());
  }
}

TEST_F(ReapproRunTest, ListModeOrdersOnlyTheShortArticlesWithTheirNeed) {
  Fournisseur("F1");
  // Stock 4, alert 0, minimum 0: the need of 6 makes it short by 2.
  Article("A", {4, 0, 0, 0});
  Article("B", {0, 1, 5, 0});
  Paire("A", "F1");
  Paire("B", "F1");
  CTQtemp manques;
  manques.Cumulate(0, "A", 2, 6);
  CReapproRun run;
  CReapproRun::Options options;
  options.manques = &manques;
  ASSERT_EQ(Lancer(run, options), CReapproRun::Resultat::commandes);
  const std::vector<Piece> pieces = Pieces(TypePiece::kCommandeFournisseur);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].lignes.size(), 1u) << "B is not in the shortage table";
  EXPECT_EQ(pieces[0].lignes[0].code, "A");
  EXPECT_DOUBLE_EQ(pieces[0].lignes[0].quantite, 2);
}

}  // namespace
}  // namespace wizards_test
