// Filling a line from its article: default quantity, prices and discounts
// of the discount codes, promotions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/CGTArtFam.h"
#include "business/catalogue/CGrilleZelk.h"
#include "business/catalogue/CPromo.h"
#include "business/catalogue/CRemise.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Fidelite.h"
#include "dict/Ligne.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/ScopedEnv.h"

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
  // The article's two line bytes go to the line.
  R(articles)[dict::Article::ArtLigne.offset] = 4;
  R(articles)[dict::Article::ArtLigne2.offset] = 5;
  LigneVente octets;
  octets.lignes.InitLigneArticle(articles, octets.piece.data());
  EXPECT_EQ(R(octets.lignes)[dict::Ligne::Art.offset], 4);
  EXPECT_EQ(R(octets.lignes)[dict::Ligne::Art2.offset], 5);
  // The sale unit goes to the line's unit; the discount code beside it stays out of it.
  RecordPutText(R(articles), CArticle::kCodeOption1, CRemise::kCodeRemiseSize, "REM1");
  RecordPutText(R(articles), dict::Article::UniteVente.offset, dict::Article::UniteVente.width, "KG");
  LigneVente unite;
  unite.lignes.InitLigneArticle(articles, unite.piece.data());
  EXPECT_STREQ(reinterpret_cast<const char*>(R(unite.lignes) + dict::Ligne::CodeComplement.offset), "KG");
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

namespace {

int CompterLignes(uint8_t type) {
  GDataTable lignes(CLigne::kTableId);
  int n = 0;
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) n += R(lignes)[CLigne::kTypePiece] == type;
  return n;
}

int CompterPieces(uint8_t type) {
  GDataTable pieces(CPiece::kTableId);
  int n = 0;
  for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) n += R(pieces)[CPiece::kTypePiece] == type;
  return n;
}

void InsererRecord(int table, const std::vector<std::pair<int, const char*>>& textes,
                   const std::vector<std::pair<int, double>>& doubles, const std::vector<std::pair<int, uint8_t>>& octets) {
  GDataTable t(table);
  t.InitBuffer();
  for (auto [offset, texte] : textes) std::strcpy(reinterpret_cast<char*>(R(t) + offset), texte);
  for (auto [offset, valeur] : doubles) RecordPut<double>(R(t), offset, valeur);
  for (auto [offset, valeur] : octets) R(t)[offset] = valeur;
  ASSERT_GE(t.Insert(), 0);
}

}  // namespace

// An article table whose records cannot be rewritten while `refuser` is set.
struct ArticlesRefus : CArticle {
  long Update(long position = -1) override { return refuser ? -1 : CArticle::Update(position); }
  bool refuser = true;
};

TEST(CLigneArticle, AnInitialStockThatCannotMoveTheStockWritesNothing) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ArticlesRefus articles;
  articles.InitBuffer();
  RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, "PLEIN");
  RecordPut<float>(R(articles), CArticle::kQteInitiale, 4);
  ASSERT_GE(articles.Insert(), 0);
  CLigne lignes;
  CLigne::DemandeStockInitial d;
  d.date = EDate(2024, 5, 2);
  d.depot = "D6";
  d.article = R(articles);
  d.articles = &articles;
  EXPECT_FALSE(lignes.CreerEntreeStockInitial(d));
  EXPECT_FALSE(lignes.IsInTransaction());
  EXPECT_FALSE(articles.IsInTransaction());
  EXPECT_EQ(CompterLignes(TypePiece::kEntreeStock), 0);
  EXPECT_EQ(CompterPieces(TypePiece::kEntreeStock), 0);
  // Once the article can be written, the stock goes in.
  articles.refuser = false;
  EXPECT_TRUE(lignes.CreerEntreeStockInitial(d));
  EXPECT_EQ(CompterLignes(TypePiece::kEntreeStock), 1);
  EXPECT_EQ(CompterPieces(TypePiece::kEntreeStock), 1);
}

