// The binding of the line amount calculator to the line and its header.
#include "business/documents/LineAmountCalculator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/TypePiece.h"
#include "data/Rounding.h"
#include "tests/business/documents/DocumentsDossier.h"

TEST(LineAmountCalculator, FooterDiscountsAndLineAmounts) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  std::vector<uint8_t> piece(4024, 0);
  RecordPut(piece.data(), LineAmountCalculator::kPieceTauxRemise, 10.0);
  RecordPut(piece.data(), LineAmountCalculator::kPieceTauxRemiseSupp, 5.0);
  CLigne lignes;
  lignes.InitBuffer();
  auto* r = static_cast<uint8_t*>(lignes.GetBuffer());
  lignes.SetEntete(piece.data());
  LineAmountCalculator& calcul = lignes.GetCalcul();
  EXPECT_EQ(calcul.Slot(0), r);
  EXPECT_EQ(calcul.Slot(LineAmountCalculator::sQuantite), r + CLigne::kQuantite);
  EXPECT_EQ(calcul.Slot(80), r + CLigne::kNumTarif);
  EXPECT_EQ(calcul.Slot(81), nullptr);

  struct Case {
    double montant;
    bool nonRemisable, pasArrondi;
    double remise1, remise2, net;
  } cases[] = {
      {200, false, false, 20, 9, 171},
      {200, true, false, 0, 0, 200},
      {33.33, false, false, 3.33, 1.5, 28.5},           // rounded to the amount decimals
      {33.33, false, true, 3.333, 1.49985, 28.49715},  // not rounded
  };
  for (const Case& c : cases) {
    RecordPut(r, CLigne::kMontantHT, c.montant);
    r[CLigne::kNonRemisable] = c.nonRemisable;
    r[CLigne::kSaisieTTC] = c.pasArrondi;
    RecordPut(r, 1297, 99.0);
    RecordPut(r, 1305, 99.0);
    calcul.CalcRemisesPiedHT();
    EXPECT_NEAR(RecordGet<double>(r, 1297), c.remise1, 1e-9) << c.montant;
    EXPECT_NEAR(RecordGet<double>(r, 1305), c.remise2, 1e-9) << c.montant;
    EXPECT_NEAR(RecordGet<double>(r, 1273), c.net, 1e-9) << c.montant;
  }

  RecordPut(r, CLigne::kPxAchat, 7.5);
  RecordPut(r, CLigne::kFraisApproche, 0.5);
  RecordPut(r, CLigne::kQuantite, 3.0);
  calcul.CalcPxUnitAchat();
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kPxUnitHT), 8);
  EXPECT_DOUBLE_EQ(calcul.CalcMontantBrutHT(), 24);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kMontantBrutHT), 24);

  // Without a header: no footer discounts.
  lignes.SetEntete(nullptr);
  RecordPut(r, CLigne::kMontantHT, 50.0);
  r[CLigne::kNonRemisable] = 0;
  lignes.GetCalcul().CalcRemisesPiedHT();
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, 1273), 50);
}

namespace {

// A line table bound to a header of `type` with the given footer rates.
struct LigneCalculee {
  DocumentsDossier dossier;
  std::vector<uint8_t> piece = std::vector<uint8_t>(CPiece::kTailleRecord, 0);
  CLigne lignes;
  uint8_t* r = nullptr;
  double tva[10] = {0, 20, 5.5};
  double tpf[10] = {0, 1};

  explicit LigneCalculee(uint8_t type) {
    piece[CPiece::kTypePiece] = type;
    lignes.SetEntete(piece.data());
    lignes.InitBuffer();
    r = static_cast<uint8_t*>(lignes.GetBuffer());
    r[CLigne::kTypePiece] = type;
    r[CLigne::kCodeTVA] = 1;
  }
  double D(int offset) const { return RecordGet<double>(r, offset); }
};

}  // namespace

