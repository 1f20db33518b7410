// The preparation of a mass price change: the proposals and their flags
// for each selection and calculation, the weight-unit recalculation both
// ways, and a cancelled run leaving the work table as it was.
#include "business/catalogue/CPreparationMAJTarifs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_preparation_maj_tarifs_test {

namespace {

using P = CPreparationMAJTarifs;
uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
double D(const uint8_t* r, int offset, int i = 0) { return RecordGet<double>(r, offset + 8 * i); }

class Preparation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    const double vat = 20;
    std::memcpy(R(m_dossier.Societe()) + CSociete::kTableTVA + CSociete::kTailleTaux, &vat, 8);
    ASSERT_GE(Article("A1", "FAM1", 1, 0), 0);
    ASSERT_GE(Article("A2", "FAM1", 2, 1), 0);
    ASSERT_GE(Article("B1", "FAM2", 1, 0), 0);
  }

  static long Article(const char* code, const char* famille, uint8_t tva, uint8_t unitePoidsModifie) {
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(R(articles), 0, 17, code);
    RecordPutText(R(articles), CArticle::kCodeFam, 9, famille);
    RecordPut(R(articles), CArticle::kPxAchat, 10.0);
    for (int i = 0; i < 5; ++i) {
      RecordPut(R(articles), CArticle::kCoeff + 8 * i, 2.0);
      RecordPut(R(articles), CArticle::kPxVenteHT + 8 * i, 20.0);
      R(articles)[CArticle::kCodeTVA + i] = tva;
    }
    R(articles)[P::kUnitePoidsModifie] = unitePoidsModifie;
    return articles.Insert();
  }

  // The proposals by article code.
  static std::map<std::string, std::vector<uint8_t>> Lignes(P& prep) {
    std::map<std::string, std::vector<uint8_t>> lignes;
    CMAJArt& t = prep.GetMAJArt();
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext())
      lignes[reinterpret_cast<const char*>(R(t))] = std::vector<uint8_t>(R(t), R(t) + 358);
    return lignes;
  }

  CatalogueDossier m_dossier;
};

}  // namespace

TEST(CalculerValeur, FirstMatchingCalculationWins) {
  struct Cas { uint8_t fixe, diviser, multiplier, valeur; double attendu; } cas[] = {
      {1, 1, 1, 1, 7}, {0, 1, 1, 1, 2}, {0, 0, 1, 1, 200}, {0, 0, 0, 1, 30}, {0, 0, 0, 0, 22},
  };
  for (const Cas& c : cas) {
    CPreparationMAJTarifs prep(P::modeAssistant);
    prep.bValeurFixe = c.fixe; prep.bDiviser = c.diviser; prep.bMultiplier = c.multiplier; prep.bValeur = c.valeur;
    prep.ValeurFixe = 7; prep.Valeur = 10; prep.Pourcentage = 10;
    EXPECT_DOUBLE_EQ(prep.CalculerValeur(20), c.attendu);
  }
  CPreparationMAJTarifs prep(P::modeAssistant);
  prep.Pourcentage = -10;
  EXPECT_DOUBLE_EQ(prep.CalculerValeur(20), 18);
}

TEST_F(Preparation, OneTariffByPercentageFlagsOnlyThatTariff) {
  P prep(P::modeAssistant);
  prep.bMajTarifs = 1; prep.bPxVenteHT = 1; prep.bArticles = 1; prep.bPourcentage = 1;
  prep.Pourcentage = 10; prep.ChoixTarif = 3;
  prep.CodeDebut = "A1"; prep.CodeFin = "A2";
  ASSERT_EQ(prep.LancerSelection(), 2);
  auto l = Lignes(prep);
  ASSERT_EQ(l.size(), 2u);
  const uint8_t* r = l["A1"].data();
  EXPECT_DOUBLE_EQ(D(r, P::kPxVenteHT, 2), 22);
  EXPECT_DOUBLE_EQ(D(r, P::kPxVenteHT, 1), 20);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(r[P::kModifHT + i], i == 2 ? 1 : 0) << i;
    EXPECT_EQ(r[P::kModifTTC + i], 0);
    EXPECT_EQ(r[P::kModifCoeff + i], 0);
  }
  EXPECT_EQ(r[P::kModeUnitePoids], 0);
  EXPECT_EQ(RecordGet<EDate>(r, P::kDateApplication), prep.DateApplication);
}

TEST_F(Preparation, VatChangeWithConditionFlagsTheWholeRange) {
  P prep(P::modeAssistant);
  prep.bMajTarifs = 1; prep.bTVA = 1; prep.bTous = 1; prep.bTVAModifHT = 1;
  prep.bTousCodesTVA = 0; prep.FiltreTVA = 2; prep.CodeTVANouveau = 3;
  ASSERT_EQ(prep.LancerSelection(), 1);
  auto l = Lignes(prep);
  ASSERT_EQ(l.count("A2"), 1u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(l["A2"][P::kCodeTVA + i], 3);
    EXPECT_EQ(l["A2"][P::kModifTVA + i], 2);
  }
}