TEST(CLigneArticle, PurchaseLineTakesTheSuppliersPriceReferenceAndLeadTime) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::strcpy(reinterpret_cast<char*>(R(dossier.Societe()) + CSociete::kCodeDevise), "EUR");
  CArticle articles;
  ASSERT_GE(AjouterArticle(articles, "P", 1, 0), 0);
  RecordPut<double>(R(articles), CArticle::kPxAchat, 9.0);
  ASSERT_GE(articles.Update(), 0);
  InsererRecord(CArtFourn::kTableId, {{CArtFourn::kCodeArticle, "P"}, {CArtFourn::kCodeFournisseur, "F1"},
                                      {CArtFourn::kRefFournisseur, "REF-7"}},
                {{CArtFourn::kPrixAchat, 7.0}}, {{CArtFourn::kDelaiFournisseur, 5}});
  struct Case {
    const char* fournisseur;
    uint8_t type;
    double prix;
    const char* reference;
    EDate livraison;
  } cases[] = {{"F1", TypePiece::kCommandeFournisseur, 7, "REF-7", EDate(2024, 3, 6)},
               {"F1", TypePiece::kBonReception, 7, "REF-7", EDate(2024, 3, 20)},
               {"F2", TypePiece::kCommandeFournisseur, 9, "", EDate(2024, 3, 20)}};
  for (const Case& c : cases) {
    LigneVente l(c.type);
    std::strcpy(reinterpret_cast<char*>(l.piece.data() + CPiece::kCodeTiers), c.fournisseur);
    RecordPut<EDate>(l.piece.data(), CPiece::kDatePiece, EDate(2024, 3, 1));
    RecordPut<EDate>(l.piece.data(), CPiece::kDateLivraison, EDate(2024, 3, 20));
    const char cle[CArticle::kCodeArtSize] = "P";
    ASSERT_GE(articles.GetEqual(0, cle, CArticle::kCodeArtSize), 0);
    l.lignes.InitLigneArticle(articles, l.piece.data());
    EXPECT_DOUBLE_EQ(l.D(CLigne::kPxUnitHT), c.prix) << c.fournisseur << int(c.type);
    EXPECT_STREQ(reinterpret_cast<const char*>(R(l.lignes) + CLigne::kRefFournisseur), c.reference);
    EXPECT_EQ(RecordGet<EDate>(R(l.lignes), CLigne::kDateLivraison), c.livraison) << c.fournisseur << int(c.type);
  }
}

TEST(CLigneArticle, ComposedArticleCostsWhatItsComponentsAreWorth) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::strcpy(reinterpret_cast<char*>(R(dossier.Societe()) + CSociete::kCodeDevise), "EUR");
  CArticle articles;
  for (auto [code, prix] : {std::pair{"A", 4.0}, std::pair{"B", 1.5}}) {
    ASSERT_GE(AjouterArticle(articles, code, 0, 0), 0);
    RecordPut<double>(R(articles), CArticle::kPxAchat, prix);
    RecordPut<double>(R(articles), CArticle::kPxRevient, prix);
    ASSERT_GE(articles.Update(), 0);
  }
  for (auto [code, quantite] : {std::pair{"A", 2.0}, std::pair{"B", 3.0}, std::pair{"ABSENT", 1.0}}) {
    CComposant composants;
    composants.InitBuffer();
    RecordPutText(R(composants), CComposant::kCodeCompose, CComposant::kCodeSize, "KIT");
    RecordPutText(R(composants), CComposant::kCodeComposant, CComposant::kCodeSize, code);
    RecordPut<double>(R(composants), CComposant::kQuantite, quantite);
    RecordPut<double>(R(composants), CComposant::kPosition, quantite);
    ASSERT_GE(composants.Insert(), 0);
  }
  ASSERT_GE(AjouterArticle(articles, "KIT", 1, 0), 0);
  R(articles)[CArticle::kTypeArt] = 2;
  LigneVente l;
  l.lignes.InitLigneArticle(articles, l.piece.data());
  EXPECT_DOUBLE_EQ(l.D(CLigne::kPxRevient), 2 * 4.0 + 3 * 1.5);
  EXPECT_DOUBLE_EQ(l.D(CLigne::kPxValorisation), 0);
}

