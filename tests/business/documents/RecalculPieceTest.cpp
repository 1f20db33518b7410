// Recalculating a document from its lines: the kinds of line it mends, the
// sub-totals it rebuilds and counts, the self-assessed VAT it reports.
#include <gtest/gtest.h>

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

using Dossier = DocumentsDossier;
uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// A line of kind `genre` in the document in `p`'s buffer.
long Ligne(CPiece& p, double position, uint8_t genre, const char* article, double quantite, double netHT = 0,
           uint8_t codeTVAOrigine = 0) {
  CLigne& lignes = *p.GetLignes();
  lignes.InitBuffer();
  uint8_t* l = R(lignes);
  std::memcpy(l, p.GetBuffer(), CPiece::kTailleIdentite);
  RecordPut<double>(l, CLigne::kPosition, position);
  l[CLigne::kTypeLigne] = genre;
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), article);
  RecordPut<double>(l, CLigne::kQuantite, quantite);
  RecordPut<double>(l, CLigne::kMontantHTNet, netHT);
  l[CLigne::kCodeTVAOrigine] = codeTVAOrigine;
  // A sub-total that sums the quantities.
  if (genre == CLigne::kLigneSousTotal) l[CLigne::kCumulQuantite] = 1;
  return lignes.Insert();
}

std::vector<std::pair<int, double>> Lignes(CPiece& p) {
  std::vector<std::pair<int, double>> liste;
  p.SetKeyRangeLignes();
  CLigne& lignes = *p.GetLignes();
  for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext())
    liste.emplace_back(R(lignes)[CLigne::kTypeLigne], RecordGet<double>(R(lignes), CLigne::kQuantite));
  return liste;
}

}  // namespace

TEST(RecalculPiece, TextLinesWithAnArticleAndSubTotalsAreRebuilt) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CPiece bl;
  Dossier::NouvellePiece(bl, TypePiece::kBonLivraison, "BL", 1);
  const long pos = bl.Insert();
  ASSERT_GE(pos, 0);
  ASSERT_GE(Ligne(bl, 1, CLigne::kLigneArticle, "A1", 2), 0);
  ASSERT_GE(Ligne(bl, 2, CLigne::kLigneTexte, "A2", 3), 0);   // an article on a text line
  ASSERT_GE(Ligne(bl, 3, CLigne::kLigneTexte, "", 0), 0);     // a plain text stays
  ASSERT_GE(Ligne(bl, 4, CLigne::kLigneSousTotal, "", 99), 0);
  ASSERT_GE(Ligne(bl, 5, CLigne::kLigneArticle, "A1", 7), 0);
  ASSERT_GE(Ligne(bl, 6, CLigne::kLigneSousTotal, "", 0), 0);
  ASSERT_TRUE(bl.RePos(pos) >= 0);
  RecordPut<int16_t>(R(bl), CPiece::kCompteurTotaux, 9);  // left from an earlier run

  ASSERT_TRUE(bl.RecalculLignes(nullptr, nullptr, false, false, 0, false));
  EXPECT_EQ(RecordGet<int16_t>(R(bl), CPiece::kCompteurTotaux), 2);
  // Each sub-total holds the lines since the previous one.
  EXPECT_EQ(Lignes(bl), (std::vector<std::pair<int, double>>{
                            {1, 2}, {1, 3}, {2, 0}, {3, 5}, {1, 7}, {3, 7}}));
  EXPECT_FALSE(bl.IsInTransaction());
}

TEST(RecalculPiece, SelfAssessedVatTakesEachLinesOwnValues) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CPiece facture;
  Dossier::NouvellePiece(facture, TypePiece::kFactureFournisseur, "FF", 1);
  uint8_t* e = R(facture);
  e[CPiece::kAutoLiquidation] = 1;
  RecordPut<double>(e, CPiece::kTauxTVA + 8 * 1, 20.0);
  RecordPut<double>(e, CPiece::kTauxTVA + 8 * 2, 5.5);
  ASSERT_GE(facture.Insert(), 0);
  ASSERT_GE(Ligne(facture, 1, CLigne::kLigneArticle, "A1", 1, 100, 1), 0);
  ASSERT_GE(Ligne(facture, 2, CLigne::kLigneArticle, "A2", 1, 50, 2), 0);
  ASSERT_GE(Ligne(facture, 3, CLigne::kLigneArticle, "A3", 1, 10, 1), 0);
  ASSERT_GE(Ligne(facture, 4, CLigne::kLigneTexte, "", 0, 1000, 1), 0);  // not an article line

  double detail[CPiece::kNbCodesTaxe][CPiece::kTailleDetailTaux];
  facture.GetDetailTVASaisie(detail);
  EXPECT_DOUBLE_EQ(detail[1][0], 20);
  EXPECT_DOUBLE_EQ(detail[1][1], 110);
  EXPECT_DOUBLE_EQ(detail[1][2], 22);
  EXPECT_DOUBLE_EQ(detail[2][0], 5.5);
  EXPECT_DOUBLE_EQ(detail[2][1], 50);
  EXPECT_DOUBLE_EQ(detail[2][2], 2.75);
  EXPECT_DOUBLE_EQ(detail[0][1], 0);

  // Without reverse charge nothing is self-assessed.
  R(facture)[CPiece::kAutoLiquidation] = 0;
  facture.GetDetailTVASaisie(detail);
  EXPECT_DOUBLE_EQ(detail[1][1], 0);
}
