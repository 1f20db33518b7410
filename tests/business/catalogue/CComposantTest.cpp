// Components of composed articles and the prices derived from them.
#include "business/catalogue/CComposant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_composant_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class Composants : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    m_dossier.SetTauxTVA(1, 20);
    ASSERT_GE(Article("A", 4, 10, 1), 0);
    ASSERT_GE(Article("B", 1, 3, 1), 0);
    ASSERT_GE(Article("KIT", 0, 0, 1, CArticle::typeForfait), 0);
  }

  long Article(const char* code, double achat, double ht, int tva, int type = CArticle::typeSimple) {
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(R(articles), 0, 17, code);
    RecordPut(R(articles), CArticle::kPxAchat, achat);
    for (int i = 0; i < 5; ++i) {
      RecordPut(R(articles), CArticle::kPxVenteHT + 8 * i, ht * (i + 1));
      RecordPut(R(articles), CArticle::kCoeff + 8 * i, 0.0);
      R(articles)[CArticle::kCodeTVA + i] = static_cast<uint8_t>(tva);
    }
    R(articles)[CArticle::kTypeArt] = static_cast<uint8_t>(type);
    return articles.Insert();
  }

  long Composant(const char* composant, double quantite, double montant0 = 0) {
    CComposant composants;
    composants.InitBuffer();
    RecordPutText(R(composants), CComposant::kCodeCompose, 17, "KIT");
    RecordPutText(R(composants), CComposant::kCodeComposant, 17, composant);
    RecordPut(R(composants), CComposant::kQuantite, quantite);
    RecordPut(R(composants), CComposant::kMontantVentilation, montant0);
    return composants.Insert();
  }

  std::vector<uint8_t> Kit() {
    CArticle articles;
    char key[17] = "KIT";
    EXPECT_GE(articles.GetEqual(0, key, 17), 0);
    return std::vector<uint8_t>(R(articles), R(articles) + articles.GetSizeBuffer());
  }

  static double Px(const std::vector<uint8_t>& a, int offset, int i = 0) {
    return RecordGet<double>(a.data(), offset + 8 * i);
  }

  CatalogueDossier m_dossier;
};

}  // namespace

TEST_F(Composants, ThreeModesOverPricedAndFixedComponents) {
  ASSERT_GE(Composant("A", 2), 0);
  ASSERT_GE(Composant("B", 3), 0);
  ASSERT_GE(Composant("GONE", 5), 0);  // its article does not exist: skipped
  CComposant composants;
  bool modifie = false;

  std::vector<uint8_t> kit = Kit();
  ASSERT_TRUE(composants.CalcPrixCompose(kit.data(), true, false, false, 0, modifie, nullptr));
  EXPECT_DOUBLE_EQ(Px(kit, CArticle::kPxAchat), 2 * 4 + 3 * 1);

  kit = Kit();
  ASSERT_TRUE(composants.CalcPrixCompose(kit.data(), false, true, false, 0, modifie, nullptr));
  for (int t = 0; t < 5; ++t) EXPECT_DOUBLE_EQ(Px(kit, CArticle::kPxVenteHT, t), (2 * 10 + 3 * 3) * (t + 1.0)) << t;
  EXPECT_DOUBLE_EQ(Px(kit, CArticle::kPxVenteTTC, 0), 34.8);

  kit = Kit();
  ASSERT_TRUE(composants.CalcPrixCompose(kit.data(), false, false, true, 0, modifie, nullptr));
  EXPECT_DOUBLE_EQ(Px(kit, CArticle::kPxVenteTTC, 0), 34.8);
  EXPECT_DOUBLE_EQ(Px(kit, CArticle::kPxVenteHT, 0), 29);
  EXPECT_DOUBLE_EQ(Px(kit, CArticle::kPxVenteTTC, 4), 174);

  // One tariff only: the others keep their prices.
  kit = Kit();
  RecordPut(kit.data(), CArticle::kPxVenteHT + 8, 99.0);
  ASSERT_TRUE(composants.CalcPrixCompose(kit.data(), false, true, false, 1, modifie, nullptr));
  EXPECT_DOUBLE_EQ(Px(kit, CArticle::kPxVenteHT, 0), 29);
  EXPECT_DOUBLE_EQ(Px(kit, CArticle::kPxVenteHT, 1), 99);  // not 0: kept
  EXPECT_DOUBLE_EQ(Px(kit, CArticle::kPxVenteHT, 2), 87);  // was 0: takes the total
}

TEST_F(Composants, NothingToDeriveKeepsThePrices) {
  CComposant composants;
  bool modifie = false;
  std::vector<uint8_t> kit = Kit();
  RecordPut(kit.data(), CArticle::kPxVenteHT, 12.0);
  const std::vector<uint8_t> avant = kit;
  EXPECT_FALSE(composants.CalcPrixCompose(kit.data(), false, true, false, 0, modifie, nullptr));
  EXPECT_EQ(kit, avant);
  ASSERT_GE(Article("ZERO", 0, 0, 1), 0);
  ASSERT_GE(Composant("ZERO", 4), 0);
  EXPECT_FALSE(composants.CalcPrixCompose(kit.data(), true, false, false, 0, modifie, nullptr));
  EXPECT_EQ(kit, avant);
}

TEST_F(Composants, FixedAmountsFollowTheEditedQuantity) {
  ASSERT_GE(Composant("A", 2), 0);
  const long b = Composant("B", 3, 5);  // quantity just changed from 2 to 3
  ASSERT_GE(b, 0);
  CComposant composants;
  ASSERT_GE(composants.RePos(b), 0);
  std::vector<uint8_t> edite(R(composants), R(composants) + CComposant::kTailleRecord);
  RecordPut(edite.data(), CComposant::kQuantite, 2.0);
  bool modifie = true;
  std::vector<uint8_t> kit = Kit();
  ASSERT_TRUE(composants.CalcPrixCompose(kit.data(), false, true, false, 0, modifie, edite.data()));
  EXPECT_FALSE(modifie);
  EXPECT_EQ(edite, std::vector<uint8_t>(CComposant::kTailleRecord, 0));
  // 20 from A, 5 x 3 / 2 from B.
  EXPECT_DOUBLE_EQ(Px(kit, CArticle::kPxVenteHT, 0), 27.5);
  // A package stores the edited component: its new amount and share.
  ASSERT_GE(composants.RePos(b), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(composants), CComposant::kPourcVentilation), 7.5 / 27.5 * 100);
}

TEST_F(Composants, SharesGiveAmountsOnlyWithAQuantity) {
  CComposant composants;
  composants.InitBuffer();
  RecordPutText(R(composants), CComposant::kCodeCompose, 17, "A");
  RecordPut(R(composants), CComposant::kPourcVentilation, 50.0);
  RecordPut(R(composants), CComposant::kPourcVentilation + 8, 25.0);
  RecordPut(R(composants), CComposant::kMontantVentilation, 1.0);
  composants.CalcVentilation();
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(composants), CComposant::kMontantVentilation), 1);
  RecordPut(R(composants), CComposant::kQuantite, 1.0);
  composants.CalcVentilation();
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(composants), CComposant::kMontantVentilation), 5);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(composants), CComposant::kMontantVentilation + 8), 5);
}

}  // namespace c_composant_test