TEST(CLigneArticle, LoyaltyProgrammeLeavesDiscountedPromotedAndSubscriptionLinesOut) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::strcpy(reinterpret_cast<char*>(R(dossier.Societe()) + CSociete::kCodeDevise), "EUR");
  // An inactive programme that excludes nothing comes first; the active
  // one excludes line discounts, promotions and subscriptions.
  InsererRecord(16573, {}, {}, {{0, 1}, {71, 0}});
  InsererRecord(16573, {}, {{39, 5.0}}, {{0, 2}, {71, 1}, {75, 1}, {76, 1}, {77, 1}});
  InsererRecord(CPromo::kTableId, {{CPromo::kCodePromo, "PR"}}, {{CPromo::kValeurPromo, 10.0}}, {});
  CArticle articles;
  ASSERT_GE(AjouterArticle(articles, "PT", 1, 0), 0);
  RecordPut<int32_t>(R(articles), 1177, 3);
  struct Case {
    uint8_t type;
    double remise;
    int32_t points;
  } cases[] = {{TypePiece::kTicketCaisse, 0, 3}, {TypePiece::kTicketCaisse, 5, 0}, {TypePiece::kFacture, 5, 7}};
  for (const Case& c : cases) {
    LigneVente l(c.type);
    RecordPut<int32_t>(R(l.lignes), CLigne::kPointsUnitaires, 7);
    RecordPut<double>(R(l.lignes), CLigne::kTauxRemise, c.remise);
    l.lignes.AppliquerPointsTicket(R(articles), l.piece.data());
    EXPECT_EQ(RecordGet<int32_t>(R(l.lignes), CLigne::kPointsUnitaires), c.points) << int(c.type) << c.remise;
  }
  struct CasPromo {
    const char* promo;
    int32_t abonnement;
    int32_t points;
  } promos[] = {{"", 0, 7}, {"", 12, 0}, {"PR", 0, 0}, {"INCONNUE", 0, 7}};
  for (const CasPromo& c : promos) {
    LigneVente l;
    RecordPut<int32_t>(R(l.lignes), CLigne::kPointsUnitaires, 7);
    RecordPut<int32_t>(R(l.lignes), CLigne::kNumAbonnement, c.abonnement);
    RecordPutText(R(l.lignes), CLigne::kCodePromo, 11, c.promo);
    l.lignes.CalcPromoLigne(l.piece.data(), Chaine());
    EXPECT_EQ(RecordGet<int32_t>(R(l.lignes), CLigne::kPointsUnitaires), c.points) << c.promo << c.abonnement;
  }
}

// One line's pricing reads the active programme once, even when it
// changes in the dossier meanwhile; the next line reads it anew.
TEST(CLigneArticle, ALinesPricingReadsTheLoyaltyProgrammeOnceAndTheNextLineAnew) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::strcpy(reinterpret_cast<char*>(R(dossier.Societe()) + CSociete::kCodeDevise), "EUR");
  InsererRecord(16573, {}, {}, {{0, 2}, {dict::Fidelite::Active.offset, 1}, {dict::Fidelite::ExclureRemisesLigne.offset, 1}});
  CArticle articles;
  ASSERT_GE(AjouterArticle(articles, "PT", 1, 0), 0);
  RecordPut<int32_t>(R(articles), 1177, 3);
  LigneVente l(TypePiece::kTicketCaisse);
  // The line's points once priced: the article's 3 while the programme
  // leaves discounted lines out, the 7 it had otherwise.
  auto points = [&] {
    RecordPut<int32_t>(R(l.lignes), CLigne::kPointsUnitaires, 7);
    l.lignes.AppliquerPointsTicket(R(articles), l.piece.data());
    return RecordGet<int32_t>(R(l.lignes), CLigne::kPointsUnitaires);
  };
  {
    CLigne::LecturesUniques lectures(l.lignes);
    EXPECT_EQ(points(), 3);
    GDataTable programmes(16573);
    ASSERT_GE(programmes.GetFirst(3), 0);
    R(programmes)[dict::Fidelite::ExclureRemisesLigne.offset] = 0;
    ASSERT_GE(programmes.Update(), 0);
    {
      CLigne::LecturesUniques interieure(l.lignes);  // changes nothing
    }
    EXPECT_EQ(points(), 3);
  }
  EXPECT_EQ(points(), 7);
}

