// The line accumulators and the footer totals of a document: lines counted
// in and out, bases and taxes per code, the second tax, the eco-taxes, the
// shipping VAT, the footer discounts, the net to pay and the breakdown by
// rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace c_piece_totaux_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// VAT rates per code (codes 1 and 3 share a rate; code 5 has none) and
// second-tax rates.
constexpr double kTVA[10] = {0, 20, 5.5, 20, 10, 0};
constexpr double kTPF[10] = {0, 1, 10};

// A line as the tests give it.
struct L {
  uint8_t type = CLigne::kLigneArticle;
  uint8_t tva = 1;
  double prix = 0, qte = 1;
  uint8_t calculTPF = 0, tpf = 0;
  double deee = 0, eco = 0;  // per unit: electrical-waste incl. VAT, furniture excl. VAT
  bool nonRemisable = false, horsEscompte = false, exclu = false;
  double revient = 0;
  float poidsNet = 0;  // kg per unit
  float poids = 0, poidsUnite = 0, colisage = 0;
  int32_t points = 0;  // loyalty points per unit
};

constexpr int kNbCumuls = sizeof(CumulLignes) / sizeof(double);
static_assert(kNbCumuls * sizeof(double) == sizeof(CumulLignes));

class TotauxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    Nouvelle(TypePiece::kFacture, false);
  }
  void Nouvelle(uint8_t type, bool ttc, int32_t version = 7000) {
    DocumentsDossier::NouvellePiece(pieces, type, "FC", 1);
    e = R(pieces);
    for (int i = 0; i < 10; ++i) {
      RecordPut<double>(e, CPiece::kTauxTVA + 8 * i, kTVA[i]);
      RecordPut<double>(e, CPiece::kTauxTPF + 8 * i, kTPF[i]);
    }
    e[CPiece::kSaisieTTC] = ttc;
    RecordPut<int32_t>(e, CPiece::kVersionCreation, version);
    pieces.InitTotaux();
  }
  // The line in the buffer of `lignes`, computed for the document.
  void Preparer(const L& l) {
    lignes.SetEntete(e);
    lignes.InitBuffer();
    uint8_t* r = R(lignes);
    std::memcpy(r, e, CPiece::kTailleIdentite);
    r[CLigne::kTypeLigne] = l.type;
    r[CLigne::kCodeTVA] = l.tva;
    r[CLigne::kCodeTPF] = l.tpf;
    r[CLigne::kCalculTPF] = l.calculTPF;
    r[CLigne::kSaisieTTC] = e[CPiece::kSaisieTTC];
    r[CLigne::kNonRemisable] = l.nonRemisable;
    r[CLigne::kHorsEscompte] = l.horsEscompte;
    r[CLigne::kExclu] = l.exclu;
    r[CLigne::kUnitePoids] = 1;
    RecordPut<float>(r, CLigne::kPoidsNetUnitaire, l.poidsNet);
    RecordPut<float>(r, CLigne::kPoidsUnitaire, l.poids);
    RecordPut<float>(r, CLigne::kPoidsUnite, l.poidsUnite);
    RecordPut<float>(r, CLigne::kColisage, l.colisage);
    RecordPut<int32_t>(r, CLigne::kPointsUnitaires, l.points);
    RecordPut<double>(r, e[CPiece::kSaisieTTC] ? CLigne::kPxUnitTTC : CLigne::kPxUnitHT, l.prix);
    RecordPut<double>(r, CLigne::kQuantite, l.qte);
    RecordPut<double>(r, CLigne::kMontantDEEE, l.deee);
    RecordPut<double>(r, CLigne::kMontantEcoMobilier, l.eco);
    RecordPut<double>(r, CLigne::kPxRevient, l.revient);
    lignes.GetCalcul().CalcLigneDevise(kTVA, kTPF, 0, false);
  }
  double Ajouter(const L& l) {
    Preparer(l);
    return pieces.MajTotauxLigne(&lignes, nullptr);
  }
  double Retirer(const L& l) {
    Preparer(l);
    return pieces.MajTotauxLigne(nullptr, &lignes);
  }
  double D(int offset, int i = 0) const { return RecordGet<double>(e, offset + 8 * i); }
  void Set(int offset, double v, int i = 0) { RecordPut<double>(e, offset + 8 * i, v); }
  const CumulLignes& C() const { return pieces.GetCumuls(); }
  void FraisPort(double montant, uint8_t code = 1) {
    std::strcpy(reinterpret_cast<char*>(e + CPiece::kCodeFraisPort), "PORT");
    Set(CPiece::kFraisPortHT, montant);
    e[CPiece::kCodeTVAPort] = code;
  }

  DocumentsDossier dossier;
  CPiece pieces;
  CLigne lignes;
  uint8_t* e = nullptr;
};

