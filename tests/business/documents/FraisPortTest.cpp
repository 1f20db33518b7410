// Shipping-cost codes, and the shipping costs, weights and rates that a
// document header takes from its lines and the company.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstring>

#include "business/company/CSociete.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace {

class FraisPortTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }
  uint8_t* Societe() { return DocumentsDossier::Record(dossier.Societe()); }
  uint8_t* R() { return DocumentsDossier::Record(pieces); }
  uint8_t* F() { return DocumentsDossier::Record(port); }
  void TauxSociete(int code, double tva, double tpf = 0) {
    RecordPut<double>(Societe(), CSociete::kTableTVA + CSociete::kTailleTaux * code, tva);
    RecordPut<double>(Societe(), CSociete::kTableTPF + CSociete::kTailleTaux * code, tpf);
  }
  double TauxPiece(int code) { return RecordGet<double>(R(), CPiece::kTauxTVA + 8 * code); }
  // A code of rule `regle` with up to seven thresholds and values.
  long NouveauCode(const char* code, uint8_t regle, std::initializer_list<double> paliers,
                   std::initializer_list<double> valeurs, uint8_t unite = CPiece::upGramme) {
    port.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(F()), code);
    F()[CFraisPort::kTypeCalcul] = regle;
    F()[CFraisPort::kUnitePoids] = unite;
    int k = 0;
    for (double p : paliers) RecordPut<double>(F(), CFraisPort::kPaliers + 8 * k++, p);
    k = 0;
    for (double v : valeurs) RecordPut<double>(F(), CFraisPort::kValeurs + 8 * k++, v);
    return port.Insert();
  }
  void Piece(uint8_t type, const char* code, double totalHT) {
    DocumentsDossier::NouvellePiece(pieces, type, "FC", 1);
    std::strcpy(reinterpret_cast<char*>(R() + CPiece::kCodeFraisPort), code);
    RecordPut<double>(R(), CPiece::kTotalHTBrut, totalHT);
    pieces.SetFraisPortARecalculer(true);
  }

  DocumentsDossier dossier;
  CPiece pieces;
  CFraisPort port;
};

TEST_F(FraisPortTest, NewCodeTakesTheCompanyDefaultsAndEachRuleItsLabel) {
  std::strcpy(reinterpret_cast<char*>(Societe() + CFraisPort::kSocieteCodePaire1), "7085");
  std::strcpy(reinterpret_cast<char*>(Societe() + CFraisPort::kSocieteCodePaire2), "6241");
  Societe()[CFraisPort::kSocieteUnitePoids] = CPiece::upKilogramme;
  port.InitBuffer();
  for (int paire = 0; paire < CFraisPort::kNbPairesCodes; ++paire) {
    const int o = CFraisPort::kCodesSociete + 2 * CFraisPort::kTailleCodeSociete * paire;
    EXPECT_STREQ(reinterpret_cast<const char*>(F() + o), "7085");
    EXPECT_STREQ(reinterpret_cast<const char*>(F() + o + CFraisPort::kTailleCodeSociete), "6241");
  }
  EXPECT_EQ(F()[CFraisPort::kUnitePoids], CPiece::upKilogramme);

  const struct {
    uint8_t regle;
    const char* libelle;
  } cas[] = {{0, "Pourcentage du Total HT"}, {1, "Paliers HT en montant fixe"},
             {2, "A Saisir"},                 {3, "Paliers Poids en montant fixe"},
             {4, "Paliers HT en % du montant HT"}, {5, "Paliers Poids en % du montant HT"},
             {6, "Pourcentage du Total HT"}, {9, "Pourcentage du Total HT"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.regle));
    F()[CFraisPort::kTypeCalcul] = c.regle;
    port.CalcExtensions();
    EXPECT_STREQ(reinterpret_cast<const char*>(F() + CFraisPort::kLibelleRegle), c.libelle);
  }
}

