// The component lines of a composed article's line: quantities, prices
// spread over the components, valuation, and their removal with the line.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace c_ligne_comp_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
double D(EDataTable& t, int offset) { return RecordGet<double>(R(t), offset); }

long AjouterArticle(const char* code, uint8_t genre, double pmp, double prixHT = 0) {
  CArticle articles;
  articles.InitBuffer();
  RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
  RecordPutText(R(articles), CArticle::kDesignation, CArticle::kDesignationSize, code);
  R(articles)[CArticle::kTypeArt] = genre;
  RecordPut<double>(R(articles), CArticle::kPMP, pmp);
  RecordPut<double>(R(articles), CArticle::kPxRevient, pmp);
  RecordPut<double>(R(articles), CArticle::kPxAchat, pmp);
  RecordPut<double>(R(articles), CArticle::kPxVenteHT, prixHT);
  RecordPut<double>(R(articles), CArticle::kPxVenteTTC, prixHT);
  return articles.Insert();
}

// A kit "KIT" of 2 x A and 3 x B, and a document with one line of it.
struct Kit : DocumentsDossier {
  CPiece pieces;
  Kit() {
    std::strcpy(reinterpret_cast<char*>(R(Societe()) + CSociete::kCodeDevise), "EUR");
    AjouterArticle("A", 1, 4.0);
    AjouterArticle("B", 1, 1.5);
    AjouterArticle("KIT", 2, 0, 50);
    AjouterComposant("KIT", "A", 2, 0, 2);
    AjouterComposant("KIT", "B", 3, 0, 3);
    NouvellePiece(pieces, TypePiece::kFacture, "FA", 7);
    std::strcpy(reinterpret_cast<char*>(R(pieces) + CPiece::kCodeDevise), "EUR");
    RecordPut<EDate>(R(pieces), CPiece::kDatePiece, EDate(2024, 6, 3));
    RecordPut<EDate>(R(pieces), CPiece::kDateLivraison, EDate());
  }
  // Writes the kit's line at group 3 and returns its record.
  std::vector<uint8_t> Ligne(CLigne& lignes, double quantite, double prix) {
    EXPECT_GE(AjouterLigne(lignes, pieces, 3, 1.5, quantite), 0);
    uint8_t* l = R(lignes);
    RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "KIT");
    RecordPut<double>(l, CLigne::kPxUnitHT, prix);
    RecordPut<double>(l, CLigne::kPxUnitTTC, prix);
    EXPECT_GE(lignes.Update(), 0);
    return std::vector<uint8_t>(l, l + CLigne::kTailleRecord);
  }
  // The same line of 4 kits at 50 with its components.
  std::vector<uint8_t> LigneAvecComposants() {
    std::vector<uint8_t> ligne = Ligne(*pieces.GetLignes(), 4, 50);
    EXPECT_TRUE(pieces.GetLignesComp()->GenererComposants(ligne.data(), nullptr, R(pieces), false, true));
    return ligne;
  }
};

int Compter(CLigneComp& composants, const uint8_t* ligne) {
  int n = 0;
  for (long p = composants.GetFirstComposant(ligne); p >= 0; p = composants.GetNext()) ++n;
  return n;
}

}  // namespace

