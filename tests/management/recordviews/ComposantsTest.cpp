// The components grid's rules: the order key of a new row, the checks of a
// row before it is written, the shares typed as percentages or amounts,
// and the kind the rows give the article.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CComposantsCalc.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace composants_test {

namespace {

using C = CComposant;
using K = CComposantsCalc;

std::vector<uint8_t> Row(int32_t groupe, double position) {
  std::vector<uint8_t> r(C::kTailleRecord, 0);
  RecordPut(r.data(), C::kGroupe, groupe);
  RecordPut(r.data(), C::kPosition, position);
  return r;
}

TEST(ComposantsKeys, NewRowsTakeTheirOrderFromTheirNeighbours) {
  std::vector<uint8_t> compose(dict::Article::kSize, 0);
  std::strcpy(reinterpret_cast<char*>(compose.data()), "KIT");
  struct Case {
    std::vector<uint8_t> previous, next;
    bool hasPrevious, hasNext;
    int32_t groupe;
    double position;
  };
  const Case cases[] = {
      {{}, {}, false, false, 1, DBL_MAX},
      {Row(2, 5), {}, true, false, 3, DBL_MAX},
      {Row(2, 5), Row(0, 0), true, true, 3, DBL_MAX},
      {Row(2, 4), Row(2, 8), true, true, 2, 6},
      {Row(1, 4), Row(2, 8), true, true, 2, 4},
      {{}, Row(2, 8), false, true, 2, 4},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> row(C::kTailleRecord, 0);
    K::CleInsertion(row.data(), c.hasPrevious ? c.previous.data() : nullptr, c.hasNext ? c.next.data() : nullptr,
                    compose.data());
    EXPECT_EQ(RecordGet<int32_t>(row.data(), C::kGroupe), c.groupe);
    EXPECT_EQ(RecordGet<double>(row.data(), C::kPosition), c.position);
    EXPECT_STREQ(reinterpret_cast<const char*>(row.data() + C::kCodeCompose), "KIT");
  }
}

TEST(ComposantsKind, TheRowsMakeASimpleArticleComposed) {
  EXPECT_EQ(K::TypeSelonLignes(CArticle::typeSimple, true), CArticle::typeCompose);
  EXPECT_EQ(K::TypeSelonLignes(CArticle::typeForfait, true), CArticle::typeForfait);
  EXPECT_EQ(K::TypeSelonLignes(CArticle::typeCompose, false), CArticle::typeSimple);
  EXPECT_EQ(K::TypeSelonLignes(CArticle::typeForfait, false), CArticle::typeSimple);
}

class Composants : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_GE(Insert("KIT", 0), 0);
    ASSERT_GE(Insert("VIS", 0), 0);
    ASSERT_GE(Insert("LOT", CArticle::typeCompose), 0);
    ASSERT_GE(Insert("PACK", CArticle::typeForfait), 0);
    std::strcpy(reinterpret_cast<char*>(m_compose.data()), "KIT");
  }
  static long Insert(const char* code, uint8_t type) {
    CArticle articles;
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    r[CArticle::kTypeArt] = type;
    return articles.Insert();
  }
  std::vector<uint8_t> Line(const char* compose, const char* composant) const {
    std::vector<uint8_t> r(C::kTailleRecord, 0);
    RecordPutText(r.data(), C::kCodeCompose, C::kCodeSize, compose);
    RecordPutText(r.data(), C::kCodeComposant, C::kCodeSize, composant);
    RecordPut(r.data(), C::kQuantite, 1.0);
    return r;
  }
  CatalogueDossier m_dossier;
  std::vector<uint8_t> m_compose = std::vector<uint8_t>(dict::Article::kSize, 0);
};

TEST_F(Composants, RowsAreCheckedInOrderEachRefusalWithItsMessage) {
  struct Case {
    const char* compose;
    const char* composant;
    unsigned message;  // 0: refused silently, 1: accepted
    int icon;
  };
  const Case cases[] = {
      {"", "VIS", K::kValidezFiche, EAppServices::kTaskIconWarning},
      {"KIT", "", 0, 0},
      {"KIT", "NOPE", K::kCodeIncorrect, EAppServices::kTaskIconError},
      {"KIT", "KIT", K::kTypeInterdit, EAppServices::kTaskIconWarning},
      {"KIT", "LOT", K::kTypeInterdit, EAppServices::kTaskIconWarning},
      {"KIT", "PACK", K::kTypeInterdit, EAppServices::kTaskIconWarning},
      {"KIT", "VIS", 1, 0},
  };
  for (const Case& c : cases) {
    EMessageRecorder recorder;
    const std::vector<uint8_t> row = Line(c.compose, c.composant);
    EXPECT_EQ(K::VerifierLigne(row.data(), m_compose.data()), c.message == 1) << c.composant;
    if (c.message <= 1) {
      EXPECT_TRUE(recorder.Messages().empty()) << c.composant;
    } else {
      ASSERT_EQ(recorder.Messages().size(), 1u) << c.composant;
      EXPECT_EQ(recorder.Messages()[0].icon, c.icon) << c.composant;
    }
  }
  EMessageRecorder recorder;
  const std::vector<uint8_t> row = Line("KIT", "PACK");
  K::VerifierLigne(row.data(), m_compose.data());
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString("Saisie interdite des articles de type  'Composé' ou 'Forfait' !"));
}

TEST_F(Composants, AnArticleThatIsAComponentCannotReceiveComponents) {
  C composants;
  composants.InitBuffer();
  const std::vector<uint8_t> used = Line("MENU", "KIT");
  std::memcpy(composants.GetBuffer(), used.data(), used.size());
  ASSERT_GE(composants.Insert(), 0);
  EMessageRecorder recorder;
  const std::vector<uint8_t> row = Line("KIT", "VIS");
  EXPECT_FALSE(K::VerifierLigne(row.data(), m_compose.data()));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_STREQ(recorder.Messages()[0].content.GetString(), "KIT est l'un des composants de l'article MENU");
  EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconError);
}

TEST_F(Composants, SharesTypedAsPercentagesOrAmounts) {
  RecordPut(m_compose.data(), CArticle::kPxVenteHT, 100.0);
  RecordPut(m_compose.data(), CArticle::kPxVenteHT + 8, 200.0);
  C composants;
  composants.InitBuffer();
  auto* r = static_cast<uint8_t*>(composants.GetBuffer());
  const std::vector<uint8_t> line = Line("KIT", "VIS");
  std::memcpy(r, line.data(), line.size());
  RecordPut(r, C::kQuantite, 2.0);
  RecordPut(r, C::kPourcVentilation, 50.0);
  K::PourcentageSaisi(composants, 0, m_compose.data());
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, C::kMontantVentilation), 25);
  // Read again from the table, the amount leaves the quantity out.
  const long position = composants.Insert();
  ASSERT_GE(position, 0);
  composants.SetCompose(m_compose.data());
  ASSERT_GE(composants.RePos(position), 0);
  r = static_cast<uint8_t*>(composants.GetBuffer());
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, C::kMontantVentilation), 50);

  // An amount of 40 typed: 40 % of 100; tariff 2's 10 % of 200 follows.
  RecordPut(r, C::kPourcVentilation + 8, 10.0);
  RecordPut(r, C::kMontantVentilation, 40.0);
  K::MontantSaisi(composants, 0, m_compose.data());
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, C::kPourcVentilation), 40);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, C::kMontantVentilation), 40);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, C::kMontantVentilation + 8), 20);
}

}  // namespace

}  // namespace composants_test
