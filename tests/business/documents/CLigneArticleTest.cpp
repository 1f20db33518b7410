// Filling a line from its article: default quantity, prices and discounts
// of the discount codes, promotions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CPromo.h"
#include "business/catalogue/CRemise.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// An article of `code` sold 10.00 HT (12.00 TTC, VAT code 1) in tariff 0.
long AjouterArticle(CArticle& articles, const char* code, float qteDefaut, double stock, const char* remise = "") {
  articles.InitBuffer();
  RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
  RecordPutText(R(articles), CArticle::kDesignation, CArticle::kDesignationSize, "Article");
  RecordPutText(R(articles), CArticle::kCodeOption1, CRemise::kCodeRemiseSize, remise);
  RecordPut<float>(R(articles), 276, qteDefaut);
  RecordPut<double>(R(articles), CArticle::kStockReel, stock);
  RecordPut<double>(R(articles), CArticle::kPxVenteHT, 10.0);
  RecordPut<double>(R(articles), CArticle::kPxVenteTTC, 12.0);
  R(articles)[CArticle::kCodeTVA] = 1;
  return articles.Insert();
}

struct LigneVente {
  std::vector<uint8_t> piece = std::vector<uint8_t>(CPiece::kTailleRecord, 0);
  CLigne lignes;
  explicit LigneVente(uint8_t type = TypePiece::kFacture) {
    piece[CPiece::kTypePiece] = type;
    std::strcpy(reinterpret_cast<char*>(piece.data() + CPiece::kCodeDevise), "EUR");
    lignes.SetEntete(piece.data());
    lignes.InitBuffer();
    R(lignes)[CLigne::kTypePiece] = type;
  }
  double D(int offset) { return RecordGet<double>(R(lignes), offset); }
};

}  // namespace

TEST(CLigneArticle, DefaultQuantityAndSignOfTheArticle) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::strcpy(reinterpret_cast<char*>(R(dossier.Societe()) + CSociete::kCodeDevise), "EUR");
  struct Case {
    const char* code;
    float qteDefaut;
    double stock;
    bool horsStock, negatif;
    uint8_t type;
    double quantite;
  } cases[] = {
      {"Q0", 0, 0, false, false, TypePiece::kFacture, 0},        {"Q0S", 0, 5, false, false, TypePiece::kFacture, 1},
      {"Q0H", 0, 0, true, false, TypePiece::kFacture, 1},        {"Q3", 3, 0, false, false, TypePiece::kFacture, 3},
      {"N0", 0, 0, false, true, TypePiece::kFacture, -1},         {"N3", 3, 0, false, true, TypePiece::kFacture, -3},
      {"N3A", 3, 0, false, true, TypePiece::kBonReception, 3},
  };
  for (const Case& c : cases) {
    CArticle articles;
    articles.InitBuffer();
    ASSERT_GE(AjouterArticle(articles, c.code, c.qteDefaut, c.stock), 0) << c.code;
    R(articles)[CArticle::kHorsStock] = c.horsStock;
    R(articles)[CArticle::kNonFacturable] = c.negatif;
    LigneVente l(c.type);
    l.lignes.InitLigneArticle(articles, l.piece.data());
    EXPECT_DOUBLE_EQ(l.D(CLigne::kQuantite), c.quantite) << c.code;
    EXPECT_DOUBLE_EQ(l.D(CLigne::kQteSaisie), c.quantite) << c.code;
    EXPECT_STREQ(reinterpret_cast<const char*>(R(l.lignes) + CLigne::kCodeArticle), c.code);
  }
  // A sale prices the line at the tariff with the article's VAT code.
  CArticle articles;
  ASSERT_GE(AjouterArticle(articles, "P1", 2, 0), 0);
  LigneVente l;
  l.lignes.InitLigneArticle(articles, l.piece.data());
  EXPECT_DOUBLE_EQ(l.D(CLigne::kPxUnitHT), 10);
  EXPECT_DOUBLE_EQ(l.D(CLigne::kPxUnitTTC), 12);
  EXPECT_EQ(R(l.lignes)[CLigne::kCodeTVA], 1);
  // An international party gets no VAT code from the article.
  LigneVente export_;
  export_.piece[CPiece::kRegimeTaxe] = 2;
  export_.lignes.InitLigneArticle(articles, export_.piece.data());
  EXPECT_EQ(R(export_.lignes)[CLigne::kCodeTVA], 0);
}

