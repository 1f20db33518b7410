// Price changes on articles: a price update row becoming the article's
// pending prices, and a run over a whole work table.
#include "business/company/CAlgoModificationTvaArticle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace {

using Algo = CAlgoModificationTvaArticleTarif;
uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
double D(const uint8_t* r, int offset, int i = 0) { return RecordGet<double>(r, offset + 8 * i); }

const EDate kApplication(2030, 1, 1);

class PriceChange : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    m_dossier.SetTauxTVA(1, 20);
    ASSERT_GE(Article("A"), 0);
    ASSERT_GE(Article("B"), 0);
  }

  static long Article(const char* code) {
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(R(articles), 0, 17, code);
    RecordPut(R(articles), CArticle::kPxAchat, 10.0);
    for (int i = 0; i < 5; ++i) {
      RecordPut(R(articles), CArticle::kCoeff + 8 * i, 2.0);
      RecordPut(R(articles), CArticle::kPxVenteHT + 8 * i, 20.0);
      R(articles)[CArticle::kCodeTVA + i] = 1;
    }
    // Left by an older price update without a date.
    RecordPut(R(articles), CArticle::kNouveauPxVenteHT + 8 * 3, 77.0);
    R(articles)[2259] = 1;
    return articles.Insert();
  }

  // A row of the work table for `code`.
  static std::vector<uint8_t> Ligne(const char* code) {
    std::vector<uint8_t> l(358, 0);
    RecordPutText(l.data(), Algo::kCodeArt, 17, code);
    RecordPut(l.data(), Algo::kDateApplication, kApplication);
    RecordPut(l.data(), Algo::kPxAchat, 12.0);
    for (int i = 0; i < 5; ++i) l[Algo::kCodeTVA + i] = 1;
    l[Algo::kModifPxAchat] = 1;
    RecordPut(l.data(), Algo::kPxVenteHT, 25.004);  // tariff 0 by its net price
    l[Algo::kModifHT] = 1;
    RecordPut(l.data(), Algo::kPxVenteTTC + 8, 36.004);  // tariff 1: VAT change keeping TTC
    l[Algo::kModifTVA + 1] = Algo::tvaGarderTTC;
    RecordPut(l.data(), Algo::kCoeff + 16, 3.0);  // tariff 2 by its coefficient
    l[Algo::kModifCoeff + 2] = 1;
    l[Algo::kModeUnitePoids] = 2;
    return l;
  }

  static std::vector<uint8_t> Lire(const char* code) {
    CArticle articles;
    char key[17] = {};
    std::strncpy(key, code, 16);
    EXPECT_GE(articles.GetEqual(0, key, 17), 0);
    return std::vector<uint8_t>(R(articles), R(articles) + articles.GetSizeBuffer());
  }

  static void Remplir(CMAJArt& lignes, const std::vector<const char*>& codes) {
    for (const char* code : codes) {
      lignes.InitBuffer();
      std::vector<uint8_t> l = Ligne(code);
      l[Algo::kRecopieFournisseur] = 1;
      std::memcpy(R(lignes), l.data(), l.size());
      ASSERT_GE(lignes.Insert(), 0);
    }
  }

  CatalogueDossier m_dossier;
};

struct Lignes : ListeProgression {
  std::vector<std::string> lignes;
  void SetTitre(const Chaine&) override {}
  void Ajouter(const Chaine& ligne) override { lignes.emplace_back(ligne.GetString()); }
};

}  // namespace