TEST(CLigneArticle, AnotherInventoryOfTheDepotCountsUpToTheDate) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CPiece pieces;
  CLigne lignes;
  struct Inventaire {
    const char* prefixe;
    int32_t numero;
    const char* depot;
    EDate date;
  } inventaires[] = {{"IN", 1, "D1", EDate(2024, 2, 1)}, {"IN", 2, "D2", EDate(2024, 3, 1)}};
  for (const Inventaire& i : inventaires) {
    DocumentsDossier::NouvellePiece(pieces, TypePiece::kInventaire, i.prefixe, i.numero);
    RecordPut<EDate>(R(pieces), CPiece::kDatePiece, i.date);
    ASSERT_GE(DocumentsDossier::AjouterLigne(lignes, pieces, 1, 1), 0);
    RecordPutText(R(lignes), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "INV");
    RecordPutText(R(lignes), CLigne::kCodeDepot, CLigne::kTailleCodeDepot, i.depot);
    ASSERT_GE(lignes.Update(), 0);
  }
  const uint8_t autre[CLigne::kTailleIdentite] = {TypePiece::kInventaire, 'I', 'N'};  // number 0
  uint8_t premier[CLigne::kTailleIdentite] = {TypePiece::kInventaire, 'I', 'N'};
  RecordPut<int32_t>(premier, CLigne::kNumPiece, 1);
  struct Case {
    const uint8_t* identite;
    const char* depot;
    EDate date;
    bool existe;
  } cases[] = {{autre, "D1", EDate(2024, 2, 1), true},  {autre, "D1", EDate(2024, 1, 31), false},
               {autre, "D1", EDate(2024, 12, 1), true}, {premier, "D1", EDate(2024, 12, 1), false},
               {autre, "D3", EDate(2024, 12, 1), false}, {autre, "D2", EDate(2024, 3, 1), true}};
  for (const Case& c : cases)
    EXPECT_EQ(lignes.ExisteInventaire("INV", c.identite, c.depot, c.date), c.existe)
        << c.depot << c.date.GetDay() << "/" << c.date.GetMonth();
}

TEST(CLigneArticle, AnyDiscountModeButZeroIsARate) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  struct Case {
    uint8_t mode;
    bool pourcentage;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const Case& c : cases) {
    CRemise remises;
    remises.InitBuffer();
    R(remises)[CRemise::kBaseVente] = CRemise::baseQuantite;
    R(remises)[CRemise::kTypeRemiseVente] = c.mode;
    RecordPut(R(remises), CRemise::kSeuilVente, 1.0);
    RecordPut(R(remises), CRemise::kTauxVente, 4.0);
    double valeur = 0;
    bool pourcentage = !c.pourcentage;
    ASSERT_TRUE(remises.CalcRemise(true, 0, nullptr, 5, 50, 0, valeur, pourcentage));
    EXPECT_EQ(pourcentage, c.pourcentage) << int(c.mode);
    CGTArtFam entrees;
    entrees.InitBuffer();
    R(entrees)[CGTArtFam::kBaseSeuil] = CGTArtFam::seuilQuantite;
    RecordPut(R(entrees), CGTArtFam::kSeuil, 1.0);
    RecordPut<float>(R(entrees), CGTArtFam::kRemise, 4);
    R(entrees)[CGTArtFam::kTypeRemise] = c.mode;
    pourcentage = !c.pourcentage;
    ASSERT_TRUE(entrees.RemiseAtteinte(5, 50, 0, valeur, pourcentage));
    EXPECT_EQ(pourcentage, c.pourcentage) << int(c.mode);
  }
}

