// The assembly and dismantling run: the lines, component lines and stock
// moves of a manufacturing order, the availability check that writes
// nothing, the articles that are not composed left out, the numbering of
// consecutive runs, and a failure that leaves nothing.
#include <gtest/gtest.h>

#include "business/documents/CTQtemp.h"
#include "management/wizards/CAssemblage.h"
#include "tests/management/wizards/WizardsDossier.h"

namespace wizards_test {
namespace {

class AssemblageTest : public WizardsFixture {
 protected:
  void SetUp() override {
    WizardsFixture::SetUp();
    // K made of 3 x A and 1 x B.
    Article("A", {10, 0, 0, 0});
    Article("B", {10, 0, 0, 0});
    Article("K", {5, 0, 0, 0}, 1);
    Composant("K", "A", 3);
    Composant("K", "B", 1);
    Article("S", {5, 0, 0, 0});
  }
  CAssemblage::Parametres Params(double quantite, bool assemblage = true) {
    CAssemblage::Parametres p;
    p.quantite = quantite;
    p.assemblage = assemblage;
    p.commentaire = "essai";
    return p;
  }
  int32_t NumeroSuivant() {
    uint8_t cle[CPiece::kTailleIdentite] = {TypePiece::kOrdreFabrication};
    dossier.Societe().GetNumeroPiece(nullptr, TypePiece::kOrdreFabrication, cle + CPiece::kPrefixePiece, false, false);
    return RecordGet<int32_t>(cle, CPiece::kNumeroPiece);
  }
};

class AssemblageEchec : public CAssemblage {
 public:
  bool refuser = false;

 protected:
  long InsererLigne(CLigne& lignes) override { return refuser ? -1 : CAssemblage::InsererLigne(lignes); }
};

TEST_F(AssemblageTest, AssemblingAndDismantlingWriteTheLineTheComponentLinesAndMoveTheStock) {
  const std::vector<long> selection = {Position("K")};
  CArticle articles;
  CAssemblage run;
  ASSERT_EQ(run.Lancer(Params(2), articles, &selection), CAssemblage::Resultat::fait);
  EXPECT_EQ(run.GetCount(), 1);
  std::vector<Piece> pieces = Pieces(TypePiece::kOrdreFabrication);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].lignes.size(), 1u);
  EXPECT_EQ(pieces[0].lignes[0].code, "K");
  EXPECT_DOUBLE_EQ(pieces[0].lignes[0].quantite, 2);
  EXPECT_EQ(pieces[0].lignes[0].groupe, 1);
  std::vector<Comp> comps = Composants();
  ASSERT_EQ(comps.size(), 2u);
  EXPECT_EQ(comps[0].code, "A");
  EXPECT_EQ(comps[0].indice, 1);
  EXPECT_DOUBLE_EQ(comps[0].quantite, -6);
  EXPECT_EQ(comps[1].code, "B");
  EXPECT_EQ(comps[1].indice, 2);
  EXPECT_DOUBLE_EQ(comps[1].quantite, -2);
  EXPECT_DOUBLE_EQ(Stock("K"), 7);
  EXPECT_DOUBLE_EQ(Stock("A"), 4);
  EXPECT_DOUBLE_EQ(Stock("B"), 8);

  ASSERT_EQ(run.Lancer(Params(2, false), articles, &selection), CAssemblage::Resultat::fait);
  pieces = Pieces(TypePiece::kOrdreFabrication);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1].numero, pieces[0].numero + 1) << "two runs the same day take consecutive numbers";
  EXPECT_DOUBLE_EQ(pieces[1].lignes.at(0).quantite, -2);
  comps = Composants();
  ASSERT_EQ(comps.size(), 4u);
  EXPECT_DOUBLE_EQ(comps[2].quantite, 6);
  EXPECT_DOUBLE_EQ(comps[3].quantite, 2);
  EXPECT_DOUBLE_EQ(Stock("K"), 5);
  EXPECT_DOUBLE_EQ(Stock("A"), 10);
  EXPECT_DOUBLE_EQ(Stock("B"), 10);
}

