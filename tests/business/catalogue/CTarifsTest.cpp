// Price grids, customer-grid prices, discount scales and promotions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CGTArtFam.h"
#include "business/catalogue/CGrilleTarifs.h"
#include "business/catalogue/CGrilleZelk.h"
#include "business/catalogue/CPromo.h"
#include "business/catalogue/CRemise.h"
#include "business/catalogue/ListeChoix.h"
#include "business/catalogue/RecordBytes.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_tarifs_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
void Put(EDataTable& t, int offset, int size, const char* text) { RecordPutText(R(t), offset, size, text); }

// A dossier whose VAT code 1 is 20 %.
class Tarifs : public ::testing::Test {
 protected:
  Tarifs() {
    const double vat = 20;
    std::memcpy(static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()) + CSociete::kTableTVA + CSociete::kTailleTaux,
                &vat, 8);
  }
  CatalogueDossier m_dossier;
};

// An article record of `code` in family `famille`.
std::vector<uint8_t> Article(const char* code, const char* famille) {
  std::vector<uint8_t> a(CArticle::kCodeFam + CArticle::kCodeFamSize, 0);
  RecordPutText(a.data(), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
  RecordPutText(a.data(), CArticle::kCodeFam, CArticle::kCodeFamSize, famille);
  return a;
}

long Grille(const char* code) {
  CGrilleTarifs grilles;
  grilles.InitBuffer();
  Put(grilles, CGrilleTarifs::kCodeGrille, CGrilleTarifs::kCodeGrilleSize, code);
  return grilles.Insert();
}

long Entree(const char* grille, int type, const char* code, double ht, int tva = 1, double seuil = 0,
            float remise = 0, int base = 0, int typeRemise = 1) {
  CGTArtFam entrees;
  entrees.InitBuffer();
  Put(entrees, CGTArtFam::kCodeGrille, CGTArtFam::kCodeGrilleSize, grille);
  R(entrees)[CGTArtFam::kTypeLigne] = static_cast<uint8_t>(type);
  Put(entrees, CGTArtFam::kCode, CGTArtFam::kCodeSize, code);
  RecordPut(R(entrees), CGTArtFam::kPrixHT, ht);
  R(entrees)[CGTArtFam::kCodeTVA] = static_cast<uint8_t>(tva);
  RecordPut(R(entrees), CGTArtFam::kSeuil, seuil);
  RecordPut(R(entrees), CGTArtFam::kRemise, remise);
  R(entrees)[CGTArtFam::kBaseSeuil] = static_cast<uint8_t>(base);
  R(entrees)[CGTArtFam::kTypeRemise] = static_cast<uint8_t>(typeRemise);
  return entrees.Insert();
}

long Compter(int tableId) {
  GDataTable t(tableId);
  return t.GetNbTotalDatas(true);
}

struct Choix : ListeChoix {
  std::vector<std::string> items;
  int selection = -1;
  void Vider() override { items.clear(); }
  void Ajouter(const Chaine& texte, int) override { items.emplace_back(texte.GetString()); }
  void Selectionner(int index) override { selection = index; }
};

}  // namespace

TEST_F(Tarifs, FindTarifPrefersTheArticleEntryThenTheFamilys) {
  ASSERT_GE(Grille("G1"), 0);
  ASSERT_GE(Entree("G1", CGTArtFam::ligneArticle, "A1", 10), 0);
  ASSERT_GE(Entree("G1", CGTArtFam::ligneFamille, "FAM", 7), 0);
  ASSERT_GE(Entree("G2", CGTArtFam::ligneFamille, "FAM", 5), 0);
  struct Case {
    const char *grille, *article, *famille;
    double taux;
    bool trouve;
    double ht, htDevise;
  } cases[] = {
      {"G1", "A1", "FAM", 0, true, 10, 0},     // the article's own entry wins
      {"G1", "A2", "FAM", 1.5, true, 7, 10.5},  // its family's, converted
      {"G1", "A2", "", 2, false, 0, 0},        // no family, no entry
      {"G1", "A2", "AUTRE", 2, false, 0, 0},   // a family without entry
      {"G2", "A1", "FAM", 0, true, 5, 0},      // another grid
      {"G3", "A1", "FAM", 0, false, 0, 0},     // an unknown grid
  };
  for (const Case& c : cases) {
    CGTArtFam entrees;
    const std::vector<uint8_t> article = Article(c.article, c.famille);
    EXPECT_EQ(entrees.FindTarif(c.grille, article.data(), c.taux), c.trouve) << c.grille << c.article;
    if (!c.trouve) continue;
    EXPECT_DOUBLE_EQ(RecordGet<double>(R(entrees), CGTArtFam::kPrixHT), c.ht) << c.article;
    EXPECT_DOUBLE_EQ(RecordGet<double>(R(entrees), CGTArtFam::kPrixTTC), c.ht * 1.2) << c.article;
    // A rate of 0 leaves the converted prices as the stored record has them.
    EXPECT_DOUBLE_EQ(RecordGet<double>(R(entrees), CGTArtFam::kPrixHTDevise), c.htDevise) << c.article;
  }
}