TEST(CLigneComp, ComponentsFollowTheLineQuantityAndShareItsPrice) {
  Kit kit;
  ASSERT_TRUE(kit.IsReady());
  CLigneComp& composants = *kit.pieces.GetLignesComp();
  std::vector<uint8_t> ligne = kit.LigneAvecComposants();
  EXPECT_FALSE(composants.IsInTransaction());

  struct Attendu {
    const char* article;
    int16_t numero;
    double quantite, prix, valorisation;
  } attendus[] = {{"A", 1, 8, 10, 4.0}, {"B", 2, 12, 10, 1.5}};
  long p = composants.GetFirstComposant(ligne.data());
  for (const Attendu& a : attendus) {
    ASSERT_GE(p, 0) << a.article;
    const uint8_t* c = R(composants);
    EXPECT_STREQ(reinterpret_cast<const char*>(c + CLigneComp::kCodeArticle), a.article);
    EXPECT_EQ(RecordGet<int16_t>(c, CLigneComp::kNumComposant), a.numero);
    EXPECT_EQ(RecordGet<int32_t>(c, CLigneComp::kGroupe), 3);
    EXPECT_DOUBLE_EQ(RecordGet<double>(c, CLigneComp::kPosition), 1.5);
    EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kQuantite), a.quantite) << a.article;
    EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kPxUnitHT), a.prix) << a.article;
    // Valued at the article's valuation price, with its margin.
    EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kPxValorisation), a.valorisation) << a.article;
    EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kPxRevient), a.valorisation) << a.article;
    EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kMontantHT), a.quantite * a.prix) << a.article;
    EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kMargeHT), a.quantite * (a.prix - a.valorisation)) << a.article;
    // The delivery date was invalid: the document date stands for it.
    EXPECT_EQ(RecordGet<EDate>(c, CLigneComp::kDateLivraison), EDate(2024, 6, 3));
    p = composants.GetNext();
  }
  EXPECT_LT(p, 0);

  // A new quantity rescales the components; their prices still make the
  // line's amount.
  const std::vector<uint8_t> avant = ligne;
  RecordPut<double>(ligne.data(), CLigne::kQuantite, 1.0);
  ASSERT_TRUE(composants.GenererComposants(ligne.data(), avant.data(), R(kit.pieces), false, true));
  ASSERT_GE(composants.GetFirstComposant(ligne.data()), 0);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kQuantite), 2);
  ASSERT_GE(composants.GetNext(), 0);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kQuantite), 3);
  EXPECT_EQ(Compter(composants, ligne.data()), 2);
}

TEST(CLigneComp, TariffSharesAndMissingArticles) {
  Kit kit;
  ASSERT_TRUE(kit.IsReady());
  // A second kit whose components carry shares of the price; one of its
  // articles does not exist.
  AjouterArticle("KIT2", 2, 0, 100);
  DocumentsDossier::AjouterComposant("KIT2", "A", 2, 60, 2);
  DocumentsDossier::AjouterComposant("KIT2", "ABSENT", 1, 10, 1);
  DocumentsDossier::AjouterComposant("KIT2", "B", 4, 40, 4);
  CLigne& lignes = *kit.pieces.GetLignes();
  CLigneComp& composants = *kit.pieces.GetLignesComp();
  std::vector<uint8_t> ligne = kit.Ligne(lignes, 1, 100);
  RecordPutText(ligne.data(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "KIT2");
  ASSERT_TRUE(composants.GenererComposants(ligne.data(), nullptr, R(kit.pieces), false, true));
  EXPECT_EQ(Compter(composants, ligne.data()), 2);
  ASSERT_GE(composants.GetFirstComposant(ligne.data()), 0);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kPxUnitHT), 30);  // 60 % of 100 over 2
  ASSERT_GE(composants.GetNext(), 0);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kPxUnitHT), 10);  // 40 % of 100 over 4
  EXPECT_EQ(RecordGet<int16_t>(R(composants), CLigneComp::kNumComposant), 2);
}

TEST(CLigneComp, ComponentsGoWithTheirLine) {
  Kit kit;
  ASSERT_TRUE(kit.IsReady());
  CLigne& lignes = *kit.pieces.GetLignes();
  CLigneComp& composants = *kit.pieces.GetLignesComp();
  std::vector<uint8_t> ligne = kit.LigneAvecComposants();
  // Another line of the document keeps its own components.
  std::vector<uint8_t> autre = ligne;
  RecordPut<int32_t>(autre.data(), CLigne::kGroupe, 4);
  ASSERT_GE(DocumentsDossier::AjouterLigne(lignes, kit.pieces, 4, 1.5, 1), 0);
  ASSERT_TRUE(composants.GenererComposants(autre.data(), nullptr, R(kit.pieces), false, true));

  const long pos = lignes.ChercherLigne(TypePiece::kFacture, "FA", 7, 3, 1.5);
  ASSERT_GE(pos, 0);
  ASSERT_TRUE(lignes.DeleteOne(pos));
  EXPECT_FALSE(lignes.IsInTransaction());
  EXPECT_EQ(Compter(composants, ligne.data()), 0);
  EXPECT_EQ(Compter(composants, autre.data()), 2);
}