TEST_F(FraisPortTest, VatCodeAboveNineFallsBackToCodeZero) {
  TauxSociete(0, 0);
  TauxSociete(9, 20);
  port.InitBuffer();
  F()[CFraisPort::kCodeTVA] = 9;
  port.CalcExtensions();
  EXPECT_EQ(RecordGet<double>(F(), CFraisPort::kTauxTVA), 20);
  F()[CFraisPort::kCodeTVA] = 12;
  port.CalcExtensions();
  EXPECT_EQ(F()[CFraisPort::kCodeTVA], 0);
  EXPECT_EQ(RecordGet<double>(F(), CFraisPort::kTauxTVA), 0);
}

TEST_F(FraisPortTest, CodeUsedBySalesOrPurchaseDocumentsCannotBeDeleted) {
  ASSERT_GE(NouveauCode("PORT", CFraisPort::tcASaisir, {}, {}), 0);
  EXPECT_TRUE(port.PeutSupprimer(nullptr, true));
  // Register tickets and stock documents do not hold a code back.
  for (uint8_t type : {uint8_t{TypePiece::kTicketCaisse}, uint8_t{13}}) {
    Piece(type, "PORT", 0);
    ASSERT_GE(pieces.Insert(), 0);
  }
  EXPECT_TRUE(port.PeutSupprimer(nullptr, true));
  Piece(TypePiece::kBonReception, "PORT", 0);
  ASSERT_GE(pieces.Insert(), 0);
  EXPECT_FALSE(port.PeutSupprimer(nullptr, true));
  EXPECT_TRUE(dossier.Messages().Messages().empty());  // no window: nothing said
  EnsureQt();
  QWidget fenetre;
  EXPECT_FALSE(port.PeutSupprimer(&fenetre, false));
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_FALSE(port.PeutSupprimer(&fenetre, true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  const ERecordedMessage& message = dossier.Messages().Messages()[0];
  EXPECT_EQ(message.instruction, Chaine("Suppression impossible !"));
  EXPECT_EQ(message.content, Chaine("Ce code Frais de Port est rattach\xE9 \xE0 une ou plusieurs pi\xE8" "ces... "
                                    "(Premi\xE8re Pi\xE8" "ce trouv\xE9" "e : Bon de r\xE9" "ception N\xB0 FC  1)"));
  EXPECT_EQ(message.icon, EAppServices::kTaskIconError);
}

TEST_F(FraisPortTest, EachRuleOnItsLimits) {
  ASSERT_GE(NouveauCode("HT", CFraisPort::tcPaliersHT, {0, 100, 500}, {10, 5, 0}), 0);
  ASSERT_GE(NouveauCode("HTP", CFraisPort::tcPaliersHTPourcent, {100, 500}, {2, 1}), 0);
  ASSERT_GE(NouveauCode("SUITE", CFraisPort::tcPaliersHT, {0, 100, 500}, {5, 8, 0}), 0);
  ASSERT_GE(NouveauCode("KG", CFraisPort::tcPaliersPoids, {1, 2}, {7, 12}, CPiece::upKilogramme), 0);
  ASSERT_GE(NouveauCode("KGP", CFraisPort::tcPaliersPoidsPourcent, {2}, {10}, CPiece::upKilogramme), 0);
  ASSERT_GE(NouveauCode("SAISI", CFraisPort::tcASaisir, {100}, {5}), 0);
  ASSERT_GE(NouveauCode("AUTRE", 9, {100}, {5}), 0);
  port.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(F()), "PCT");
  RecordPut<double>(F(), CFraisPort::kPourcentage, 10);
  ASSERT_GE(port.Insert(), 0);

  const struct {
    const char* code;
    double totalHT;
    double poidsGrammes;
    double attendu;
  } cas[] = {
      {"HT", 300, 0, 5},     {"HT", 50, 0, 0},  // the first threshold is 0: ignored
      {"HT", 99.99, 0, 0},   {"HT", 100, 0, 5},  // a threshold counts from its own value
      {"HT", 600, 0, 0},     {"SUITE", 300, 0, 8}, {"SUITE", 600, 0, 0},
      {"HTP", 300, 0, 6},    {"HTP", 500, 0, 5},  {"HTP", 99, 0, 0},
      {"KG", 0, 2500, 12},   {"KG", 0, 2000, 12}, {"KG", 0, 1999, 7}, {"KG", 0, 999, 0},
      {"KGP", 300, 2000, 30}, {"KGP", 300, 1999, 0},
      {"PCT", 300, 0, 30},   {"SAISI", 300, 0, 42}, {"AUTRE", 300, 0, 42},
      {"ABSENT", 300, 0, 42},  // a code that does not exist leaves the costs
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.totalHT) + " " + std::to_string(c.poidsGrammes));
    Piece(TypePiece::kFacture, c.code, c.totalHT);
    R()[CPiece::kUnitePoids] = CPiece::upGramme;
    RecordPut<double>(R(), CPiece::kPoidsNetTotal, c.poidsGrammes);
    RecordPut<double>(R(), CPiece::kFraisPortHT, 42);
    EXPECT_DOUBLE_EQ(pieces.CalcFraisPort(), c.attendu);
    EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kFraisPortHT), c.attendu);
  }

  // The lines left out of the base lower it; without the recompute flag,
  // or without a code, the costs stay.
  Piece(TypePiece::kFacture, "PCT", 300);
  pieces.SetCumulHTExclu(100);
  EXPECT_DOUBLE_EQ(pieces.CalcFraisPort(), 20);
  pieces.SetCumulHTExclu(0);
  RecordPut<double>(R(), CPiece::kFraisPortHT, 42);
  pieces.SetFraisPortARecalculer(false);
  EXPECT_DOUBLE_EQ(pieces.CalcFraisPort(), 42);
  Piece(TypePiece::kFacture, "", 300);
  RecordPut<double>(R(), CPiece::kFraisPortHT, 42);
  EXPECT_DOUBLE_EQ(pieces.CalcFraisPort(), 42);
}

