// Preparing an inventory: one line per article and depot, none for a
// package; an article another inventory counts is listed instead; a
// preparation given up leaves no header, line or mark and gives its
// number back.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CDepot.h"
#include "business/documents/TypePiece.h"
#include "management/stock/CPreparationInventaire.h"
#include "tests/management/stock/StockFixture.h"

namespace {

class InventoryPreparationTest : public StockFixture {
 protected:
  static size_t Lignes(const PieceIdentite& id, const char* depot = nullptr) {
    CPiece pieces;
    if (pieces.GetPiece(id.type, id.prefixe, id.numero) < 0) return 0;
    pieces.SetKeyRangeLignes();
    size_t n = 0;
    for (long p = pieces.GetLignes()->GetFirst(CLigne::kCleLigne); p >= 0; p = pieces.GetLignes()->GetNext())
      n += !depot || std::strcmp(reinterpret_cast<const char*>(R(*pieces.GetLignes()) + CLigne::kCodeDepot), depot) == 0;
    return n;
  }
};

TEST_F(InventoryPreparationTest, EveryDepotGetsALineOfEachArticleAndAPackageNone) {
  dossier.AddDepot("2", "Annexe");
  dossier.AddDepot("3", "Réserve");
  CDepot().ChargerCache();
  AjouterArticle("A");
  AjouterArticle("B");
  AjouterArticle("F", 2, [](uint8_t* a) { a[CArticle::kTypeArt] = 2; });  // a package
  CPreparationInventaire::Parametres p;
  p.date = EDate(2026, 3, 10);
  CPreparationInventaire preparation(p);
  ASSERT_TRUE(preparation.Generer());
  ASSERT_TRUE(preparation.IsNouvelle());
  EXPECT_EQ(preparation.GetNbLignes(), 6);
  for (const char* depot : {"1", "2", "3"}) EXPECT_EQ(Lignes(preparation.GetIdentite(), depot), 2u) << depot;
}

TEST_F(InventoryPreparationTest, AGivenUpRotatingPreparationLeavesNothingAndTheNextTakesItsNumber) {
  AjouterArticle("A");
  AjouterArticle("C");
  const PieceIdentite attendu = NumeroSuivant(TypePiece::kInventaire);
  CPreparationInventaire::Parametres p;
  p.tournant = true;
  p.date = EDate(2026, 3, 10);
  CPreparationInventaire premiere(p);
  ASSERT_TRUE(premiere.Generer());
  EXPECT_EQ(premiere.GetIdentite(), attendu);
  CArtInventaire marques;
  ASSERT_GE(marques.Find("A", "1", false), 0);
  // A second rotating preparation finds both articles counted: listed.
  // "Relancer l'assistant..." (the choice the list starts on) gives the
  // second one up.
  const PieceIdentite suivant = NumeroSuivant(TypePiece::kInventaire);
  CPreparationInventaire seconde(p);
  int listes = -1;
  OnNextModal([&listes](QWidget* w) {
    if (auto* liste = w->findChild<QTreeWidget*>(QStringLiteral("ctl28165"))) listes = liste->topLevelItemCount();
    if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("ctl1"))) ok->click();
  });
  bool relancer = false;
  EXPECT_FALSE(seconde.Preparer(nullptr, &relancer));
  EXPECT_TRUE(relancer);
  EXPECT_EQ(listes, 2);
  EXPECT_EQ(seconde.GetNbLignes(), 0);
  CPiece autres;
  EXPECT_LT(autres.GetPiece(suivant.type, suivant.prefixe, suivant.numero), 0);
  EXPECT_EQ(NumeroSuivant(TypePiece::kInventaire), suivant);
  ASSERT_TRUE(premiere.Abandonner());
  CPiece pieces;
  EXPECT_LT(pieces.GetPiece(attendu.type, attendu.prefixe, attendu.numero), 0);
  EXPECT_EQ(Lignes(attendu), 0u);
  EXPECT_LT(marques.Find("A", "1", false), 0);
  EXPECT_LT(marques.Find("C", "1", false), 0);
  CPreparationInventaire encore(p);
  ASSERT_TRUE(encore.Generer());
  EXPECT_EQ(encore.GetIdentite(), attendu);
  EXPECT_EQ(encore.GetNbLignes(), 2);
}

}  // namespace