TEST_F(AssemblageTest, TheCheckListsTheShortComponentsAndWritesNothing) {
  // A's stock brought down to 4: 6 are needed for 2 K.
  {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "A";
    ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    RecordPut<double>(Rec(articles), CArticle::kQteEntrees, 4);
    ASSERT_GE(articles.Update(articles.GetCurrent()), 0);
  }
  const int32_t numero = NumeroSuivant();
  const std::vector<long> selection = {Position("K")};
  CArticle articles;
  CAssemblage run;
  std::unique_ptr<CTQtemp> manques = run.TestDisponibilite(Params(2), articles, &selection);
  ASSERT_TRUE(manques);
  std::vector<std::string> rangs;
  for (long p = manques->GetFirst(0); p >= 0; p = manques->GetNext())
    rangs.push_back(Txt(Rec(*manques), CTQtemp::kCode) + " " +
                    std::to_string(static_cast<int>(RecordGet<double>(Rec(*manques), CTQtemp::kMontant1))) + " " +
                    std::to_string(static_cast<int>(RecordGet<double>(Rec(*manques), CTQtemp::kMontant2))));
  EXPECT_EQ(rangs, std::vector<std::string>{"A 2 6"});
  EXPECT_TRUE(Pieces(TypePiece::kOrdreFabrication).empty());
  EXPECT_EQ(NumeroSuivant(), numero);
  EXPECT_DOUBLE_EQ(Stock("A"), 4);

  // Enough stock: no table. Dismantling checks the composed article.
  EXPECT_FALSE(run.TestDisponibilite(Params(1), articles, &selection));
  std::unique_ptr<CTQtemp> composes = run.TestDisponibilite(Params(6, false), articles, &selection);
  ASSERT_TRUE(composes);
  ASSERT_GE(composes->GetFirst(0), 0);
  EXPECT_EQ(Txt(Rec(*composes), CTQtemp::kCode), "K");
}

TEST_F(AssemblageTest, ASimpleArticleOfTheSelectionIsLeftOutAndNamed) {
  const std::vector<long> selection = {Position("K"), Position("S")};
  CArticle articles;
  CAssemblage run;
  ASSERT_EQ(run.Lancer(Params(1), articles, &selection), CAssemblage::Resultat::fait);
  EXPECT_EQ(run.GetCount(), 1);
  EXPECT_EQ(run.GetIgnores().size(), 1u);
  EXPECT_EQ(std::string(run.GetIgnores().at(0).GetString()), "S");
  const std::vector<Piece> pieces = Pieces(TypePiece::kOrdreFabrication);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].lignes.size(), 1u);
  EXPECT_EQ(pieces[0].lignes[0].code, "K");
  EXPECT_DOUBLE_EQ(Stock("S"), 5) << "a simple article gains no stock from nothing";
}

TEST_F(AssemblageTest, AnEmptyOrReversedRangeTakesNoNumberAndAFailedLineLeavesNothing) {
  const int32_t numero = NumeroSuivant();
  CArticle articles;
  char de[CArticle::kCodeArtSize] = "Z", a[CArticle::kCodeArtSize] = "A";
  articles.SetKeyRange(0, de, sizeof de, a, sizeof a);
  CAssemblage run;
  EXPECT_EQ(run.Lancer(Params(1), articles, nullptr), CAssemblage::Resultat::aucun);
  EXPECT_EQ(NumeroSuivant(), numero);

  CArticle tous;
  AssemblageEchec echec;
  echec.refuser = true;
  EXPECT_EQ(echec.Lancer(Params(1), tous, nullptr), CAssemblage::Resultat::echec);
  EXPECT_FALSE(echec.GetErreur().IsEmpty());
  EXPECT_TRUE(Pieces(TypePiece::kOrdreFabrication).empty());
  EXPECT_TRUE(Composants().empty());
  EXPECT_EQ(NumeroSuivant(), numero);
  EXPECT_DOUBLE_EQ(Stock("A"), 10);
  EXPECT_FALSE(CPiece().IsInTransaction());

  // The whole table: only K is composed.
  echec.refuser = false;
  ASSERT_EQ(echec.Lancer(Params(1), tous, nullptr), CAssemblage::Resultat::fait);
  EXPECT_EQ(echec.GetCount(), 1);
  EXPECT_TRUE(echec.GetIgnores().empty()) << "a whole scope names nothing it leaves out";
}

}  // namespace
}  // namespace wizards_test