TEST(CLigneComp, TotalsAndRemainingQuantity) {
  Kit kit;
  ASSERT_TRUE(kit.IsReady());
  RecordPut<double>(R(kit.pieces), CPiece::kTauxTVA + 8, 20.0);
  RecordPut<double>(R(kit.pieces), CPiece::kTauxRemise, 10.0);
  CLigneComp composants;
  composants.SetEntete(R(kit.pieces));
  composants.InitBuffer();
  uint8_t* c = R(composants);
  c[CLigneComp::kTypePiece] = TypePiece::kCommandeClient;
  c[CLigneComp::kCodeTVA] = 1;
  RecordPut<double>(c, CLigneComp::kQuantite, 3.0);
  RecordPut<double>(c, CLigneComp::kQteLivree, 5.0);
  RecordPut<double>(c, CLigneComp::kPxUnitHT, 10.0);
  RecordPut<double>(c, CLigneComp::kTauxRemise, 50.0);
  composants.CalcExtensionsComp();
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kPxNetHT), 5);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kPxUnitTTC), 12);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kMontantHT), 15);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kRemisePied1HT), 1.5);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kMontantHTNet), 13.5);
  // More delivered than ordered: nothing remains.
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kQteRestante), 0);
}

namespace {

// Scale "B1" of 2.00 a unit and "B2" of 0.50 a kilogram, and the codes
// 1 "CH01" and 2 "KG01" of the first organisation that use them.
void Baremes() {
  struct Bareme {
    const char* code;
    double montant;
    uint8_t auPoids;
    int16_t id;
    const char* codeMobilier;
  } baremes[] = {{"B1", 2.0, 0, 1, "CH01"}, {"B2", 0.5, 1, 2, "KG01"}};
  for (const Bareme& b : baremes) {
    CBaremeEcoMobilier echelle;
    echelle.InitBuffer();
    RecordPutText(R(echelle), CBaremeEcoMobilier::kCodeBareme, CBaremeEcoMobilier::kCodeBaremeSize, b.code);
    RecordPut(R(echelle), CBaremeEcoMobilier::kMontantBareme, b.montant);
    R(echelle)[CBaremeEcoMobilier::kIndicBareme] = b.auPoids;
    ASSERT_GE(echelle.Insert(), 0);
    CEcoMobilier codes;
    codes.InitBuffer();
    RecordPut(R(codes), CEcoMobilier::kIdent, b.id);
    RecordPutText(R(codes), CEcoMobilier::kCodeEcoMobilier, CEcoMobilier::kCodeEcoMobilierSize, b.codeMobilier);
    RecordPutText(R(codes), CEcoMobilier::kCodeBareme, 4, b.code);
    ASSERT_GE(codes.Insert(), 0);
  }
}

void CodeMobilier(const char* article, const char* code, int16_t id, double propre = 0) {
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, article, sizeof cle - 1);
  ASSERT_GE(articles.GetEqual(0, cle, CArticle::kCodeArtSize), 0);
  RecordPutText(R(articles), CArticle::kCodeEcoMobilier, CArticle::kCodeEcoMobilierSize, code);
  RecordPut<int16_t>(R(articles), CArticle::kIdEcoMobilier, id);
  RecordPut<double>(R(articles), CArticle::kEcoMontant, propre);
  ASSERT_GE(articles.Update(), 0);
}

}  // namespace