// Every accumulator and the header sums the lines feed.
struct Etat {
  static constexpr int kEntete[] = {CPiece::kTotalHTBrut,       CPiece::kTotalTTCBrut,   CPiece::kTotalMarge,
                                    CPiece::kTotalNonRemisable, CPiece::kTotalTTCNonRemisable,
                                    CPiece::kTotalHorsEscompte, CPiece::kPoidsTotal,     CPiece::kPoidsNetTotal,
                                    CPiece::kPoidsUniteTotal,   CPiece::kQuantiteTotale, CPiece::kTotalDEEE,
                                    CPiece::kTotalEcoMobilier};
  static constexpr int kNbEntete = sizeof kEntete / sizeof kEntete[0];
  double cumuls[kNbCumuls];
  double entete[kNbEntete];
  float colis;
  int32_t points;
  Etat(const CPiece& pieces, const uint8_t* e) {
    std::memcpy(cumuls, &pieces.GetCumuls(), sizeof cumuls);
    for (int k = 0; k < kNbEntete; ++k) entete[k] = RecordGet<double>(e, kEntete[k]);
    colis = RecordGet<float>(e, CPiece::kNbColis);
    points = RecordGet<int32_t>(e, CPiece::kPointsFidelite);
  }
};

void ExpectMemeEtat(const Etat& avant, const Etat& apres, const std::string& nom) {
  for (int k = 0; k < kNbCumuls; ++k) EXPECT_NEAR(apres.cumuls[k], avant.cumuls[k], 1e-9) << nom << " accumulator " << k;
  for (int k = 0; k < Etat::kNbEntete; ++k)
    EXPECT_NEAR(apres.entete[k], avant.entete[k], 1e-9) << nom << " header " << Etat::kEntete[k];
  EXPECT_EQ(apres.colis, avant.colis) << nom << " packages";
  EXPECT_EQ(apres.points, avant.points) << nom << " points";
}

}  // namespace

TEST_F(TotauxTest, AddingThenRemovingALineRestoresEveryAccumulator) {
  struct Cas {
    const char* nom;
    L ligne;
    bool ttc = false;
  } cas[] = {
      {"article", {.prix = 12.34, .qte = 3, .revient = 7}},
      {"article with second tax on HT", {.prix = 100, .calculTPF = 1, .tpf = 1}},
      {"article with parallel second tax", {.tva = 2, .prix = 19.99, .calculTPF = 2, .tpf = 2}},
      {"article with weight tax", {.prix = 8, .qte = 2, .calculTPF = 3, .tpf = 2, .poidsNet = 1.5f}},
      {"article with eco-taxes", {.prix = 5, .qte = 2, .deee = 1.2, .eco = 0.5}},
      {"article with weights, packages and points",
       {.prix = 4, .qte = 7, .poidsNet = 0.25f, .poids = 0.3f, .poidsUnite = 0.2f, .colisage = 3, .points = 2}},
      {"article of a negative quantity", {.prix = 4, .qte = -2, .poids = 1, .colisage = 1, .points = 5}},
      {"article out of the discounts", {.prix = 40, .nonRemisable = true, .horsEscompte = true, .exclu = true}},
      {"voucher line", {.type = CLigne::kLigneBonAchat, .tva = 0, .prix = -15}},
      {"subscription line", {.type = CLigne::kLigneAbonnement, .tva = 4, .prix = 30}},
      {"text line", {.type = CLigne::kLigneTexte, .prix = 99}},
      {"sub-total line", {.type = CLigne::kLigneSousTotal, .prix = 99}},
      {"VAT and second-tax codes beyond the ten", {.tva = 12, .prix = 10, .calculTPF = 1, .tpf = 200}},
      {"article priced incl. tax", {.prix = 1.99, .qte = 0.5}, true},
      {"article incl. tax with second tax", {.prix = 121.2, .calculTPF = 1, .tpf = 1}, true},
  };
  // A line already there on the same codes, so that nothing is cleared.
  const L present = {.prix = 100,         .qte = 4,         .calculTPF = 1,   .tpf = 1,      .deee = 0.6,
                     .eco = 1,            .nonRemisable = true, .horsEscompte = true, .poidsNet = 2, .poids = 2.5f,
                     .colisage = 2,       .points = 1};
  for (const Cas& c : cas) {
    for (bool vide : {true, false}) {
      Nouvelle(TypePiece::kFacture, c.ttc);
      if (!vide) Ajouter(present);
      const Etat avant(pieces, e);
      Ajouter(c.ligne);
      if (c.ligne.type == CLigne::kLigneTexte || c.ligne.type == CLigne::kLigneSousTotal)
        ExpectMemeEtat(avant, Etat(pieces, e), std::string(c.nom) + " counted");
      Retirer(c.ligne);
      ExpectMemeEtat(avant, Etat(pieces, e), std::string(c.nom) + (vide ? " alone" : " beside another"));
      if (vide && !c.ttc) {
        EXPECT_TRUE(C() == CumulLignes()) << c.nom;
      }
    }
  }
}