TEST(LineAmountCalculator, TableOfLines) {
  struct Case {
    const char* nom;
    uint8_t type = TypePiece::kFacture;
    bool ttc = false;
    double prix = 0, quantite = 1, remise = 0, pied1 = 0, pied2 = 0;
    uint8_t calculTPF = 0, codeTPF = 0;
    int32_t version = 0;
    // expected
    double netHT, netTTC, montantHT, montantTTC, tvaUnit, tpfUnit, netApresPied;
  } cases[] = {
      {"discount 10% HT", TypePiece::kFacture, false, 10, 3, 10, 0, 0, 0, 0, 0, 9, 10.8, 27, 32.4, 1.8, 0, 27},
      {"footer 10% then 5%", TypePiece::kFacture, false, 100, 2, 0, 10, 5, 0, 0, 0, 100, 120, 200, 240, 20, 0, 171},
      {"tax kind 1 entered HT", TypePiece::kFacture, false, 100, 1, 0, 0, 0, 1, 1, 0, 100, 121.2, 100, 121.2, 20,
       1.2, 100},
      {"tax kind 1 entered TTC", TypePiece::kFacture, true, 121.2, 1, 0, 0, 0, 1, 1, 0, 100, 121.2, 100, 121.2,
       20.2, 1, 100},
      // 2.675 and 1.005 are held below the half: they still round up.
      {"half of 2.675", TypePiece::kFacture, false, 2.675, 1, 0, 0, 0, 0, 0, 0, 2.68, 3.216, 2.68, 3.22, 0.536, 0,
       2.68},
      {"half of 1.005", TypePiece::kFacture, false, 1.005, 1, 0, 0, 0, 0, 0, 0, 1.01, 1.212, 1.01, 1.21, 0.202, 0,
       1.01},
      {"0.1 x 3", TypePiece::kFacture, false, 0.1, 3, 0, 0, 0, 0, 0, 0, 0.1, 0.12, 0.3, 0.36, 0.02, 0, 0.3},
      {"ticket TTC created 5968", TypePiece::kTicketCaisse, true, 10, 1, 0, 0, 0, 0, 0, 5968, 10 / 1.2, 10,
       10 / 1.2, 10, 10 - 10 / 1.2, 0, 10 / 1.2},
      {"ticket TTC created 5969", TypePiece::kTicketCaisse, true, 10, 1, 0, 0, 0, 0, 0, 5969, 10 / 1.2, 10, 8.33,
       10, 10 - 10 / 1.2, 0, 8.33},
      {"ticket TTC created 5677", TypePiece::kTicketCaisse, true, 10, 1, 0, 0, 0, 0, 0, 5677, 10 / 1.2, 10, 8.33,
       10, 10 - 10 / 1.2, 0, 8.33},
      {"invoice TTC never rounded", TypePiece::kFacture, true, 10, 1, 0, 0, 0, 0, 0, 6000, 10 / 1.2, 10, 10 / 1.2,
       10, 10 - 10 / 1.2, 0, 10 / 1.2},
  };
  for (const Case& c : cases) {
    LigneCalculee l(c.type);
    RecordPut(l.piece.data(), CPiece::kTauxRemise, c.pied1);
    RecordPut(l.piece.data(), CPiece::kTauxRemiseSupp, c.pied2);
    RecordPut<int32_t>(l.piece.data(), CPiece::kVersionCreation, c.version);
    l.r[CLigne::kSaisieTTC] = c.ttc;
    l.r[CLigne::kCalculTPF] = c.calculTPF;
    l.r[CLigne::kCodeTPF] = c.codeTPF;
    RecordPut(l.r, c.ttc ? CLigne::kPxUnitTTC : CLigne::kPxUnitHT, c.prix);
    RecordPut(l.r, CLigne::kQuantite, c.quantite);
    RecordPut(l.r, CLigne::kTauxRemise, c.remise);
    l.lignes.GetCalcul().CalcLigneDevise(l.tva, l.tpf, 0, false);
    EXPECT_NEAR(l.D(CLigne::kPxNetHT), c.netHT, 1e-9) << c.nom;
    EXPECT_NEAR(l.D(CLigne::kPxNetTTC), c.netTTC, 1e-9) << c.nom;
    EXPECT_DOUBLE_EQ(l.D(CLigne::kMontantHT), c.montantHT) << c.nom;
    EXPECT_DOUBLE_EQ(l.D(CLigne::kMontantTTC), c.montantTTC) << c.nom;
    EXPECT_NEAR(l.D(1162), c.tvaUnit, 1e-9) << c.nom;
    EXPECT_NEAR(l.D(1170), c.tpfUnit, 1e-9) << c.nom;
    EXPECT_DOUBLE_EQ(l.D(CLigne::kMontantHTNet), c.netApresPied) << c.nom;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(l.r + CLigne::kNomTypePiece)),
              TypePiece::GetNom(c.type).GetString())
        << c.nom;
  }
}

