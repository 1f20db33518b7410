// The per-article rules of the article list and labels: which promotion
// items concern an article, the promotional price, the period test and
// the number of labels a quantity gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "business/catalogue/CPromo.h"
#include "reports/lists/ArticleListRules.h"
#include "tests/reports/ReportBench.h"

namespace article_list_rules_test {

TEST(ArticleListRules, ThePriceTakesTheItemValueElseThePromotionsAndIsRounded) {
  const struct {
    bool concerned;
    double price;
    uint8_t mode;
    double promo, item;
    double expected, applied;
  } cases[] = {
      {true, 20.00, 0, 10, 5, 19.00, 5},    // the item's 5 percent wins over the promotion's 10
      {true, 20.00, 0, 10, 0, 18.00, 10},   // no item value: the promotion's own
      {true, 20.00, 1, 3, 0, 17.00, 3},     // an amount off
      {true, 20.00, 1, 0, 2.5, 17.50, 2.5}, // the item's amount
      {true, 20.00, 0, 0, 0, 0, 0},         // both values 0: price 0
      {false, 20.00, 0, 10, 5, 0, 0},       // not concerned
      {true, 9.99, 0, 33, 0, 6.69, 33},     // 6.6933 rounded to two decimals
  };
  for (const auto& c : cases) {
    const ArticleListPromotionPrice p = ArticleListPriceOf(c.concerned, c.price, c.mode, c.promo, c.item, 2);
    EXPECT_DOUBLE_EQ(p.price, c.expected) << c.price << " " << c.promo << " " << c.item;
    EXPECT_DOUBLE_EQ(p.applied, c.applied) << c.price << " " << c.promo << " " << c.item;
    EXPECT_EQ(p.mode, c.mode);
  }
  EXPECT_DOUBLE_EQ(ArticleListPriceOf(true, std::nan(""), 0, 10, 0, 2).price, 0);
}

TEST(ArticleListRules, APromotionIsTakenWhenItsPeriodHoldsEitherChosenDateEndsIncluded) {
  const EDate dec31(2026, 12, 31), jan1(2027, 1, 1), jan31(2027, 1, 31), feb1(2027, 2, 1), feb28(2027, 2, 28);
  // Chosen period: 31 December to 28 February.
  EXPECT_TRUE(ArticleListPromotionTaken(EDate(2026, 12, 1), dec31, dec31, feb28));  // ends on the start date
  EXPECT_TRUE(ArticleListPromotionTaken(feb28, EDate(2027, 3, 31), dec31, feb28));  // starts on the end date
  EXPECT_FALSE(ArticleListPromotionTaken(jan1, jan31, dec31, feb28));  // wholly inside: not taken
  EXPECT_FALSE(ArticleListPromotionTaken(EDate(2026, 11, 1), EDate(2026, 12, 30), dec31, feb28));
  EXPECT_TRUE(ArticleListPromotionTaken(jan1, feb1, jan1, jan1));
}

TEST(ArticleListRules, AQuantityGivesOneLabelPerStartedUnitAboveZero) {
  const struct {
    double quantity;
    int64_t labels;
  } cases[] = {{0, 0}, {-3, 0}, {0.2, 1}, {4, 4}, {2.5, 3}, {std::nan(""), 0}, {1e300, 1000},
               {std::numeric_limits<double>::infinity(), 1000}};
  for (const auto& c : cases) EXPECT_EQ(ArticleListLabelCount(c.quantity, 1000), c.labels) << c.quantity;
}

class ArticleListPromotions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dossier.IsReady()); }
  void Item(const char* promo, int kind, const char* code, double value) {
    ASSERT_GE(m_dossier.Add("PromItem", {{"CodePromo", promo}, {"TypeItem", kind}, {"CodeItem", code}, {"ValeurItem", value}}), 0);
  }
  report_bench::Dossier m_dossier;
};

TEST_F(ArticleListPromotions, TheArticleThenItsFamilyThenItsGenericArticleConcernIt) {
  Item("P1", CPromItem::itemArticle, "A1", 5);
  Item("P1", CPromItem::itemFamille, "FAM", 7);
  Item("P1", CPromItem::itemGenerique, "GEN", 9);
  CPromItem items;
  const struct {
    const char *promo, *article, *family, *generic;
    bool concerned;
    double value;
  } cases[] = {
      {"P1", "A1", "FAM", "GEN", true, 5},  // the article's item first
      {"P1", "A2", "FAM", "GEN", true, 7},  // then the family's
      {"P1", "A2", "", "GEN", true, 9},     // then the generic article's
      {"P1", "A2", "AUT", "", false, 0},    // none of them: not concerned
      {"P2", "A2", "", "", true, 0},        // a promotion without items concerns every article
  };
  for (const auto& c : cases) {
    const ArticleListPromotion p = ArticleListFindPromotion(items, c.promo, c.article, c.family, c.generic);
    EXPECT_EQ(p.concerned, c.concerned) << c.promo << " " << c.article;
    EXPECT_DOUBLE_EQ(p.itemValue, c.value) << c.promo << " " << c.article;
  }
}

}  // namespace article_list_rules_test