TEST_F(FraisPortTest, WeightRulesMeasureTheWeightThatTheCompanyChoosesForTheSide) {
  ASSERT_GE(NouveauCode("KG", CFraisPort::tcPaliersPoids, {2}, {12}, CPiece::upKilogramme), 0);
  for (bool vente : {true, false}) {
    SCOPED_TRACE(vente);
    const int reglage = vente ? CPiece::kSocietePortPoidsUniteVentes : CPiece::kSocietePortPoidsUniteAchats;
    Piece(vente ? TypePiece::kFacture : TypePiece::kFactureFournisseur, "KG", 0);
    R()[CPiece::kUnitePoids] = CPiece::upKilogramme;
    RecordPut<double>(R(), CPiece::kPoidsNetTotal, 1);
    RecordPut<double>(R(), CPiece::kPoidsUniteTotal, 3);
    Societe()[reglage] = 0;
    EXPECT_EQ(pieces.CalcFraisPort(), 0);
    Societe()[reglage] = 1;
    EXPECT_EQ(pieces.CalcFraisPort(), 12);
    Societe()[reglage] = 0;
  }
}

TEST_F(FraisPortTest, AmountThresholdsFollowTheExchangeRateOfAForeignCurrencyDocument) {
  ASSERT_GE(NouveauCode("HT", CFraisPort::tcPaliersHT, {100}, {5}), 0);
  Piece(TypePiece::kFacture, "HT", 150);
  std::strcpy(reinterpret_cast<char*>(R() + CPiece::kCodeDevise), "USD");
  RecordPut<double>(R(), CPiece::kTauxDevise, 2);
  EXPECT_EQ(pieces.CalcFraisPort(), 0);  // 150 is below 100 x 2
  RecordPut<double>(R(), CPiece::kTotalHTBrut, 200);
  EXPECT_EQ(pieces.CalcFraisPort(), 10);
  RecordPut<double>(R(), CPiece::kTauxDevise, 0);  // no rate: company amounts
  EXPECT_EQ(pieces.CalcFraisPort(), 5);
}