TEST(CLigneComp, EcoFurnitureOfALineAndOfItsComponents) {
  Kit kit;
  ASSERT_TRUE(kit.IsReady());
  Baremes();
  AjouterArticle("KG", 1, 0);
  CodeMobilier("KG", "KG01", 2);
  AjouterArticle("PROPRE", 1, 0);
  CodeMobilier("PROPRE", "CH01", 1, 3.5);
  RecordPut<int32_t>(R(kit.pieces), CPiece::kModeEcoMobilier, 1);
  CLigne& lignes = *kit.pieces.GetLignes();
  struct Case {
    const char* article;
    const char* code;
    int32_t mode;
    uint8_t regime;
    double montant;
  } cases[] = {{"A", "CH01", 1, 0, 2.0},  {"A", "CH01", 0, 0, 0},   {"A", "CH01", 1, 2, 0},
               {"A", "CH01", 1, 5, 2.0},  {"A", "AUTRE", 1, 0, 0},  {"PROPRE", "CH01", 1, 0, 3.5},
               {"KG", "KG01", 1, 0, 1.0}};
  for (const Case& c : cases) {
    RecordPut<int32_t>(R(kit.pieces), CPiece::kModeEcoMobilier, c.mode);
    R(kit.pieces)[CPiece::kRegimeTaxe] = c.regime;
    lignes.InitBuffer();
    RecordPutText(R(lignes), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, c.article);
    RecordPut<float>(R(lignes), CLigne::kPoidsUnite, 2000);  // grams
    ASSERT_TRUE(lignes.CalcEcoTaxes(R(kit.pieces), 0, c.code, nullptr));
    EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kMontantEcoMobilier), c.montant) << c.article << c.mode;
  }

  // A kit: its components' amounts for one kit.
  RecordPut<int32_t>(R(kit.pieces), CPiece::kModeEcoMobilier, 1);
  R(kit.pieces)[CPiece::kRegimeTaxe] = 0;
  CodeMobilier("A", "CH01", 1);
  CodeMobilier("B", "CH01", 1);
  CLigneComp& composants = *kit.pieces.GetLignesComp();
  std::vector<uint8_t> ligne = kit.LigneAvecComposants();
  RecordPutText(R(lignes), CLigne::kCodeEcoMobilier, 12, "CH01");
  ASSERT_TRUE(lignes.CalcEcoTaxes(R(kit.pieces), 0, "CH01", &composants));
  EXPECT_FALSE(composants.IsInTransaction());
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(lignes), CLigne::kMontantEcoMobilier), 2 * 2.0 + 3 * 2.0);
  EXPECT_EQ(R(lignes)[CLigne::kCodeEcoMobilier], 0);
  ASSERT_GE(composants.GetFirstComposant(ligne.data()), 0);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kMontantEcoMobilier), 2.0);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(composants) + CLigneComp::kCodeEcoMobilier), "CH01");
}