TEST_F(PriceChange, ARowBecomesThePendingPrices) {
  const std::vector<uint8_t> ligne = Ligne("A");
  CParamAlgoModificationTvaArticleTarif param;
  param.m_ligne = ligne.data();
  Algo algo;
  algo.SetParam(&param);
  ASSERT_GE(algo.Execute(), 0);
  const std::vector<uint8_t> a = Lire("A");
  const uint8_t* r = a.data();
  EXPECT_EQ(RecordGet<EDate>(r, CArticle::kDateChangementPrix), kApplication);
  EXPECT_DOUBLE_EQ(D(r, CArticle::kNouveauPrixAchat), 12);
  const double revient = D(r, CArticle::kNouveauPrixRevient);
  EXPECT_GT(revient, 0);
  // Net price kept and rounded, the coefficient follows the new cost.
  EXPECT_DOUBLE_EQ(D(r, CArticle::kNouveauPxVenteHT, 0), 25);
  EXPECT_NEAR(D(r, CArticle::kNouveauCoeff, 0), 25 / revient, 1e-3);
  // VAT change keeping the tax-inclusive price.
  EXPECT_DOUBLE_EQ(D(r, CArticle::kNouveauPxVenteTTC, 1), 36);
  EXPECT_DOUBLE_EQ(D(r, CArticle::kNouveauPxVenteHT, 1), 30);
  // The coefficient gives the price.
  EXPECT_DOUBLE_EQ(D(r, CArticle::kNouveauCoeff, 2), 3);
  EXPECT_DOUBLE_EQ(D(r, CArticle::kNouveauPxVenteHT, 2), 3 * revient);
  // Tariff 3, not named by the row: the leftover 77 is gone, the current
  // coefficient carries the new cost.
  EXPECT_DOUBLE_EQ(D(r, CArticle::kNouveauCoeff, 3), 2);
  EXPECT_DOUBLE_EQ(D(r, CArticle::kNouveauPxVenteHT, 3), 2 * revient);
  // The current prices stay until the date.
  EXPECT_DOUBLE_EQ(D(r, CArticle::kPxVenteHT, 0), 20);
  EXPECT_DOUBLE_EQ(D(r, CArticle::kPxAchat), 10);
  EXPECT_EQ(r[2259], 0);

  std::vector<uint8_t> absente = Ligne("NONE");
  param.m_ligne = absente.data();
  EXPECT_EQ(algo.Execute(), -1);
}

TEST_F(PriceChange, AWorkTableCountsOnlyTheArticlesWritten) {
  CArtFourn paires;
  paires.InitBuffer();
  RecordPutText(R(paires), 0, 17, "B");
  RecordPutText(R(paires), CArtFourn::kCodeFournisseur, 11, "F");
  R(paires)[CArtFourn::kPrincipal] = 1;
  ASSERT_GE(paires.Insert(), 0);
  // Another workstation holds B.
  OtherStation other(m_dossier.Folder(), [] {
    static EDataTable* held = new EDataTable(CArticle::kTableId, nullptr);
    const char key[17] = "B";
    const long pos = held->GetEqual(0, key, 17);
    return pos >= 0 && held->MultipleLock(pos, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  CMAJArt lignes;
  Remplir(lignes, {"A", "GONE", "B"});
  Lignes progression;
  EXPECT_EQ(Algo::AppliquerLignes(lignes, &progression), 1);
  EXPECT_EQ(progression.lignes, (std::vector<std::string>{"A", "B", "GONE"}));
  CArticle articles;
  EXPECT_FALSE(articles.IsInTransaction());
  EXPECT_EQ(RecordGet<EDate>(Lire("A").data(), CArticle::kDateChangementPrix), kApplication);
  EXPECT_FALSE(RecordGet<EDate>(Lire("B").data(), CArticle::kDateChangementPrix).IsValid());
  // B's supplier price went back with its article.
  ASSERT_GE(paires.GetFirst(0), 0);
  EXPECT_DOUBLE_EQ(D(R(paires), CArtFourn::kNouveauPrixAchat), 0);
}

TEST_F(PriceChange, ACancelledRunWritesNothing) {
  CMAJArt lignes;
  Remplir(lignes, {"A", "B"});
  int appels = 0;
  EXPECT_EQ(Algo::AppliquerLignes(lignes, nullptr, [&] { return ++appels == 2; }), -1);
  CArticle articles;
  EXPECT_FALSE(articles.IsInTransaction());
  EXPECT_FALSE(RecordGet<EDate>(Lire("A").data(), CArticle::kDateChangementPrix).IsValid());
  EXPECT_EQ(Algo::AppliquerLignes(lignes, nullptr, [] { return false; }), 2);
}

TEST_F(PriceChange, TaxInclusiveTariffsKeepTheirTTCPrices) {
  CArticle articles;
  char key[17] = "A";
  ASSERT_GE(articles.GetEqual(0, key, 17), 0);
  for (int i = 0; i < 5; ++i) RecordPut(R(articles), CArticle::kPxVenteTTC + 8 * i, 30.0);
  CParamAlgoModificationTvaArticleFamille param;
  param.m_article = &articles;
  param.m_saisieTTC = true;
  CAlgoModificationTvaArticleFamille algo;
  algo.SetParam(&param);
  EXPECT_EQ(algo.Execute(), 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(D(R(articles), CArticle::kPxVenteTTC, i), 30) << i;
    EXPECT_DOUBLE_EQ(D(R(articles), CArticle::kPxVenteHT, i), 25) << i;
  }
}