TEST_F(FraisPortTest, UpdateCopiesTheCodeAndTheShippingVatSettings) {
  const struct {
    uint8_t soumis;
    bool autoLiquidation;
    uint8_t codeTVAPort, codeSaisie;
  } cas[] = {{0, false, 0, 9}, {1, true, 0, 3}, {1, false, 3, 0}};
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.soumis) * 10 + c.autoLiquidation);
    port.SetKeyRange(0, nullptr, 0, nullptr, 0);
    port.DeleteLoop();
    ASSERT_GE(NouveauCode("PORT", CFraisPort::tcASaisir, {}, {}), 0);
    F()[CFraisPort::kSoumisTVA] = c.soumis;
    F()[CFraisPort::kCodeTVA] = 3;
    F()[CFraisPort::kTVAFigee] = 1;
    ASSERT_GE(port.Update(), 0);
    Piece(TypePiece::kFactureFournisseur, "PORT", 100);
    R()[CPiece::kAutoLiquidation] = c.autoLiquidation;
    R()[CPiece::kCodeTVAPort] = 9;
    R()[CPiece::kCodeTVAPortSaisie] = 9;
    pieces.GetFraisPort().GetEqual(0, "PORT", 5);
    pieces.MajFraisPort();
    EXPECT_STREQ(reinterpret_cast<const char*>(R() + CPiece::kCodeFraisPort), "PORT");
    EXPECT_EQ(R()[CPiece::kPortExonere], 1);
    EXPECT_EQ(R()[CPiece::kCodeTVAPort], c.codeTVAPort);
    EXPECT_EQ(R()[CPiece::kCodeTVAPortSaisie], c.codeSaisie);
  }
  // Not to be recomputed: only the code follows.
  R()[CPiece::kPortExonere] = 0;
  pieces.SetFraisPortARecalculer(false);
  pieces.MajFraisPort();
  EXPECT_EQ(R()[CPiece::kPortExonere], 0);

  // Reverse charge: the VAT of the costs after the early-payment discount.
  R()[CPiece::kCodeTVAPortSaisie] = 3;
  RecordPut<double>(R(), CPiece::kFraisPortHT, 100);
  RecordPut<double>(R(), CPiece::kTauxEscompte, 2);
  RecordPut<double>(R(), CPiece::kTauxTVA + 8 * 3, 20);
  EXPECT_DOUBLE_EQ(pieces.CalcTVAPortSaisie(), 19.6);
}

TEST_F(FraisPortTest, ShippingVatResetRecomputesTheCostsThenTheirVat) {
  ASSERT_GE(NouveauCode("PORT", CFraisPort::tcPourcentage, {}, {}), 0);
  RecordPut<double>(F(), CFraisPort::kPourcentage, 10);
  F()[CFraisPort::kSoumisTVA] = 1;
  F()[CFraisPort::kCodeTVA] = 3;
  F()[CFraisPort::kTVAFigee] = 1;
  ASSERT_GE(port.Update(), 0);
  Piece(TypePiece::kFacture, "PORT", 200);
  pieces.SetFraisPortARecalculer(false);
  RecordPut<double>(R(), CPiece::kTauxTVA + 8 * 3, 20);
  RecordPut<double>(R(), CPiece::kFraisPortHT, 5);
  RecordPut<double>(R(), CPiece::kTVAPort, 1);
  R()[CPiece::kCodeTVAPort] = 0;
  pieces.RecalcTVAPort();
  EXPECT_TRUE(pieces.IsFraisPortARecalculer());
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kFraisPortHT), 20);
  EXPECT_EQ(R()[CPiece::kCodeTVAPort], 3);
  // The code freezes its VAT, but the reset forces it.
  EXPECT_EQ(R()[CPiece::kPortExonere], 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kTauxTVAPort), 20);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kTVAPort), 4);
}

TEST_F(FraisPortTest, ClearingTheTotalsForgetsTheLastShippingCode) {
  ASSERT_GE(NouveauCode("PORT", CFraisPort::tcASaisir, {}, {}), 0);
  Piece(TypePiece::kFacture, "PORT", 0);
  RecordPut<double>(R(), CPiece::kFraisPortHT, 8);
  pieces.MajFraisPort();
  EXPECT_STREQ(reinterpret_cast<const char*>(DocumentsDossier::Record(pieces.GetFraisPort())), "PORT");
  pieces.InitTotaux();
  EXPECT_STREQ(reinterpret_cast<const char*>(DocumentsDossier::Record(pieces.GetFraisPort())), "");
  // The next document without a code does not inherit it.
  Piece(TypePiece::kFacture, "", 0);
  pieces.MajFraisPort();
  EXPECT_STREQ(reinterpret_cast<const char*>(R() + CPiece::kCodeFraisPort), "");
}