TEST_F(TotauxTest, ACountedLineFeedsTheHeaderSums) {
  e[CPiece::kUnitePoids] = 1;
  Ajouter({.prix = 4, .qte = 7, .poidsNet = 0.25f, .poids = 0.5f, .poidsUnite = 0.2f, .colisage = 3, .points = 2});
  EXPECT_DOUBLE_EQ(D(CPiece::kPoidsNetTotal), 1.75);
  EXPECT_DOUBLE_EQ(D(CPiece::kPoidsUniteTotal), 1.4);
  EXPECT_DOUBLE_EQ(D(CPiece::kPoidsTotal), 3.5);
  EXPECT_DOUBLE_EQ(D(CPiece::kQuantiteTotale), 7);
  EXPECT_EQ(RecordGet<float>(e, CPiece::kNbColis), 3.0f);
  EXPECT_EQ(RecordGet<int32_t>(e, CPiece::kPointsFidelite), 14);
  // A negative quantity leaves the total quantity alone either way.
  Ajouter({.prix = 4, .qte = -2});
  EXPECT_DOUBLE_EQ(D(CPiece::kQuantiteTotale), 7);
  Retirer({.prix = 4, .qte = -2});
  EXPECT_DOUBLE_EQ(D(CPiece::kQuantiteTotale), 7);
  // Lines of other kinds count nothing in the header.
  Ajouter({.type = CLigne::kLigneTexte, .qte = 5, .poids = 1, .points = 1});
  EXPECT_DOUBLE_EQ(D(CPiece::kQuantiteTotale), 7);
  EXPECT_DOUBLE_EQ(D(CPiece::kPoidsTotal), 3.5);
}

TEST_F(TotauxTest, AccumulatorsOfOneLine) {
  Ajouter({.prix = 10, .qte = 3, .calculTPF = 1, .tpf = 1, .horsEscompte = true, .revient = 6});
  EXPECT_DOUBLE_EQ(C().CumulHT[1], 30);
  EXPECT_DOUBLE_EQ(C().CumulTVA[1], 6);
  EXPECT_DOUBLE_EQ(C().CumulBaseTPF[1], 30);
  EXPECT_DOUBLE_EQ(C().CumulTPF[1], 0.3);
  EXPECT_DOUBLE_EQ(C().CumulTPFSoumiseTVA[1], 0.3);
  EXPECT_NEAR(C().CumulTVASurTPF[1], 0.06, 1e-12);
  EXPECT_DOUBLE_EQ(C().CumulHTHorsEscompte[1], 30);
  EXPECT_DOUBLE_EQ(C().CumulTPFHorsEscompte[1], 30);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalHTBrut), 30);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalHorsEscompte), 30);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalMarge), 12);
  EXPECT_NEAR(pieces.CalcTotalTTCAttendu(), 36.36, 1e-9);
  // Outside tax-inclusive pricing the gross total is the net plus the
  // rounded line taxes.
  EXPECT_NEAR(D(CPiece::kTotalTTCBrut), 36.36, 1e-9);

  // A weight-based second tax: its base is the net weight, its footer value
  // the tax on the weight.
  Ajouter({.tva = 2, .prix = 8, .qte = 2, .calculTPF = 3, .tpf = 2, .poidsNet = 1.5f});
  EXPECT_DOUBLE_EQ(C().CumulBaseTPF[2], 3);
  EXPECT_DOUBLE_EQ(C().CumulTPF[2], 0.3);
  EXPECT_DOUBLE_EQ(C().CumulEcartTPFPoids, 16 - 3);

  // Codes beyond the ten slots count on code 0 (no rate).
  Nouvelle(TypePiece::kFacture, false);
  Ajouter({.tva = 12, .prix = 10, .calculTPF = 1, .tpf = 200});
  EXPECT_DOUBLE_EQ(C().CumulHT[0], 10);
  EXPECT_DOUBLE_EQ(C().CumulBaseTPF[0], 10);
  EXPECT_DOUBLE_EQ(C().CumulTVA[0], 0);
}

TEST_F(TotauxTest, RemovingTheLastLineOfACodeClearsItInTheHeader) {
  Ajouter({.prix = 50});
  const L ligne = {.tva = 2, .prix = 20, .calculTPF = 2, .tpf = 2, .deee = 1.055, .eco = 1};
  Ajouter(ligne);
  pieces.CalcTotaux();
  ASSERT_DOUBLE_EQ(D(CPiece::kBaseHT, 2), 20);
  ASSERT_DOUBLE_EQ(D(CPiece::kMontantTPF, 2), 2);
  ASSERT_NE(D(CPiece::kMontantDEEE, 2), 0);
  Retirer(ligne);
  for (int offset : {CPiece::kBaseHT, CPiece::kMontantTVA, CPiece::kMontantDEEE, CPiece::kTVADEEE,
                     CPiece::kMontantEcoMobilier, CPiece::kTVAEcoMobilier})
    EXPECT_EQ(D(offset, 2), 0) << offset;
  EXPECT_EQ(D(CPiece::kBaseTPF, 2), 0);
  EXPECT_EQ(D(CPiece::kMontantTPF, 2), 0);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 1), 50);  // the other code keeps its base
}