TEST(LineAmountCalculator, PackagesPointsAndWeights) {
  LigneCalculee l(TypePiece::kFacture);
  struct Case {
    float colisage;
    double quantite;
    float colis;
    int32_t points;
  } cases[] = {{12, 25, 3, 250}, {12, 24, 2, 240}, {0, 24, 0, 240}, {12, -5, 0, -50}, {12, 2.7, 1, 20},
               {12, -2.7, 0, -20}};
  for (const Case& c : cases) {
    RecordPut(l.r, CLigne::kColisage, c.colisage);
    RecordPut(l.r, CLigne::kQuantite, c.quantite);
    RecordPut<int32_t>(l.r, CLigne::kPointsUnitaires, 10);
    RecordPut<float>(l.r, CLigne::kPoidsUnitaire, 0.125f);
    l.lignes.GetCalcul().CalcLigne(l.tva, l.tpf, 0, false);
    EXPECT_EQ(RecordGet<float>(l.r, CLigne::kNbColis), c.colis) << c.quantite;
    EXPECT_EQ(RecordGet<int32_t>(l.r, CLigne::kPointsFidelite), c.points) << c.quantite;
    double poids = 0.125 * c.quantite;
    RoundToDecimals(poids, 3);
    EXPECT_DOUBLE_EQ(l.D(CLigne::kPoidsTotal), poids) << c.quantite;
  }
}

TEST(LineAmountCalculator, AmountOffAndFormula) {
  LigneCalculee l(TypePiece::kFacture);
  LineAmountCalculator& calcul = l.lignes.GetCalcul();
  RecordPut(l.r, CLigne::kPxUnitHT, 10.0);
  RecordPut(l.r, CLigne::kQuantite, 3.0);
  calcul.CalcLigneDevise(l.tva, l.tpf, 0, false);
  // An amount off of 6 on a gross 30: net 24, unit 8, rate 20.
  calcul.AppliquerRemiseGrille(6, 0, 0);
  EXPECT_DOUBLE_EQ(l.D(CLigne::kMontantHT), 24);
  EXPECT_DOUBLE_EQ(l.D(CLigne::kPxNetHT), 8);
  EXPECT_NEAR(l.D(CLigne::kTauxRemise), 20, 1e-9);
  // Above the gross amount: nothing below 0, a rate of 100.
  calcul.AppliquerRemiseGrille(50, 0, 0);
  EXPECT_DOUBLE_EQ(l.D(CLigne::kMontantHT), 0);
  EXPECT_DOUBLE_EQ(l.D(CLigne::kPxNetHT), 0);
  EXPECT_DOUBLE_EQ(l.D(CLigne::kTauxRemise), 100);
  // A rate bracket only sets the rate.
  calcul.AppliquerRemiseGrille(7.5, 0, 1);
  EXPECT_DOUBLE_EQ(l.D(CLigne::kTauxRemise), 7.5);

  std::strcpy(reinterpret_cast<char*>(l.r + 526), "A*B+C");
  RecordPut(l.r, 502, 2.0);
  RecordPut(l.r, 510, 1.5);
  RecordPut(l.r, 518, 0.25);
  RecordPut(l.r, CLigne::kQteSaisie, 4.0);
  calcul.CalcCoefficient();
  calcul.CalcQuantite();
  EXPECT_DOUBLE_EQ(l.D(CLigne::kCoefficient), 3.25);
  EXPECT_DOUBLE_EQ(l.D(CLigne::kQuantite), 13);
}