TEST(ConvertirPoids, EachUnitIntoEachOther) {
  const struct {
    double poids;
    uint8_t de, vers;
    double attendu;
  } cas[] = {{1.5, CPiece::upKilogramme, CPiece::upGramme, 1500},
             {200, CPiece::upMilligramme, CPiece::upGramme, 0.2},
             {2500, CPiece::upGramme, CPiece::upKilogramme, 2.5},
             {1, CPiece::upTonne, CPiece::upKilogramme, 1000},
             {1, CPiece::upTonne, CPiece::upMilligramme, 1e9},
             {3, CPiece::upMilligramme, CPiece::upMilligramme, 3},
             {7, 9, CPiece::upKilogramme, 0.007}};  // an unknown unit counts as grams
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(CPiece::ConvertirPoids(c.poids, c.de, c.vers), c.attendu);
}

TEST_F(FraisPortTest, LinesAddAndRemoveTheirWeightsInTheHeaderUnit) {
  Piece(TypePiece::kFacture, "", 0);
  R()[CPiece::kUnitePoids] = CPiece::upGramme;
  RecordPut<int32_t>(R(), CPiece::kModeDEEE, 0);
  CLigne& lignes = *pieces.GetLignes();
  lignes.SetEntete(R());
  auto* l = DocumentsDossier::Record(lignes);
  const auto ligne = [&](uint8_t unite, float poidsNet, double quantite, float colis) {
    lignes.InitBuffer();
    l[CLigne::kUnitePoids] = unite;
    RecordPut<float>(l, CLigne::kPoidsNetUnitaire, poidsNet);
    RecordPut<double>(l, CLigne::kQuantite, quantite);
    RecordPut<float>(l, CLigne::kColisage, colis);
    const double deee = 0.5;
    std::memcpy(lignes.GetCalcul().Slot(LineAmountCalculator::sMontantDEEETotal), &deee, sizeof deee);
  };
  ligne(CPiece::upKilogramme, 1.5f, 1, 0);
  pieces.AjouterLigneEntete(lignes);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kPoidsNetTotal), 1500);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kQuantiteTotale), 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kTotalDEEE), 0.5);
  ligne(CPiece::upMilligramme, 200, 1, 0);
  pieces.AjouterLigneEntete(lignes);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kPoidsNetTotal), 1500.2);
  // A return line takes its weight off but leaves the quantity.
  ligne(CPiece::upKilogramme, 1.5f, -1, 0);
  pieces.AjouterLigneEntete(lignes);
  EXPECT_NEAR(RecordGet<double>(R(), CPiece::kPoidsNetTotal), 0.2, 1e-9);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kQuantiteTotale), 2);
  ligne(CPiece::upMilligramme, 200, 1, 0);
  pieces.RetirerLigneEntete(lignes);
  EXPECT_NEAR(RecordGet<double>(R(), CPiece::kPoidsNetTotal), 0, 1e-9);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kQuantiteTotale), 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(), CPiece::kTotalDEEE), 1);
  // The quantity is not taken below what the header holds at 0, and the
  // package count never goes negative.
  RecordPut<double>(R(), CPiece::kQuantiteTotale, 0);
  RecordPut<float>(R(), CPiece::kNbColis, 1);
  ligne(CPiece::upGramme, 0, 10, 2);
  pieces.RetirerLigneEntete(lignes);
  EXPECT_EQ(RecordGet<double>(R(), CPiece::kQuantiteTotale), 0);
  EXPECT_EQ(RecordGet<float>(R(), CPiece::kNbColis), 0);
}