TEST_F(TotauxTest, TaxInclusiveLinesAreBalancedOnTheirCode) {
  // Two lines of 1.99 x 0.5: 0.995 each before rounding, 1.00 each as line
  // totals; up to a cent to place.
  struct Cas {
    const char* nom;
    uint8_t tva;
    int32_t version;
    bool versTVA, versNet;  // where the difference goes
  } cas[] = {
      {"VAT code", 1, 7000, true, false},
      {"no VAT code: to the net", 0, 7000, false, true},
      {"zero-rate code, created 6186: nowhere", 5, 6186, false, false},
      {"zero-rate code, created 6185", 5, 6185, true, false},
  };
  for (const Cas& c : cas) {
    Nouvelle(TypePiece::kFacture, true, c.version);
    for (int k = 0; k < 2; ++k) Ajouter({.tva = c.tva, .prix = 1.99, .qte = 0.5});
    EXPECT_DOUBLE_EQ(C().CumulTTCLignes, 2) << c.nom;
    EXPECT_DOUBLE_EQ(D(CPiece::kTotalTTCBrut), 2) << c.nom;
    const double ht = 2 * 0.995 / (1 + kTVA[c.tva] / 100);
    const double tva = C().CumulTVA[c.tva] - ht * kTVA[c.tva] / 100;
    const double net = D(CPiece::kTotalHTBrut) - ht;
    const double reste = 2 - pieces.CalcTotalTTCAttendu();
    if (c.versTVA || c.versNet) {
      EXPECT_LT(std::fabs(reste), 0.005) << c.nom;
      EXPECT_GE(c.versTVA ? tva : net, 0.005 - 1e-9) << c.nom;
    } else {
      EXPECT_NEAR(reste, 0.01, 1e-9) << c.nom;
    }
    if (!c.versTVA) {
      EXPECT_NEAR(tva, 0, 1e-9) << c.nom;
    }
    if (!c.versNet) {
      EXPECT_NEAR(net, 0, 1e-9) << c.nom;
    }
    EXPECT_NEAR(C().CumulHT[0] - (c.tva == 0 ? ht : 0), c.versNet ? net : 0, 1e-9) << c.nom;
  }
}

// Lines with both taxes, both eco-taxes and shipping costs.
TEST_F(TotauxTest, TotalsOfADocument) {
  FraisPort(10);
  Ajouter({.prix = 10, .qte = 3, .calculTPF = 1, .tpf = 1});
  Ajouter({.tva = 2, .prix = 19.99});
  Ajouter({.prix = 5, .qte = 2, .deee = 1.2, .eco = 0.5});
  EXPECT_NEAR(pieces.CalcTotaux(), 11.46, 1e-9);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 1), 40);
  EXPECT_DOUBLE_EQ(D(CPiece::kMontantTVA, 1), 8);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 2), 19.99);
  EXPECT_DOUBLE_EQ(D(CPiece::kMontantTVA, 2), 1.1);
  EXPECT_DOUBLE_EQ(D(CPiece::kTPFSoumiseTVA, 1), 0.3);
  EXPECT_DOUBLE_EQ(D(CPiece::kTVASurTPF, 1), 0.06);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseTPF, 0), 29.99);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseTPF, 1), 30);
  EXPECT_DOUBLE_EQ(D(CPiece::kMontantTPF, 1), 0.3);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalTVA), 9.1);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalTPF), 0.3);
  EXPECT_DOUBLE_EQ(D(CPiece::kTVAPort), 2);
  EXPECT_DOUBLE_EQ(D(CPiece::kTauxTVAPort), 20);
  EXPECT_DOUBLE_EQ(D(CPiece::kMontantDEEE, 1), 2);
  EXPECT_NEAR(D(CPiece::kTVADEEE, 1), 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalDEEE), 2.4);
  EXPECT_DOUBLE_EQ(D(CPiece::kMontantEcoMobilier, 1), 1);
  EXPECT_NEAR(D(CPiece::kTVAEcoMobilier, 1), 0.2, 1e-9);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalEcoMobilier), 1.2);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalTVADEEELignes), 0.4);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalTVAEcoMobLignes), 0.2);
  // The shipping VAT is no line's: two euros apart, the line-wise taxes stay.
  EXPECT_NEAR(D(CPiece::kTotalTaxesLignes), 9.46, 1e-9);

  EXPECT_NEAR(pieces.CalcNetAPayer(), 85.05, 1e-9);
  EXPECT_NEAR(D(CPiece::kNetAPayerHorsPort), 69.45, 1e-9);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalHTNetPort), 69.99);

  // Breakdown by rate: 5.5 first, then 20 with everything of code 1.
  const double attendu[2][9] = {{5.5, 19.99, 1.1, 0, 0, 0, 0, 0, 0}, {20, 40, 8, 0.3, 0.06, 2, 0.4, 1, 0.2}};
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 9; ++j) EXPECT_NEAR(D(CPiece::kDetailTaux, k * 9 + j), attendu[k][j], 1e-9) << k << j;
  EXPECT_EQ(D(CPiece::kDetailTaux, 18), 0);
  const double tpf[2][3] = {{0, 29.99, 0}, {1, 30, 0.3}};
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(D(CPiece::kDetailTauxTPF, k * 3 + j), tpf[k][j], 1e-9);

  // Excluded eco-taxes leave the net to pay.
  e[CPiece::kExclureDEEE] = 1;
  e[CPiece::kExclureEcoMobilier] = 1;
  EXPECT_NEAR(pieces.CalcNetAPayer(), 81.45, 1e-9);
}

TEST_F(TotauxTest, OneCentBetweenLineAndBaseTaxesIsAbsorbed) {
  // 0.02 at 20 %: no VAT on any line, 0.004 per line on the base.
  struct Cas {
    int lignes;
    double taxes, taxesLignes;
  } cas[] = {{3, 0.01, 0.01}, {5, 0.02, 0}};
  for (const Cas& c : cas) {
    Nouvelle(TypePiece::kFacture, false);
    for (int k = 0; k < c.lignes; ++k) Ajouter({.prix = 0.02});
    EXPECT_DOUBLE_EQ(pieces.CalcTotaux(), c.taxes) << c.lignes;
    EXPECT_DOUBLE_EQ(D(CPiece::kTotalTaxesLignes), c.taxesLignes) << c.lignes;
  }
}

