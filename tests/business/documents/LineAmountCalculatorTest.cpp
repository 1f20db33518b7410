// The binding of the line amount calculator to the line and its header.
#include "business/documents/LineAmountCalculator.h"

#include <gtest/gtest.h>

#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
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
      {33.33, false, false, 3.33, 1.5, 28.5},           // rounded to the price decimals
      {33.33, false, true, 3.333, 1.49985, 28.49715},  // not rounded
  };
  for (const Case& c : cases) {
    RecordPut(r, CLigne::kMontantHT, c.montant);
    r[CLigne::kNonRemisable] = c.nonRemisable;
    r[CLigne::kSaisieTTC] = c.pasArrondi;
    RecordPut(r, 1297, 99.0);
    RecordPut(r, 1305, 99.0);
    calcul.CalcRemisesPied();
    EXPECT_NEAR(RecordGet<double>(r, 1297), c.remise1, 1e-9) << c.montant;
    EXPECT_NEAR(RecordGet<double>(r, 1305), c.remise2, 1e-9) << c.montant;
    EXPECT_NEAR(RecordGet<double>(r, 1273), c.net, 1e-9) << c.montant;
  }

  RecordPut(r, CLigne::kPxAchat, 7.5);
  RecordPut(r, CLigne::kFraisApproche, 0.5);
  RecordPut(r, CLigne::kQuantite, 3.0);
  calcul.CalcPrixNet();
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kPxUnitHT), 8);
  EXPECT_DOUBLE_EQ(calcul.CalcMontantLigne(), 24);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CLigne::kMontantBrutHT), 24);

  // Without a header: no footer discounts.
  lignes.SetEntete(nullptr);
  RecordPut(r, CLigne::kMontantHT, 50.0);
  r[CLigne::kNonRemisable] = 0;
  lignes.GetCalcul().CalcRemisesPied();
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, 1273), 50);
}