TEST(CLigneComp, ARefusedComponentLeavesTheOthersAsTheyWere) {
  Kit kit;
  ASSERT_TRUE(kit.IsReady());
  CLigneComp& composants = *kit.pieces.GetLignesComp();
  std::vector<uint8_t> ligne = kit.LigneAvecComposants();
  // Another workstation holds the second component.
  OtherStation other(kit.Folder(), [] {
    EDataTable table(CLigneComp::kTableId, nullptr);
    long pos = table.GetFirst(0);
    if (pos >= 0) pos = table.GetNext();
    return pos >= 0 && table.MultipleLock(pos, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  const std::vector<uint8_t> avant = ligne;
  RecordPut<double>(ligne.data(), CLigne::kQuantite, 1.0);
  EXPECT_FALSE(composants.GenererComposants(ligne.data(), avant.data(), R(kit.pieces), false, true));
  EXPECT_FALSE(composants.IsInTransaction());
  ASSERT_GE(composants.GetFirstComposant(ligne.data()), 0);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kQuantite), 8);
  // Nor is the line deleted without them.
  CLigne& lignes = *kit.pieces.GetLignes();
  const long pos = lignes.ChercherLigne(TypePiece::kFacture, "FA", 7, 3, 1.5);
  ASSERT_GE(pos, 0);
  EXPECT_FALSE(lignes.DeleteOne(pos));
  EXPECT_FALSE(lignes.IsInTransaction());
  EXPECT_GE(lignes.ChercherLigne(TypePiece::kFacture, "FA", 7, 3, 1.5), 0);
  EXPECT_EQ(Compter(composants, ligne.data()), 2);
}

TEST(CLigneComp, PurchaseComponentTakesTheSuppliersPrice) {
  Kit kit;
  ASSERT_TRUE(kit.IsReady());
  {
    GDataTable prix(1097);
    prix.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(prix)), "A");
    std::strcpy(reinterpret_cast<char*>(R(prix) + 17), "F1");
    RecordPut<double>(R(prix), 45, 3.25);
    ASSERT_GE(prix.Insert(), 0);
  }
  R(kit.pieces)[CPiece::kTypePiece] = TypePiece::kBonReception;
  CArticle articles;
  struct Case {
    const char* article;
    const char* fournisseur;
    double prix;
  } cases[] = {{"A", "F1", 3.25}, {"A", "F2", 4.0}, {"B", "F1", 1.5}};
  for (const Case& c : cases) {
    std::strcpy(reinterpret_cast<char*>(R(kit.pieces) + CPiece::kCodeTiers), c.fournisseur);
    char cle[CArticle::kCodeArtSize] = {};
    std::strcpy(cle, c.article);
    ASSERT_GE(articles.GetEqual(0, cle, CArticle::kCodeArtSize), 0);
    CLigneComp composants;
    composants.SetEntete(R(kit.pieces));
    composants.InitBuffer();
    composants.InitComposant(articles, R(kit.pieces));
    EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kPxUnitHT), c.prix) << c.article << c.fournisseur;
    EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kQuantite), 1) << c.article;
  }
}

TEST(CLigneComp, ComponentLinesSummedIntoALineByTheirDocumentType) {
  using C = LineAmountCalculator;
  std::vector<uint8_t> composant(CLigneComp::kTailleRecord);
  uint8_t* c = composant.data();
  RecordPut<double>(c, CLigneComp::kQuantite, 4);
  RecordPut<double>(c, CLigneComp::kQteLivree, 1);
  RecordPut<double>(c, CLigneComp::kQteSoldee, 0.5);
  RecordPut<double>(c, CLigneComp::kQteRestante, 2.5);
  RecordPut<double>(c, CLigneComp::kPxUnitHT, 10);
  RecordPut<double>(c, CLigneComp::kPxUnitTTC, 12);
  RecordPut<double>(c, CLigneComp::kCoutTotal, 28);
  RecordPut<double>(c, CLigneComp::kMontantBrutHT, 40);
  RecordPut<double>(c, CLigneComp::kMontantHT, 36);
  RecordPut<double>(c, CLigneComp::kMontantTTC, 43.2);
  RecordPut<double>(c, CLigneComp::kMargeHT, 8);
  RecordPut<double>(c, CLigneComp::kRemiseHT, 4);
  RecordPut<double>(c, CLigneComp::kRemisePied1HT, 1.5);
  const struct {
    uint8_t type;
    bool ajout;
    double quantite, livree, cout;
  } cas[] = {
      {TypePiece::kInventaire, true, 4, 0, 28},      {21, true, 4, 1, 28},  // a customer order
      {21, false, 4, 1, 28},                          {TypePiece::kBonLivraison, true, 4, 0, 28},
      {TypePiece::kBonLivraison, false, -4, 0, -28}, {TypePiece::kSortieStock, false, -4, 0, -28},
      {26, false, 4, 1, 28},  // past the outgoing documents
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(testing::Message() << int(k.type) << (k.ajout ? " added" : " taken off"));
    c[CLigneComp::kTypePiece] = k.type;
    std::vector<uint8_t> cumul(CLigne::kTailleRecord);
    uint8_t* r = cumul.data();
    RecordPut<double>(r, CLigne::kQuantite, 1);
    RecordPut<double>(r, CLigne::kMontantHT, 100);
    CLigne::CumulerLigneComposant(r, c, k.ajout);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kQuantite), 1 + k.quantite);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kQteLivree), k.livree);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kCoutTotal), k.cout);
    // Amounts add whatever the type and direction.
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kMontantHT), 136);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kMontantTTC), 43.2);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kPxUnitTTC), 12);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, C::kOffsets[C::sMargeHT]), 8);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, C::kOffsets[C::sRemiseHT]), 4);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, C::kOffsets[C::sRemisePied1HT]), 1.5);
    // Valued at the unit price incl. tax.
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kMontantBrutTTC), 48);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kMontantLivre), 12);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kMontantRestant), 30);
  }
}