TEST(CLigneArticle, InternalModeTakesTheDiscountOfTheCustomersInternalGrid) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::strcpy(reinterpret_cast<char*>(R(dossier.Societe()) + CSociete::kCodeDevise), "EUR");
  ScopedEnv settings("TRALON_SETTINGS_ROOT", (dossier.Folder() + "/settings").c_str());
  InsererRecord(1190, {{0, "C1"}, {460, "G1"}}, {}, {});
  InsererRecord(CGrilleZelk::kTableId, {{CGrilleZelk::kCodeGrilleClient, "G1"}, {CGrilleZelk::kCodeArticle, "Z"}},
                {{CGrilleZelk::kPrix, 12.5}}, {});
  CArticle articles;
  ASSERT_GE(AjouterArticle(articles, "Z", 1, 0), 0);
  struct Case {
    unsigned interne;
    const char* client;
    double remise;
  } cases[] = {{0, "C1", 0}, {1, "C1", 12.5}, {1, "C2", 0}};
  for (const Case& c : cases) {
    ERegValue(ERegKey("Settings", EREG_ROOT_PROGRAM_MACHINE), "TQInterne").Set(c.interne);
    LigneVente l;
    std::strcpy(reinterpret_cast<char*>(l.piece.data() + CPiece::kCodeTiers), c.client);
    RecordPut<double>(R(l.lignes), CLigne::kQuantite, 1.0);
    l.lignes.AppliquerTarif(R(articles), l.piece.data());
    EXPECT_DOUBLE_EQ(l.D(CLigne::kTauxRemise), c.remise) << c.interne << c.client;
  }
}

TEST(CLigneArticle, RichDescriptionAndReloadedArticleData) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::strcpy(reinterpret_cast<char*>(R(dossier.Societe()) + CSociete::kCodeDevise), "EUR");
  CArticle articles;
  ASSERT_GE(AjouterArticle(articles, "D", 1, 0), 0);
  ASSERT_GE(AjouterArticle(articles, "SANS", 1, 0), 0);
  CDescArt descriptions;
  descriptions.InitBuffer();
  ASSERT_TRUE(descriptions.SetTexte("{\\rtf1 Chaise pliante}"));
  ASSERT_GE(descriptions.Enregistrer(CDescArt::texteArticle, "D", true), 0);
  const char cle[CArticle::kCodeArtSize] = "D";
  ASSERT_GE(articles.GetEqual(0, cle, CArticle::kCodeArtSize), 0);
  LigneVente l;
  l.lignes.InitLigneArticle(articles, l.piece.data());
  EXPECT_EQ(l.lignes.GetDescription(), "{\\rtf1 Chaise pliante}");
  // An article without one leaves the line without one.
  const char sans[CArticle::kCodeArtSize] = "SANS";
  ASSERT_GE(articles.GetEqual(0, sans, CArticle::kCodeArtSize), 0);
  l.lignes.InitLigneArticle(articles, l.piece.data());
  EXPECT_EQ(l.lignes.GetDescription(), "");

  // Reloading: a stock entry takes the cost price, an inventory the stock.
  ASSERT_GE(articles.GetEqual(0, cle, CArticle::kCodeArtSize), 0);
  RecordPut<double>(R(articles), CArticle::kPxRevient, 6.0);
  RecordPut<double>(R(articles), CArticle::kStockReel, 9.0);
  RecordPutText(R(articles), CArticle::kDesignation, CArticle::kDesignationSize, "Nouvelle");
  struct Case {
    uint8_t type;
    double revient, stock;
  } cases[] = {{TypePiece::kEntreeStock, 6, 0}, {TypePiece::kInventaire, RecordGet<double>(R(articles), CArticle::kPMP), 9}};
  for (const Case& c : cases) {
    LigneVente r(c.type);
    r.lignes.RechargerArticle(articles, c.type);
    EXPECT_DOUBLE_EQ(r.D(CLigne::kPxRevient), c.revient) << int(c.type);
    EXPECT_DOUBLE_EQ(r.D(CLigne::kStockTheorique), c.stock) << int(c.type);
    EXPECT_STREQ(reinterpret_cast<const char*>(R(r.lignes) + CLigne::kDesignation), "Nouvelle");
    EXPECT_EQ(r.lignes.GetDescription(), "{\\rtf1 Chaise pliante}");
  }
}