TEST_F(Tarifs, DeletingAGridTakesOnlyItsOwnEntries) {
  ASSERT_GE(Grille("G1"), 0);
  ASSERT_GE(Grille("G10"), 0);
  ASSERT_GE(Entree("G1", 0, "A1", 1), 0);
  ASSERT_GE(Entree("G1", 1, "FAM", 1), 0);
  ASSERT_GE(Entree("G10", 0, "A1", 1), 0);
  CGrilleTarifs grilles;
  char key[7] = "G1";
  ASSERT_GE(grilles.GetEqual(0, key, 7), 0);
  EXPECT_TRUE(grilles.DeleteOne());
  EXPECT_FALSE(grilles.IsInTransaction());
  EXPECT_EQ(Compter(CGrilleTarifs::kTableId), 1);
  CGTArtFam entrees;
  EXPECT_EQ(entrees.GetNbTotalDatas(true), 1);
  ASSERT_GE(entrees.GetFirst(0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(entrees)), "G10");
}

TEST_F(Tarifs, GridEntryComputedFields) {
  m_dossier.App().SetDecimals({2, 2, 2, 3, 3, 3});
  RecordPut<int16_t>(static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()), 2859, 1);
  ASSERT_GE(Grille("TTC"), 0);
  RecordPut<int16_t>(static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()), 2859, 0);
  ASSERT_GE(Grille("HT"), 0);
  ASSERT_GE(Entree("TTC", 0, "A", 10.123, 1, 0, 0, 1), 0);
  ASSERT_GE(Entree("HT", 0, "A", 10.123, 12, 0, 0, 2), 0);
  CGTArtFam entrees;
  entrees.SelectArticles("TTC");
  ASSERT_GE(entrees.GetFirst(0), 0);
  // A grid entered including tax rounds its TTC price and keeps the HT one.
  EXPECT_EQ(R(entrees.Grille())[CGrilleTarifs::kGrilleTTC], 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(entrees), CGTArtFam::kPrixTTC), 12.15);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(entrees), CGTArtFam::kPrixHT), 10.123);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(entrees) + CGTArtFam::kLibBaseSeuil), "C.A.");
  entrees.SelectArticles("HT");
  ASSERT_GE(entrees.GetFirst(0), 0);
  // VAT code 12 reads as 0 (exempt); basis 2 has no text.
  EXPECT_EQ(R(entrees)[CGTArtFam::kCodeTVA], 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(entrees), CGTArtFam::kPrixHT), 10.12);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(entrees) + CGTArtFam::kLibBaseSeuil), "");
  Choix choix;
  CGTArtFam::RemplirComboBaseSeuil(&choix);
  EXPECT_EQ(choix.items, (std::vector<std::string>{"Quantité", "C.A."}));
}