TEST_F(TotauxTest, RoundingResidueOfTheBasesGoesToTheLastCode) {
  Set(CPiece::kTauxRemise, 10);
  for (uint8_t code : {1, 2, 4}) Ajouter({.tva = code, .prix = 0.333});
  pieces.CalcTotaux();
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalHTNet), 0.89);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 1), 0.3);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 2), 0.3);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 4), 0.29);
  EXPECT_DOUBLE_EQ(D(CPiece::kMontantTVA, 4), 0.03);
}

TEST_F(TotauxTest, FooterDiscountRoundsHalfAwayFromZero) {
  // 10.05 x 10 % is 1.00499... in binary: the decimal half rounds up.
  struct Cas {
    double brut, remise;
  } cas[] = {{10.05, 1.01}, {-10.05, -1.01}, {10.04, 1}};
  for (const Cas& c : cas) {
    Set(CPiece::kTotalHTBrut, c.brut);
    Set(CPiece::kTauxRemise, 10);
    EXPECT_DOUBLE_EQ(pieces.CalcRemise(true, true), c.remise) << c.brut;
    EXPECT_DOUBLE_EQ(pieces.CalcTotalHTNet(), c.brut - c.remise) << c.brut;
  }
  // An amount entered gives the rate; a zero base leaves the rate alone.
  e[CPiece::kRemiseEnMontant] = 1;
  Set(CPiece::kTotalHTBrut, 200);
  Set(CPiece::kMontantRemise, 30);
  EXPECT_DOUBLE_EQ(pieces.CalcRemise(false, true), 30);
  EXPECT_DOUBLE_EQ(D(CPiece::kTauxRemise), 15);
  Set(CPiece::kTotalHTBrut, 0);
  pieces.CalcTauxRemise();
  EXPECT_DOUBLE_EQ(D(CPiece::kTauxRemise), 15);
}

TEST_F(TotauxTest, TaxInclusiveDiscountForcesTheNetToPay) {
  struct Cas {
    const char* nom;
    L ligne;
    double escompte;
    int offset, code;   // the amount adjusted (-1: none)
    double ajuste, net;
  } cas[] = {
      // 12.05 - 1.21 = 10.84; the bases give 9.04 + 1.81.
      {"VAT", {.prix = 10.04}, 0, CPiece::kMontantTVA, 1, 1.8, 10.84},
      // 11.06 - 1.11 = 9.95; the bases give 9.04 + 0.90.
      {"second tax", {.tva = 0, .prix = 10.05, .calculTPF = 2, .tpf = 2}, 0, CPiece::kMontantTPF, 2, 0.91, 9.95},
      // Neither: the early-payment discount stays out of the net to pay.
      {"neither", {.tva = 0, .prix = 100}, 2, -1, 0, 0, 88.2},
  };
  for (const Cas& c : cas) {
    Nouvelle(TypePiece::kFacture, false);
    e[CPiece::kRemiseTTC] = 1;
    Set(CPiece::kTauxRemise, 10);
    Set(CPiece::kTauxEscompte, c.escompte);
    Ajouter(c.ligne);
    pieces.CalcTotaux();
    EXPECT_NEAR(pieces.CalcNetAPayer(), c.net, 1e-9) << c.nom;
    if (c.offset >= 0) {
      EXPECT_NEAR(D(CPiece::kTotalTTCBrut) - D(CPiece::kMontantRemiseTTC), c.net, 1e-9) << c.nom;
      EXPECT_DOUBLE_EQ(D(c.offset, c.code), c.ajuste) << c.nom;
    } else {
      EXPECT_DOUBLE_EQ(D(CPiece::kTotalTTCBrut) - D(CPiece::kMontantRemiseTTC), 90) << c.nom;
    }
  }
}

TEST_F(TotauxTest, VATKeptOutOfTheNetToPay) {
  e[CPiece::kTVANonCumulee + 2] = 1;
  Ajouter({.prix = 100});
  Ajouter({.tva = 2, .prix = 100});
  EXPECT_DOUBLE_EQ(pieces.CalcTotaux(), 25.5);
  EXPECT_DOUBLE_EQ(pieces.CalcNetAPayer(), 220);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalTVA), 20);
  EXPECT_DOUBLE_EQ(pieces.CalcTotalTVALignes(), 20);
}