// Re-pricing a document brings the component lines of its kits along: to
// the kit's new tariff, and to a new currency.
TEST(CLigneComp, RePricingTheDocumentRePricesTheComponents) {
  Kit kit;
  ASSERT_TRUE(kit.IsReady());
  std::vector<uint8_t> ligne = kit.LigneAvecComposants();
  CLigneComp& composants = *kit.pieces.GetLignesComp();
  const auto prix = [&] {
    std::vector<double> liste;
    for (long p = composants.GetFirstComposant(ligne.data()); p >= 0; p = composants.GetNext())
      liste.push_back(D(composants, CLigneComp::kPxUnitHT));
    return liste;
  };
  ASSERT_EQ(prix(), std::vector<double>({10, 10}));
  {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "KIT";
    const long pos = articles.GetEqual(0, cle, sizeof cle);
    ASSERT_GE(pos, 0);
    RecordPut<double>(R(articles), CArticle::kPxVenteHT, 80);
    RecordPut<double>(R(articles), CArticle::kPxVenteTTC, 80);
    ASSERT_GE(articles.Update(pos), 0);
  }
  ASSERT_TRUE(kit.pieces.ModifTarifLignes(CPiece::mtActualiser));
  EXPECT_FALSE(composants.IsInTransaction());
  CLigne& lignes = *kit.pieces.GetLignes();
  kit.pieces.SetKeyRangeLignes();
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  EXPECT_DOUBLE_EQ(D(lignes, CLigne::kPxUnitHT), 80);
  EXPECT_EQ(prix(), std::vector<double>({16, 16}));
  ASSERT_GE(composants.GetFirstComposant(ligne.data()), 0);
  EXPECT_DOUBLE_EQ(D(composants, CLigneComp::kQuantite), 8);

  // A document of 2 x 16 + 3 x 16 = 80 in euros goes to dollars at 1.5.
  for (auto [code, taux] : {std::pair{"EUR", 1.0}, {"USD", 1.5}}) {
    CDevises devises;
    devises.InitBuffer();
    std::strcpy(static_cast<char*>(devises.GetBuffer()) + CDevises::kCode, code);
    ASSERT_GE(devises.Insert(), 0);
    CHistDev historique;
    ASSERT_GE(historique.SetTaux(code, EDate(2024, 1, 1), taux), 0);
  }
  std::strcpy(reinterpret_cast<char*>(R(kit.pieces) + CPiece::kCodeDevise), "USD");
  RecordPut<double>(R(kit.pieces), CPiece::kTauxDevise, 1.5);
  ASSERT_TRUE(kit.pieces.ModifTarifLignes(CPiece::mtChangeDevise));
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  const double prixDollars = D(lignes, CLigne::kPxUnitHT);
  EXPECT_NE(prixDollars, 80);
  const std::vector<double> apres = prix();
  ASSERT_EQ(apres.size(), 2u);
  for (double p : apres) EXPECT_DOUBLE_EQ(p, prixDollars / 5);
}

}  // namespace c_ligne_comp_test