TEST(CLigneArticle, QuantityBracketsOfTheDiscountCode) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::strcpy(reinterpret_cast<char*>(R(dossier.Societe()) + CSociete::kCodeDevise), "EUR");
  CRemise remises;
  remises.InitBuffer();
  RecordPutText(R(remises), CRemise::kCodeRemise, CRemise::kCodeRemiseSize, "R1");
  R(remises)[CRemise::kBaseVente] = CRemise::baseQuantite;
  R(remises)[CRemise::kTypeRemiseVente] = 1;
  const double seuils[] = {10, 20, 50}, taux[] = {2, 5, 9};
  for (int s = 0; s < 3; ++s) {
    RecordPut(R(remises), CRemise::kSeuilVente + 8 * s, seuils[s]);
    RecordPut(R(remises), CRemise::kTauxVente + 8 * s, taux[s]);
  }
  ASSERT_GE(remises.Insert(), 0);
  CArticle articles;
  ASSERT_GE(AjouterArticle(articles, "B1", 0, 0, "R1"), 0);
  struct Case {
    double quantite, remise;
  } cases[] = {{9, 0}, {10, 2}, {30, 5}, {49.999, 5}, {50, 9}};
  for (const Case& c : cases) {
    LigneVente l;
    l.lignes.InitLigneArticle(articles, l.piece.data());
    RecordPut(R(l.lignes), CLigne::kQuantite, c.quantite);
    l.lignes.GetCalcul().CalcMontantBrutHT();
    l.lignes.GetCalcul().AppliquerRemises(R(articles), l.piece.data());
    EXPECT_DOUBLE_EQ(l.D(CLigne::kTauxRemise), c.remise) << c.quantite;
  }
  // A line under a promotion keeps its discount.
  LigneVente l;
  RecordPut(R(l.lignes), CLigne::kQuantite, 30.0);
  RecordPut(R(l.lignes), CLigne::kTauxRemise, 15.0);
  RecordPutText(R(l.lignes), CLigne::kCodePromo, 11, "PR");
  l.lignes.GetCalcul().AppliquerRemises(R(articles), l.piece.data());
  EXPECT_DOUBLE_EQ(l.D(CLigne::kTauxRemise), 15);
}

TEST(CLigneArticle, PromotionOfAnAmountOff) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::strcpy(reinterpret_cast<char*>(R(dossier.Societe()) + CSociete::kCodeDevise), "EUR");
  CPromo promos;
  promos.InitBuffer();
  RecordPutText(R(promos), CPromo::kCodePromo, CPromo::kCodePromoSize, "MOINS");
  R(promos)[CPromo::kTypePromo] = 1;
  RecordPut(R(promos), CPromo::kValeurPromo, 2.5);
  ASSERT_GE(promos.Insert(), 0);
  CPromItem items;
  items.InitBuffer();
  RecordPutText(R(items), CPromItem::kCodePromo, CPromo::kCodePromoSize, "MOINS");
  R(items)[CPromItem::kTypeItem] = 0;
  RecordPutText(R(items), CPromItem::kCodeItem, CPromItem::kCodeItemSize, "CHER");
  RecordPut(R(items), CPromItem::kValeurItem, 40.0);
  ASSERT_GE(items.Insert(), 0);
  struct Case {
    const char* article;
    const char* promo;
    double net, taux;
  } cases[] = {{"AUTRE", "MOINS", 7.5, 25}, {"CHER", "MOINS", 0, 100}, {"AUTRE", "", 10, 0},
               {"AUTRE", "INCONNUE", 10, 0}};
  for (const Case& c : cases) {
    LigneVente l;
    RecordPutText(R(l.lignes), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, c.article);
    RecordPutText(R(l.lignes), CLigne::kCodePromo, 11, c.promo);
    RecordPut(R(l.lignes), CLigne::kPxUnitHT, 10.0);
    RecordPut(R(l.lignes), CLigne::kPxNetHT, 10.0);
    RecordPut(R(l.lignes), CLigne::kTauxRemise, 3.0);
    l.lignes.CalcPromoLigne(l.piece.data(), Chaine());
    EXPECT_DOUBLE_EQ(l.D(CLigne::kPxNetHT), c.net) << c.article << c.promo;
    EXPECT_NEAR(l.D(CLigne::kTauxRemise), c.taux, 1e-9) << c.article << c.promo;
  }
}

TEST(CLigneArticle, InitialStocksOfOneDateShareOneStockEntry) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(AjouterArticle(articles, "S1", 0, 0), 0);
  RecordPut<float>(R(articles), CArticle::kQteInitiale, 4);
  CLigne lignes;
  CLigne::DemandeStockInitial d;
  d.date = EDate(2024, 5, 2);
  d.depot = "D1";
  d.reutiliser = true;
  d.article = R(articles);
  ASSERT_TRUE(lignes.CreerEntreeStockInitial(d));
  const std::vector<uint8_t> premiere(R(lignes), R(lignes) + CLigne::kTailleCle);
  ASSERT_TRUE(lignes.CreerEntreeStockInitial(d));
  EXPECT_EQ(std::memcmp(R(lignes), premiere.data(), CLigne::kTailleIdentite), 0);
  EXPECT_EQ(RecordGet<int32_t>(premiere.data(), CLigne::kGroupe), 1);
  EXPECT_EQ(RecordGet<int32_t>(R(lignes), CLigne::kGroupe), 2);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kQuantite), 4);
  EXPECT_FALSE(lignes.IsInTransaction());
  // Another date takes a document of its own.
  d.date = EDate(2024, 5, 3);
  ASSERT_TRUE(lignes.CreerEntreeStockInitial(d));
  EXPECT_NE(std::memcmp(R(lignes), premiere.data(), CLigne::kTailleIdentite), 0);
  EXPECT_EQ(RecordGet<int32_t>(R(lignes), CLigne::kGroupe), 1);
  CPiece pieces;
  EXPECT_GE(pieces.GetPiece(TypePiece::kEntreeStock, reinterpret_cast<const char*>(premiere.data() + 1),
                            RecordGet<int32_t>(premiere.data(), CLigne::kNumPiece)),
            0);
}