TEST_F(TotauxTest, ShippingVAT) {
  struct Cas {
    const char* nom;
    uint8_t type = TypePiece::kFacture;
    uint8_t regime = 0;
    const char* intra = "";
    bool ticketTVA = false, exonere = false, autoLiquidation = false;
    double taxes, tvaPortNet, net;
  } cas[] = {
      {.nom = "national", .taxes = 22, .tvaPortNet = 2, .net = 132},
      {.nom = "EU without VAT number", .regime = 1, .taxes = 22, .tvaPortNet = 2, .net = 132},
      {.nom = "EU with VAT number", .regime = 1, .intra = "FR123", .taxes = 20, .tvaPortNet = 0, .net = 130},
      {.nom = "export", .regime = 2, .taxes = 20, .tvaPortNet = 0, .net = 130},
      {.nom = "exempt", .exonere = true, .taxes = 22, .tvaPortNet = 0, .net = 130},
      {.nom = "reverse charge", .autoLiquidation = true, .taxes = 20, .tvaPortNet = 0, .net = 130},
      {.nom = "ticket without", .type = TypePiece::kTicketCaisse, .taxes = 20, .tvaPortNet = 0, .net = 130},
      {.nom = "ticket with", .type = TypePiece::kTicketCaisse, .ticketTVA = true, .taxes = 22, .tvaPortNet = 2, .net = 132},
  };
  for (const Cas& c : cas) {
    Nouvelle(c.type, false);
    FraisPort(10);
    e[CPiece::kRegimeTaxe] = c.regime;
    std::strcpy(reinterpret_cast<char*>(e + CPiece::kNumTVAIntra), c.intra);
    e[CPiece::kTVAPortTicket] = c.ticketTVA;
    e[CPiece::kPortExonere] = c.exonere;
    e[CPiece::kAutoLiquidation] = c.autoLiquidation;
    Ajouter({.prix = 100});
    EXPECT_DOUBLE_EQ(pieces.CalcTotaux(), c.taxes) << c.nom;
    EXPECT_DOUBLE_EQ(pieces.CalcNetAPayer(), c.net) << c.nom;
    EXPECT_DOUBLE_EQ(D(CPiece::kTVAPort), c.tvaPortNet) << c.nom;
  }
  // Without a shipping code the VAT keeps its value; a reset starts again.
  Nouvelle(TypePiece::kFacture, false);
  Set(CPiece::kTVAPort, 3);
  EXPECT_DOUBLE_EQ(pieces.CalcTVAPort(true), 3);
  pieces.RecalcTVAPort();
  EXPECT_DOUBLE_EQ(D(CPiece::kTVAPort), 0);
}

TEST_F(TotauxTest, RatesSharedByTwoCodesMakeOneEntry) {
  Ajouter({.tva = 4, .prix = 10});
  Ajouter({.tva = 3, .prix = 30});
  Ajouter({.tva = 1, .prix = 50});
  Ajouter({.tva = 2, .prix = 100});
  pieces.CalcTotaux();
  const double attendu[3][3] = {{5.5, 100, 5.5}, {10, 10, 1}, {20, 80, 16}};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(D(CPiece::kDetailTaux, k * 9 + j), attendu[k][j]) << k << j;
  for (int j = 27; j < 90; ++j) EXPECT_EQ(D(CPiece::kDetailTaux, j), 0) << j;
  // A read computes it again from the stored amounts.
  std::memset(e + CPiece::kDetailTaux, 0, 90 * sizeof(double));
  pieces.CalcExtensions();
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(D(CPiece::kDetailTaux, k * 9 + j), attendu[k][j]) << k << j;

  // A supplier invoice under reverse charge takes the breakdown entered,
  // once, without its empty entries.
  Nouvelle(TypePiece::kFactureFournisseur, false);
  e[CPiece::kAutoLiquidation] = 1;
  Set(CPiece::kDetailTaux, 99);
  pieces.MajDetailTaux();
  EXPECT_EQ(D(CPiece::kDetailTaux), 99);
  double saisie[10][9] = {};
  saisie[1][0] = 20;
  saisie[3][0] = 10, saisie[3][1] = 50, saisie[3][2] = 5;
  pieces.SetDetailTVASaisie(saisie);
  pieces.MajDetailTaux();
  EXPECT_EQ(D(CPiece::kDetailTaux, 0), 10);
  EXPECT_EQ(D(CPiece::kDetailTaux, 1), 50);
  EXPECT_EQ(D(CPiece::kDetailTaux, 9), 0);
  Set(CPiece::kDetailTaux, 7);
  pieces.MajDetailTaux();
  EXPECT_EQ(D(CPiece::kDetailTaux), 7);
  // Through a read's computing too, once.
  pieces.SetDetailTVASaisie(saisie);
  pieces.CalcExtensions();
  EXPECT_EQ(D(CPiece::kDetailTaux, 0), 10);
  EXPECT_EQ(D(CPiece::kDetailTaux, 9), 0);
  Set(CPiece::kDetailTaux, 7);
  pieces.CalcExtensions();
  EXPECT_EQ(D(CPiece::kDetailTaux), 7);
}

TEST_F(TotauxTest, TicketRulesByCreationVersion) {
  struct Cas {
    int32_t version;
    bool regles;
  } cas[] = {{5677, true}, {5678, false}, {5968, false}, {5969, true}};
  for (const Cas& c : cas) {
    Nouvelle(TypePiece::kTicketCaisse, true, c.version);
    e[CPiece::kRemiseTTC] = 1;
    Set(CPiece::kTauxRemiseSupp, 5);
    Set(CPiece::kMontantRemiseSupp, 2);
    Set(CPiece::kTotalHTBrut, 100);
    EXPECT_EQ(pieces.IsReglesTicket(), c.regles) << c.version;
    pieces.CalcRemiseSupp();
    EXPECT_EQ(D(CPiece::kTauxRemiseSupp), c.regles ? 0 : 5) << c.version;
  }
}