TEST_F(Tarifs, CustomerGridPrice) {
  GDataTable clients(1190);
  for (auto [code, grille] : {std::pair{"C1", "GC"}, std::pair{"C2", "GX"}, std::pair{"C3", ""}}) {
    clients.InitBuffer();
    Put(clients, 0, 11, code);
    Put(clients, 460, 7, grille);
    ASSERT_GE(clients.Insert(), 0);
  }
  CGrilleZelk prix;
  for (auto [grille, article, p] : {std::tuple{"GC", "ART", 12.5}, std::tuple{"GC", "ART2", 8.0},
                                    std::tuple{"GB", "ART", 99.0}, std::tuple{"", "ART", 77.0}}) {
    prix.InitBuffer();
    Put(prix, CGrilleZelk::kCodeGrilleClient, CGrilleZelk::kCodeGrilleClientSize, grille);
    Put(prix, CGrilleZelk::kCodeArticle, CGrilleZelk::kCodeArticleSize, article);
    RecordPut(R(prix), CGrilleZelk::kPrix, p);
    ASSERT_GE(prix.Insert(), 0);
  }
  struct Case {
    const char *article, *client;
    double prix;
  } cases[] = {
      {"ART", "C1", 12.5}, {"ART2", "C1", 8},  {"ART1", "C1", 0},  // the greatest key below is ART's
      {"AR", "C1", 0},     {"ART", "C2", 0},   {"ART", "C3", 77},  {"ART", "INCONNU", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(prix.GetPrixArticleClient(c.article, c.client), c.prix) << c.article << c.client;
}

// How a line's price and discount come out of the customer's grid price,
// the price grids, the discount scales and the promotions, for sales on
// several dates, quantities and families.
TEST_F(Tarifs, LinePricingSourcesAcrossDatesQuantitiesAndFamilies) {
  ASSERT_GE(Grille("GR"), 0);
  // The family entry gives 10 % from 10 pieces; the article A1 has its own
  // price and an amount of 5 off from a turnover of 100.
  ASSERT_GE(Entree("GR", 1, "FAM", 8, 1, 10, 10, CGTArtFam::seuilQuantite, 1), 0);
  ASSERT_GE(Entree("GR", 0, "A1", 9, 1, 100, 5, CGTArtFam::seuilCA, 0), 0);
  // Scale R1 on quantity: 5 -> 2 %, 20 -> 4 % for tariff 0, 3 % / 6 % for
  // tariff 1; its row for grid GR: 1 % / 9 %.
  CRemise remises;
  remises.InitBuffer();
  Put(remises, 0, 5, "R1");
  RecordPut(R(remises), CRemise::kSeuilVente, 0.0);  // a first threshold of 0 is not used
  RecordPut(R(remises), CRemise::kSeuilVente + 8, 5.0);
  RecordPut(R(remises), CRemise::kSeuilVente + 16, 20.0);
  RecordPut(R(remises), CRemise::kTauxVente + 8, 2.0);
  RecordPut(R(remises), CRemise::kTauxVente + 16, 4.0);
  RecordPut(R(remises), CRemise::kTauxVente + 40 + 8, 3.0);
  RecordPut(R(remises), CRemise::kTauxVente + 40 + 16, 6.0);
  ASSERT_GE(remises.Insert(), 0);
  CRemiseGrille lignes;
  lignes.InitBuffer();
  Put(lignes, 0, 5, "R1");
  Put(lignes, CRemiseGrille::kCodeGrille, 7, "GR");
  RecordPut(R(lignes), CRemiseGrille::kTauxGrille + 8, 1.0);
  RecordPut(R(lignes), CRemiseGrille::kTauxGrille + 16, 9.0);
  R(lignes)[CRemiseGrille::kTypeRemiseGrille] = 1;
  ASSERT_GE(lignes.Insert(), 0);
  // Promotion P1: 15 % in June for the family FAM, 25 % for article A3.
  CPromo promos;
  promos.InitBuffer();
  Put(promos, 0, 11, "P1");
  RecordPut(R(promos), CPromo::kDateDebut, EDate(2024, 6, 1));
  RecordPut(R(promos), CPromo::kDateFin, EDate(2024, 6, 30));
  RecordPut(R(promos), CPromo::kValeurPromo, 15.0);
  ASSERT_GE(promos.Insert(), 0);
  CPromItem items;
  for (auto [type, code, valeur] : {std::tuple{1, "FAM", 0.0}, std::tuple{0, "A3", 25.0}}) {
    items.InitBuffer();
    Put(items, 0, 11, "P1");
    R(items)[CPromItem::kTypeItem] = static_cast<uint8_t>(type);
    Put(items, CPromItem::kCodeItem, CPromItem::kCodeItemSize, code);
    RecordPut(R(items), CPromItem::kValeurItem, valeur);
    ASSERT_GE(items.Insert(), 0);
  }

  struct Case {
    const char *article, *famille, *grille;
    int tarif;
    EDate date;
    double quantite, prixUnitaire;
    // Expected: grid price (0: none), grid discount, scale discount, promotion (-1: refused or none).
    double prixGrille, remiseGrille, remiseEchelle, promo;
  } cases[] = {
      {"A1", "FAM", "GR", 0, EDate(2024, 6, 15), 1, 9, 9, 0, 0, 15},       // own entry, below its thresholds
      {"A1", "FAM", "GR", 0, EDate(2024, 6, 15), 12, 9, 9, 5, 1, 15},     // 108 >= 100: 5 off; grid row 1 %
      {"A2", "FAM", "GR", 0, EDate(2024, 7, 1), 10, 8, 8, 10, 1, -1},     // family entry at its threshold; P1 over
      {"A2", "FAM", "GR", 0, EDate(2024, 6, 30), 9.999, 8, 8, 0, 1, 15},  // just below; last day of P1
      {"A2", "FAM", "GR", 0, EDate(2024, 6, 1), 20, 8, 8, 10, 9, 15},     // scale's last threshold wins
      {"A3", "AUTRE", "", 1, EDate(2024, 6, 10), 4.99, 12, 0, 0, 0, 25},  // no grid: tariff 1 rates; item's own value
      {"A3", "AUTRE", "", 1, EDate(2024, 6, 10), 5, 12, 0, 0, 3, 25},
      {"A3", "AUTRE", "", 0, EDate(2024, 5, 31), 25, 12, 0, 0, 4, -1},    // day before P1
      {"A4", "AUTRE", "GR", 1, EDate(2024, 6, 10), 25, 12, 0, 0, 6, -1},  // grid without entry: tariff rates; P1 refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.article) + " q=" + std::to_string(c.quantite));
    const std::vector<uint8_t> article = Article(c.article, c.famille);
    CGTArtFam entrees;
    const bool grille = c.grille[0] && entrees.FindTarif(c.grille, article.data(), 0);
    double prix = c.prixUnitaire, remise = 0;
    bool pourcentage = false;
    if (grille) {
      prix = RecordGet<double>(R(entrees), CGTArtFam::kPrixHT);
      entrees.RemiseAtteinte(c.quantite, prix * c.quantite, 0, remise, pourcentage);
    }
    EXPECT_DOUBLE_EQ(grille ? prix : 0, c.prixGrille);
    EXPECT_DOUBLE_EQ(remise, c.remiseGrille);
    // The scale: with the grid's row when the document's grid prices the article.
    char code[5] = "R1";
    ASSERT_GE(remises.GetEqual(0, code, 5), 0);
    const bool parGrille = grille && lignes.Chercher("R1", c.grille);
    double echelle = 0;
    remises.CalcRemise(true, c.tarif, parGrille ? R(lignes) : nullptr, c.quantite, prix * c.quantite, 0, echelle,
                       pourcentage);
    EXPECT_DOUBLE_EQ(echelle, c.remiseEchelle);
    // The promotion: checked, then valid at the line's date, then its value.
    double valeur = -1;
    int type = 0;
    CPromo table;
    if (table.VerifierPromoArticle(nullptr, "P1", c.article, c.famille, "")) {
      std::vector<uint8_t> ligne(CPromo::kLigneCodePromo + CPromo::kCodePromoSize, 0);
      RecordPut(ligne.data(), CPromo::kLigneDate, c.date);
      if (table.RemplirComboPromos(c.article, c.famille, "", nullptr, ligne.data(), true) &&
          std::strcmp(reinterpret_cast<const char*>(ligne.data() + CPromo::kLigneCodePromo), "P1") == 0)
        table.ValeurPourArticle("P1", c.article, c.famille, "", valeur, type);
    }
    EXPECT_DOUBLE_EQ(valeur, c.promo);
  }
}

namespace {

long Promo(const char* code, EDate debut, EDate fin, double valeur = 10, int type = 0) {
  CPromo promos;
  promos.InitBuffer();
  Put(promos, 0, 11, code);
  RecordPut(R(promos), CPromo::kDateDebut, debut);
  RecordPut(R(promos), CPromo::kDateFin, fin);
  RecordPut(R(promos), CPromo::kValeurPromo, valeur);
  R(promos)[CPromo::kTypePromo] = static_cast<uint8_t>(type);
  return promos.Insert();
}

long Item(const char* promo, int type, const char* code) {
  CPromItem items;
  items.InitBuffer();
  Put(items, 0, 11, promo);
  R(items)[CPromItem::kTypeItem] = static_cast<uint8_t>(type);
  Put(items, CPromItem::kCodeItem, CPromItem::kCodeItemSize, code);
  return items.Insert();
}

}  // namespace

TEST_F(Tarifs, PromotionCheckAndChooser) {
  const EDate juin(2024, 6, 1), fin(2024, 6, 30), mai(2024, 5, 1), mai31(2024, 5, 31);
  ASSERT_GE(Promo("EXPIREE", mai, mai31), 0);
  ASSERT_GE(Item("EXPIREE", CPromItem::itemArticle, "A1"), 0);
  ASSERT_GE(Promo("FAMILLE", juin, fin), 0);
  ASSERT_GE(Item("FAMILLE", CPromItem::itemFamille, "FAM"), 0);
  ASSERT_GE(Promo("GENERIQUE", juin, fin), 0);
  ASSERT_GE(Item("GENERIQUE", CPromItem::itemGenerique, "GEN"), 0);
  ASSERT_GE(Promo("TOUS", juin, fin), 0);

  CPromo promos;
  EXPECT_TRUE(promos.VerifierPromoArticle(nullptr, "FAMILLE", "A1", "FAM", ""));
  EXPECT_TRUE(promos.VerifierPromoArticle(nullptr, "TOUS", "A9", "", ""));
  EXPECT_TRUE(promos.VerifierPromoArticle(nullptr, "GENERIQUE", "A9", "X", "GEN"));
  EXPECT_TRUE(m_dossier.Messages().Messages().empty());
  EXPECT_FALSE(promos.VerifierPromoArticle(nullptr, "FAMILLE", "A9", "AUTRE", ""));
  EXPECT_FALSE(promos.VerifierPromoArticle(nullptr, "NULLE", "A1", "FAM", ""));
  const auto& messages = m_dossier.Messages().Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_STREQ(messages[0].content.GetString(), "La code promo : FAMILLE n'est pas applicable à l'article A9 !");
  EXPECT_STREQ(messages[1].content.GetString(), "La code promo : NULLE n'existe pas !");
  EXPECT_EQ(messages[1].icon, EAppServices::kTaskIconError);

  struct Case {
    EDate date;
    const char* surLigne;
    bool affecter;
    const char* attendu;
  } cases[] = {
      {EDate(2024, 6, 10), "", true, "FAMILLE"},   // the first valid one in key order
      {EDate(2024, 6, 10), "", false, ""},         // not assigned without the flag
      {EDate(2024, 5, 15), "", true, "EXPIREE"},   // in May the other one was valid
      {EDate(2024, 7, 1), "", true, ""},           // none valid any more
      {EDate(2024, 7, 1), "EXPIREE", true, "EXPIREE"},  // a code on the line stays
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> ligne(CPromo::kLigneCodePromo + CPromo::kCodePromoSize, 0);
    RecordPut(ligne.data(), CPromo::kLigneDate, c.date);
    RecordPutText(ligne.data(), CPromo::kLigneCodePromo, CPromo::kCodePromoSize, c.surLigne);
    Choix choix;
    promos.RemplirComboPromos("A1", "FAM", "", &choix, ligne.data(), c.affecter);
    // Every promotion that can apply to A1, whatever its dates.
    EXPECT_EQ(choix.items, (std::vector<std::string>{"", "EXPIREE", "FAMILLE", "TOUS"}));
    EXPECT_STREQ(reinterpret_cast<const char*>(ligne.data() + CPromo::kLigneCodePromo), c.attendu);
  }
}

TEST_F(Tarifs, PromotionDeletionAndDefaults) {
  ASSERT_GE(Promo("P", EDate(2024, 1, 1), EDate(2024, 1, 2)), 0);
  ASSERT_GE(Promo("P2", EDate(2024, 1, 1), EDate(2024, 1, 2), 5, 1), 0);
  for (int type : {0, 1, 2}) {
    ASSERT_GE(Item("P", type, "X"), 0);
    ASSERT_GE(Item("P2", type, "X"), 0);
  }
  CPromo promos;
  char key[11] = "P";
  ASSERT_GE(promos.GetEqual(0, key, 11), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(promos) + CPromo::kLibTypePromo), "Pourcentage");
  EXPECT_TRUE(promos.DeleteOne());
  EXPECT_FALSE(promos.IsInTransaction());
  CPromItem items;
  EXPECT_EQ(items.GetNbTotalDatas(true), 3);
  EXPECT_TRUE(items.HasItems("P2"));
  ASSERT_GE(promos.GetFirst(0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(promos) + CPromo::kLibTypePromo), "Valeur");
  // A new promotion starts and ends today.
  EDate today;
  today.Today();
  promos.InitBuffer();
  EXPECT_EQ(RecordGet<EDate>(R(promos), CPromo::kDateDebut), today);
  EXPECT_EQ(RecordGet<EDate>(R(promos), CPromo::kDateFin), today);
}

TEST_F(Tarifs, DiscountScaleDefaultsBasesAndDeletion) {
  CRemise remises;
  remises.InitBuffer();
  EXPECT_EQ(R(remises)[CRemise::kTypeRemiseVente], 1);
  EXPECT_EQ(R(remises)[CRemise::kTypeRemiseAchat], 1);
  Put(remises, 0, 5, "R");
  R(remises)[CRemise::kBaseVente] = 2;
  R(remises)[CRemise::kBaseAchat] = 1;
  RecordPut(R(remises), CRemise::kSeuilVente, 1.0);
  RecordPut(R(remises), CRemise::kTauxVente, 50.0);
  RecordPut(R(remises), CRemise::kSeuilAchat + 32, 100.0);
  RecordPut(R(remises), CRemise::kTauxAchat + 32, 7.0);
  ASSERT_GE(remises.Insert(), 0);
  Put(remises, 0, 5, "R2");
  ASSERT_GE(remises.Insert(), 0);
  char key[5] = "R";
  ASSERT_GE(remises.GetEqual(0, key, 5), 0);
  // Basis 2: shown as quantity, gives nothing.
  EXPECT_STREQ(reinterpret_cast<const char*>(R(remises) + CRemise::kLibBaseVente), "Quantité");
  EXPECT_STREQ(reinterpret_cast<const char*>(R(remises) + CRemise::kLibBaseAchat), "C.A.");
  double valeur = 0;
  bool pourcentage = false;
  EXPECT_FALSE(remises.CalcRemise(true, 0, nullptr, 1000, 1000, 0, valeur, pourcentage));
  // Purchases on turnover, the threshold converted at the document's rate.
  EXPECT_FALSE(remises.CalcRemise(false, 0, nullptr, 1, 99.99, 0, valeur, pourcentage));
  EXPECT_TRUE(remises.CalcRemise(false, 0, nullptr, 1, 100, 0, valeur, pourcentage));
  EXPECT_DOUBLE_EQ(valeur, 7);
  EXPECT_TRUE(pourcentage);
  EXPECT_FALSE(remises.CalcRemise(false, 0, nullptr, 1, 100, 1.5, valeur, pourcentage));

  CRemiseGrille lignes;
  for (auto [remise, grille] : {std::pair{"R", "G1"}, std::pair{"R", "G2"}, std::pair{"R2", "G1"}}) {
    lignes.InitBuffer();
    Put(lignes, 0, 5, remise);
    Put(lignes, CRemiseGrille::kCodeGrille, 7, grille);
    ASSERT_GE(lignes.Insert(), 0);
  }
  ASSERT_GE(remises.GetEqual(0, key, 5), 0);
  EXPECT_TRUE(remises.DeleteOne());
  EXPECT_FALSE(remises.IsInTransaction());
  EXPECT_EQ(lignes.GetNbTotalDatas(true), 1);
  EXPECT_TRUE(lignes.Chercher("R2", "G1"));
  EXPECT_EQ(Compter(CRemise::kTableId), 1);
}

}  // namespace c_tarifs_test
