// Re-pricing the lines of a document: the flags, sub-totals, deleted
// articles and the VAT codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace c_piece_tarif_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class CPieceTarifTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    std::strcpy(reinterpret_cast<char*>(R(dossier.Societe()) + CSociete::kCodeDevise), "EUR");
    AjouterArticle("A", 10.0, 4);
    AjouterArticle("B", 20.0, 5);
    DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "FC", 1);
    uint8_t* e = R(pieces);
    std::strcpy(reinterpret_cast<char*>(e + CPiece::kCodeDevise), "EUR");
    std::strcpy(reinterpret_cast<char*>(e + CPiece::kCodeRepresentant), "REP");
    RecordPut<EDate>(e, CPiece::kDateLivraison, EDate(2024, 3, 15));
    RecordPut<double>(e, CPiece::kTauxTVA + 8, 20.0);
    CLigne& lignes = *pieces.GetLignes();
    pieces.SetKeyRangeLignes();
    // A(2) B(1) | sub-total | C(3), an article no longer in the catalogue | sub-total
    AjouterLigne(lignes, 1, "A", 2, 7.0);
    AjouterLigne(lignes, 2, "B", 1, 7.0);
    AjouterLigne(lignes, 3, nullptr, 0, 0);
    AjouterLigne(lignes, 4, "C", 3, 7.0);
    AjouterLigne(lignes, 5, nullptr, 0, 0);
  }
  void AjouterArticle(const char* code, double prix, uint8_t tvaAchat) {
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPut<double>(R(articles), CArticle::kPxVenteHT, prix);
    RecordPut<double>(R(articles), CArticle::kPxVenteTTC, prix * 1.2);
    R(articles)[CArticle::kCodeTVA] = 1;
    R(articles)[CArticle::kTVAAchat] = tvaAchat;
    ASSERT_GE(articles.Insert(), 0);
  }
  void AjouterLigne(CLigne& lignes, double position, const char* article, double quantite, double prix) {
    lignes.InitBuffer();
    uint8_t* l = R(lignes);
    std::memcpy(l, pieces.GetBuffer(), CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kGroupe, 1);
    RecordPut<double>(l, CLigne::kPosition, position);
    l[CLigne::kTypeLigne] = article ? CLigne::kLigneArticle : CLigne::kLigneSousTotal;
    if (article) RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, article);
    RecordPut<double>(l, CLigne::kQuantite, quantite);
    RecordPut<double>(l, CLigne::kPxUnitHT, prix);
    std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeDevise), "EUR");
    if (!article) l[CLigne::kCumulQuantite] = 1;
    ASSERT_GE(lignes.Insert(), 0);
  }
  // The line at `position` as stored.
  uint8_t* Ligne(double position) {
    CLigne& lignes = *pieces.GetLignes();
    const uint8_t* e = R(pieces);
    EXPECT_GE(lignes.ChercherLigne(e[0], reinterpret_cast<const char*>(e + 1), RecordGet<int32_t>(e, 5), 1, position),
              0);
    return R(lignes);
  }
  double D(double position, int offset) { return RecordGet<double>(Ligne(position), offset); }
  std::string T(double position, int offset) { return reinterpret_cast<const char*>(Ligne(position) + offset); }

  DocumentsDossier dossier;
  CPiece pieces;
};

struct CasFlags {
  int flags;
  bool date, representant;
  double prixA;  // unit price of A afterwards
};

class CPieceTarifFlags : public CPieceTarifTest, public ::testing::WithParamInterface<CasFlags> {};

TEST_P(CPieceTarifFlags, FlagsDecideWhatTheLinesTake) {
  const CasFlags& c = GetParam();
  EXPECT_TRUE(pieces.ModifTarifLignes(c.flags));
  EXPECT_FALSE(pieces.GetLignes()->IsInTransaction());
  EXPECT_EQ(RecordGet<EDate>(Ligne(1), CLigne::kDateLivraison) == EDate(2024, 3, 15), c.date);
  EXPECT_EQ(T(1, CLigne::kCodeRepresentant) == "REP", c.representant);
  EXPECT_DOUBLE_EQ(D(1, CLigne::kPxUnitHT), c.prixA);
  // A line whose article is gone keeps its price and amounts.
  EXPECT_DOUBLE_EQ(D(4, CLigne::kPxUnitHT), 7.0);
  EXPECT_DOUBLE_EQ(D(4, CLigne::kMontantHT), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Bits, CPieceTarifFlags,
    ::testing::Values(CasFlags{CPiece::mtDateLivraison | CPiece::mtRepresentant, true, false, 7.0},
                      CasFlags{CPiece::mtDateLivraison, true, false, 7.0},
                      CasFlags{CPiece::mtRepresentant, false, true, 7.0},
                      CasFlags{CPiece::mtSansTarif, false, false, 7.0},
                      CasFlags{CPiece::mtActualiser, false, false, 10.0},
                      // The customer's grid first: a line without a grid
                      // and a header without one take the article's price
                      // when they are to be re-priced.
                      CasFlags{CPiece::mtGrilleClient | CPiece::mtActualiser, false, false, 10.0},
                      CasFlags{CPiece::mtGrilleClient, false, false, 7.0}));

TEST_F(CPieceTarifTest, SubTotalsSumTheLinesSinceThePreviousOne) {
  ASSERT_TRUE(pieces.ModifTarifLignes(CPiece::mtActualiser));
  EXPECT_DOUBLE_EQ(D(1, CLigne::kMontantHT), 20.0);
  EXPECT_DOUBLE_EQ(D(2, CLigne::kMontantHT), 20.0);
  EXPECT_DOUBLE_EQ(D(3, CLigne::kMontantHT), 40.0);
  EXPECT_DOUBLE_EQ(D(3, CLigne::kQuantite), 3.0);
  // The second sub-total starts afresh; the line without article adds nothing.
  EXPECT_DOUBLE_EQ(D(5, CLigne::kMontantHT), 0.0);
  EXPECT_DOUBLE_EQ(D(5, CLigne::kQuantite), 0.0);
  // Only copying a header value leaves the sub-totals alone.
  ASSERT_TRUE(pieces.ModifTarifLignes(CPiece::mtRepresentant));
  EXPECT_DOUBLE_EQ(D(3, CLigne::kMontantHT), 40.0);
}

TEST_F(CPieceTarifTest, VatCodesComeFromTheArticles) {
  ASSERT_TRUE(pieces.MajTVALignes());
  EXPECT_EQ(Ligne(1)[CLigne::kCodeTVA], 4);
  EXPECT_EQ(Ligne(2)[CLigne::kCodeTVA], 5);
  EXPECT_EQ(Ligne(4)[CLigne::kCodeTVA], 0);
  EXPECT_FALSE(pieces.GetLignes()->IsInTransaction());
}

}  // namespace

}  // namespace c_piece_tarif_test