TEST_F(TotauxTest, MarginsAndDeductedAmount) {
  Set(CPiece::kTauxRemise, 10);
  Ajouter({.prix = 100, .revient = 60});
  Set(CPiece::kMontantDeduit, 20);
  pieces.CalcTotaux();
  EXPECT_DOUBLE_EQ(pieces.CalcMargeNetAPayer(), 108 - 20);
  EXPECT_DOUBLE_EQ(D(CPiece::kMargeNette), 30);
  EXPECT_DOUBLE_EQ(D(CPiece::kTauxMargeNette), 30.0 / 90 * 100);
  EXPECT_DOUBLE_EQ(D(CPiece::kTauxMarqueLignes), 40);
}

TEST_F(TotauxTest, DenormalOrInfiniteEcoTaxTotalsStayOutOfTheNet) {
  e[CPiece::kExclureDEEE] = 0;
  e[CPiece::kExclureEcoMobilier] = 0;
  for (double aberrant : {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity()}) {
    Set(CPiece::kTotalDEEE, aberrant);
    Set(CPiece::kTotalEcoMobilier, aberrant);
    EXPECT_EQ(pieces.CalcNetAPayer(), 0);
    EXPECT_EQ(D(CPiece::kTotalDEEE), 0);
    EXPECT_EQ(D(CPiece::kTotalEcoMobilier), 0);
  }
}

TEST_F(TotauxTest, CurrencyConversion) {
  Ajouter({.prix = 100});
  FraisPort(10);
  pieces.CalcTotaux();
  // A zero rate leaves every amount as it is.
  pieces.ConvertirTotaux(false, true, 0);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 1), 100);
  EXPECT_DOUBLE_EQ(D(CPiece::kMontantTVA, 1), 20);
  EXPECT_DOUBLE_EQ(D(CPiece::kFraisPortHT), 10);
  pieces.ConvertirTotaux(false, true, 1.5);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 1), 150);
  EXPECT_DOUBLE_EQ(D(CPiece::kMontantTVA, 1), 30);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalHTBrut), 150);
  EXPECT_DOUBLE_EQ(D(CPiece::kFraisPortHT), 15);
  EXPECT_DOUBLE_EQ(D(CPiece::kDetailTaux, 1), 150);
  // In the company currency nothing moves unless a rate is given.
  pieces.ConvertirTotaux(true, false, 0);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 1), 150);
  // In another currency the amounts are divided by its rate.
  std::strcpy(reinterpret_cast<char*>(e + CPiece::kCodeDevise), "USD");
  Set(CPiece::kTauxDevise, 2);
  pieces.ConvertirTotaux(true, false, 0);
  EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 1), 75);
  EXPECT_DOUBLE_EQ(D(CPiece::kMontantTVA, 1), 15);
  EXPECT_DOUBLE_EQ(D(CPiece::kFraisPortHT), 7.5);
}

TEST_F(TotauxTest, InitTotauxClearsTheTotalsAndTheAccumulators) {
  Ajouter({.prix = 10, .calculTPF = 1, .tpf = 1, .deee = 1, .nonRemisable = true});
  pieces.CalcTotaux();
  RecordPut<int32_t>(e, CPiece::kPointsFidelite, 5);
  e[CPiece::kTPFUnitaire + 1] = 1;
  pieces.InitTotaux();
  EXPECT_TRUE(C() == CumulLignes());
  for (int offset : {CPiece::kTotalHTBrut, CPiece::kTotalTTCBrut, CPiece::kTotalNonRemisable,
                     CPiece::kTotalTTCNonRemisable, CPiece::kTotalDEEE, CPiece::kTotalTVA, CPiece::kTotalTPF})
    EXPECT_EQ(D(offset), 0) << offset;
  for (int offset : {CPiece::kBaseHT, CPiece::kMontantTVA, CPiece::kBaseTPF, CPiece::kMontantTPF,
                     CPiece::kMontantDEEE})
    for (int i = 0; i < 10; ++i) EXPECT_EQ(D(offset, i), 0) << offset;
  EXPECT_EQ(RecordGet<int32_t>(e, CPiece::kPointsFidelite), 0);
  EXPECT_EQ(e[CPiece::kTPFUnitaire + 1], 0);
  EXPECT_EQ(D(CPiece::kDetailTaux, 1), 0);
}

TEST_F(TotauxTest, ReadingADocumentComputesItsNetToPayAndBreakdown) {
  Ajouter({.prix = 100});
  Ajouter({.tva = 2, .prix = 50});
  pieces.CalcTotaux();
  ASSERT_GE(pieces.Insert(), 0);
  CPiece lecture;
  ASSERT_GE(lecture.GetPiece(TypePiece::kFacture, "FC", 1), 0);
  const uint8_t* l = R(lecture);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, CPiece::kNetAPayer), 172.75);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, CPiece::kTotalHTNet), 150);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, CPiece::kDetailTaux), 5.5);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, CPiece::kDetailTaux + 8 * 9), 20);
  EXPECT_DOUBLE_EQ(RecordGet<double>(l, CPiece::kDetailTaux + 8 * 10), 100);
}