TEST_F(Preparation, PurchasePriceKeepsSalePricesAndMovesMargins) {
  P prep(P::modeAssistant);
  prep.bMajTarifs = 1; prep.bPxAchat = 1; prep.bRecopieFournisseur = 1; prep.bFamilles = 1;
  prep.bValeur = 1; prep.Valeur = 2;
  prep.CodeDebut = prep.CodeFin = "FAM2";
  ASSERT_EQ(prep.LancerSelection(), 1);
  const std::vector<uint8_t> r = Lignes(prep)["B1"];
  EXPECT_DOUBLE_EQ(D(r.data(), P::kPxAchat), 12);
  EXPECT_DOUBLE_EQ(D(r.data(), P::kPxVenteHT, 0), 20);
  EXPECT_LT(D(r.data(), P::kMarge, 0), 10);
  EXPECT_EQ(r[P::kModifPxAchat], 1);
  EXPECT_EQ(r[P::kRecopieFournisseur], 1);
  EXPECT_EQ(r[P::kModifHT], 0);
}

TEST_F(Preparation, SupplierRangeProposesOncePerSupplierPrice) {
  for (const char* f : {"F1", "F2"}) {
    CArtFourn paires;
    paires.InitBuffer();
    RecordPutText(R(paires), 0, 17, "A1");
    RecordPutText(R(paires), CArtFourn::kCodeFournisseur, 11, f);
    ASSERT_GE(paires.Insert(), 0);
  }
  CArtFourn paire;
  paire.InitBuffer();
  RecordPutText(R(paire), 0, 17, "GONE");
  RecordPutText(R(paire), CArtFourn::kCodeFournisseur, 11, "F1");
  ASSERT_GE(paire.Insert(), 0);
  P prep(P::modeAssistant);
  prep.bMajTarifs = 1; prep.bCoeff = 1; prep.bFournisseurs = 1; prep.bValeurFixe = 1; prep.ValeurFixe = 3;
  prep.CodeDebut = "F1"; prep.CodeFin = "F2";
  // Two attempts for A1: the work table's unique key on the code refuses
  // the second, which is not counted; the missing article is passed over.
  EXPECT_EQ(prep.LancerSelection(), 1);
  EXPECT_DOUBLE_EQ(D(Lignes(prep)["A1"].data(), P::kCoeff, 4), 3);
  EXPECT_EQ(Lignes(prep)["A1"][P::kModifCoeff + 4], 1);
}

TEST_F(Preparation, WeightUnitForwardThenBackward) {
  // Bar-code weight unit (no scale): forward multiplies by 1000.
  P avant(P::modeUnitePoids);
  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdNo);
    EXPECT_EQ(avant.RecalculerUnitePoids(nullptr, true, false, "FAM1", false, false), 0);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_TRUE(Lignes(avant).empty());
  }
  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdYes);
    ASSERT_EQ(avant.RecalculerUnitePoids(nullptr, true, false, "FAM1", false, false), 2);
  }
  auto l = Lignes(avant);
  EXPECT_DOUBLE_EQ(D(l["A1"].data(), P::kPxVenteHT, 0), 20000);
  EXPECT_EQ(l["A1"][P::kModeUnitePoids], 1);

  // Backward for the family: only A2, whose flag is set, divided back.
  P retour(P::modeUnitePoids);
  ASSERT_EQ(retour.RecalculerUnitePoids(nullptr, false, false, "FAM1", false, true), 1);
  EXPECT_EQ(retour.bRemis, 1);
  l = Lignes(retour);
  ASSERT_EQ(l.count("A2"), 1u);
  EXPECT_DOUBLE_EQ(D(l["A2"].data(), P::kPxVenteHT, 0), 0.02);
  EXPECT_EQ(l["A2"][P::kModeUnitePoids], 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(l["A2"][P::kModifHT + i], 1);

  // Not recalculated before: nothing runs.
  P rien(P::modeUnitePoids);
  EXPECT_EQ(rien.RecalculerUnitePoids(nullptr, false, true, "A2", false, false), 0);
  EXPECT_TRUE(Lignes(rien).empty());
}

TEST_F(Preparation, CancelledRunLeavesTheWorkTableAsBefore) {
  P prep(P::modeAssistant);
  prep.bMajTarifs = 1; prep.bPxVenteHT = 1; prep.bArticles = 1; prep.bValeur = 1; prep.Valeur = 1;
  prep.CodeDebut = prep.CodeFin = "B1";
  ASSERT_EQ(prep.LancerSelection(), 1);
  int vus = 0;
  prep.SetAnnulation([&] { return ++vus > 2; });
  prep.bArticles = 0; prep.bTous = 1;
  EXPECT_EQ(prep.LancerSelection(), -1);
  EXPECT_EQ(prep.NbPropositions, 1);
  auto l = Lignes(prep);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l.count("B1"), 1u);
  EXPECT_FALSE(EAppServices::Get()->IsInTransaction());
}

}  // namespace c_preparation_maj_tarifs_test