TEST_F(FraisPortTest, RatesCopiedFromTheCompanyAlwaysOrOnlyWhereMissing) {
  TauxSociete(0, 99, 99);
  TauxSociete(1, 5.5, 1);
  TauxSociete(2, 10, 0);
  Societe()[CSociete::kTableTVA + CSociete::kTailleTaux * 1 + CSociete::kTauxParKg] = 1;
  Piece(TypePiece::kFacture, "", 0);
  RecordPut<double>(R(), CPiece::kTauxTVA + 8 * 2, 5.5);
  RecordPut<double>(R(), CPiece::kTauxTPF + 8 * 1, 3);
  pieces.InitTauxTVA();
  EXPECT_EQ(TauxPiece(0), 0);  // code 0 is never copied
  EXPECT_EQ(TauxPiece(1), 5.5);
  EXPECT_EQ(R()[CPiece::kTVANonCumulee + 1], 1);
  EXPECT_EQ(TauxPiece(2), 5.5);  // kept while the company says 10
  EXPECT_EQ(RecordGet<double>(R(), CPiece::kTauxTPF + 8 * 1), 3);
  pieces.CopierTauxTVA();
  EXPECT_EQ(TauxPiece(0), 0);
  EXPECT_EQ(TauxPiece(2), 10);
  EXPECT_EQ(RecordGet<double>(R(), CPiece::kTauxTPF + 8 * 1), 1);
}

TEST_F(FraisPortTest, CompletingRatesPlacesOnlyWhereTheCodeIsFree) {
  TauxSociete(1, 5.5);
  TauxSociete(2, 7);
  TauxSociete(3, 19.6);
  Piece(TypePiece::kFacture, "", 0);
  RecordPut<double>(R(), CPiece::kTauxTVA + 8 * 1, 5.5);
  RecordPut<double>(R(), CPiece::kTauxTVA + 8 * 2, 19.6);
  // 7 (company code 2) finds code 2 taken; 19.6 (code 3) is already there.
  EXPECT_FALSE(pieces.CompleterTauxTVA());
  EXPECT_EQ(TauxPiece(1), 5.5);
  EXPECT_EQ(TauxPiece(2), 19.6);
  EXPECT_EQ(TauxPiece(3), 0);
  for (int code = 4; code < 10; ++code) EXPECT_EQ(TauxPiece(code), 0);

  // With code 2 free the missing rate goes there.
  RecordPut<double>(R(), CPiece::kTauxTVA + 8 * 2, 0);
  RecordPut<double>(R(), CPiece::kTauxTVA + 8 * 5, 19.6);
  EXPECT_TRUE(pieces.CompleterTauxTVA());
  EXPECT_EQ(TauxPiece(2), 7);
  EXPECT_EQ(TauxPiece(3), 0);
  EXPECT_TRUE(pieces.CompleterTauxTVA());  // nothing left to place
}

TEST_F(FraisPortTest, RunningTotalsAddRoundedAmountsAndRawWeights) {
  std::vector<uint8_t> somme(CPiece::kTailleRecord), piece(CPiece::kTailleRecord);
  RecordPut<double>(piece.data(), CPiece::kTotalHTBrut, 10.005);
  RecordPut<double>(piece.data(), CPiece::kFraisPortHT, 1.234);
  RecordPut<double>(piece.data(), CPiece::kPoidsNetTotal, 1.2345);
  RecordPut<float>(piece.data(), CPiece::kNbColis, 2);
  RecordPut<double>(somme.data(), CPiece::kTotalHTBrut, 1);
  for (int fois = 0; fois < 2; ++fois) pieces.CumulerPiece(somme.data(), piece.data());
  EXPECT_DOUBLE_EQ(RecordGet<double>(piece.data(), CPiece::kTotalHTBrut), 10.01);  // rounded in place
  EXPECT_DOUBLE_EQ(RecordGet<double>(somme.data(), CPiece::kTotalHTBrut), 21.02);
  EXPECT_DOUBLE_EQ(RecordGet<double>(somme.data(), CPiece::kFraisPortHT), 2.46);
  EXPECT_DOUBLE_EQ(RecordGet<double>(somme.data(), CPiece::kPoidsNetTotal), 2.469);
  EXPECT_EQ(RecordGet<float>(somme.data(), CPiece::kNbColis), 4);

  std::vector<uint8_t> paiement(1024);
  RecordPut<double>(paiement.data(), 88, 120);   // amount
  RecordPut<double>(paiement.data(), 608, 20);   // VAT of the down payment
  RecordPut<double>(paiement.data(), 616, 100);  // its net amount
  pieces.CumulerAcompte(somme.data(), paiement.data());
  EXPECT_DOUBLE_EQ(RecordGet<double>(somme.data(), CPiece::kTotalHTBrut), 121.02);
}

}  // namespace