TEST_F(TotauxTest, TotalDiscountsAddTheDiscountedLinesToTheFooterDiscounts) {
  Set(CPiece::kTotalHTBrut, 200);
  Set(CPiece::kTotalTTCBrut, 240);
  Set(CPiece::kTauxRemise, 10);
  Set(CPiece::kTauxRemiseSupp, 5);
  // The lines of this document, one without a discount, and a discounted
  // line of another document.
  const struct {
    int32_t numero;
    double pxHT, pxTTC, qte, remise;
  } stockees[] = {{1, 10.04, 12, 3, 10}, {1, 50, 60, 2, 0}, {2, 100, 120, 1, 50}};
  CLigne& stock = *pieces.GetLignes();
  double position = 1;
  for (const auto& s : stockees) {
    stock.InitBuffer();
    uint8_t* l = R(stock);
    std::memcpy(l, e, CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kNumPiece, s.numero);
    RecordPut<double>(l, CLigne::kPosition, position++);
    RecordPut<double>(l, CLigne::kPxUnitHT, s.pxHT);
    RecordPut<double>(l, CLigne::kPxUnitTTC, s.pxTTC);
    RecordPut<double>(l, CLigne::kQuantite, s.qte);
    RecordPut<double>(l, CLigne::kTauxRemise, s.remise);
    ASSERT_GE(stock.Insert(), 0);
  }
  pieces.CalcTotalRemises();
  // Footer: 20 then 5 % of the 180 left; incl. tax 24. Line: 3 x 1.004 and 3 x 1.2.
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalRemisesHT), 32.01);
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalRemisesTTC), 27.6);
  // Without lines only the footer discounts remain.
  Nouvelle(TypePiece::kFacture, false);
  RecordPut<int32_t>(e, CPiece::kNumeroPiece, 3);
  Set(CPiece::kTotalHTBrut, 200);
  Set(CPiece::kTauxRemise, 10);
  pieces.CalcTotalRemises();
  EXPECT_DOUBLE_EQ(D(CPiece::kTotalRemisesHT), 20);
}

TEST_F(TotauxTest, NetOutsideEarlyPaymentDiscount) {
  Set(CPiece::kTotalHTBrut, 200);
  Set(CPiece::kTauxRemise, 10);
  Set(CPiece::kTauxRemiseSupp, 5);
  Set(CPiece::kFraisPortHT, 10);
  Set(CPiece::kTotalHorsEscompte, 21);
  Set(CPiece::kTauxEscompte, 2);
  // 200 - 20 - 9, less 2 % of (171 + 10 - 21).
  EXPECT_DOUBLE_EQ(pieces.CalcNetHorsEscompte(), 167.8);
  EXPECT_DOUBLE_EQ(D(CPiece::kMontantEscompte), 3.2);
}

// The footer discounts are taken on the discountable lines only, the
// tax-inclusive one as well: a line of 50 left out of them, or not.
TEST_F(TotauxTest, FooterDiscountsLeaveNonDiscountableLinesOut) {
  struct Cas {
    const char* nom;
    bool nonRemisable, ttc;
    double remise, supp, net, netAPayer;
  } cas[] = {
      // 10 % of 100, then 5 % of the 90 left.
      {"net, one line kept out", true, false, 10, 4.5, 135.5, 162.6},
      // 10 % of 150, then 5 % of 135.
      {"net, every line", false, false, 15, 6.75, 128.25, 153.9},
      // 10 % of 120 incl. tax.
      {"incl. tax, one line kept out", true, true, 12, 0, 0, 168},
      {"incl. tax, every line", false, true, 18, 0, 0, 162},
  };
  for (const Cas& c : cas) {
    Nouvelle(TypePiece::kFacture, false);
    e[CPiece::kRemiseTTC] = c.ttc;
    Set(CPiece::kTauxRemise, 10);
    Set(CPiece::kTauxRemiseSupp, c.ttc ? 0 : 5);
    Ajouter({.prix = 100});
    Ajouter({.prix = 50, .nonRemisable = c.nonRemisable});
    pieces.CalcTotaux();
    EXPECT_NEAR(pieces.CalcNetAPayer(), c.netAPayer, 1e-9) << c.nom;
    if (c.ttc) {
      EXPECT_DOUBLE_EQ(D(CPiece::kMontantRemiseTTC), c.remise) << c.nom;
      continue;
    }
    EXPECT_DOUBLE_EQ(D(CPiece::kMontantRemise), c.remise) << c.nom;
    EXPECT_DOUBLE_EQ(D(CPiece::kMontantRemiseSupp), c.supp) << c.nom;
    EXPECT_DOUBLE_EQ(D(CPiece::kTotalHTNet), c.net) << c.nom;
    EXPECT_DOUBLE_EQ(D(CPiece::kBaseHT, 1), c.net) << c.nom;
  }
}

// The shipping costs bear their VAT after the early-payment discount, as
// the lines do.
TEST_F(TotauxTest, ShippingVATAfterTheEarlyPaymentDiscount) {
  struct Cas {
    double escompte, tvaPort;
  } cas[] = {{0, 2}, {2, 1.96}};
  for (const Cas& c : cas) {
    Nouvelle(TypePiece::kFacture, false);
    FraisPort(10);
    Set(CPiece::kTauxEscompte, c.escompte);
    Ajouter({.prix = 100});
    pieces.CalcTotaux();
    EXPECT_DOUBLE_EQ(D(CPiece::kTVAPort), c.tvaPort) << c.escompte;
  }
}

}  // namespace c_piece_totaux_test
