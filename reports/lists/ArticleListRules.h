#pragma once
// The rules of the article list and labels that decide, per article, its
// promotional price and its number of labels: which promotion items
// concern the article, the price a promotion gives it, whether a
// promotion is taken for a chosen period, and how many labels a quantity
// gives.
#include <cstdint>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class CPromItem;

// What the current promotion does to an article.
struct ArticleListPromotion {
  bool concerned = false;
  double itemValue = 0;  // the concerning item's own value, 0 when none
};

// The item of `promo` for the article, else for its family (when it has
// one), else for its generic article (when it has one). None found: a
// promotion without any item concerns every article (item value 0);
// otherwise the article is not concerned.
ArticleListPromotion ArticleListFindPromotion(CPromItem& items, const Chaine& promo, const Chaine& article,
                                              const Chaine& family, const Chaine& generic);

// The price handed to the model with the applied value and the mode.
struct ArticleListPromotionPrice {
  double price = 0;
  double applied = 0;
  uint8_t mode = 0;
};

// The promotional price of a concerned article priced `priceTtc` (its
// tariff-1 price with tax): the item's value when not 0, else the
// promotion's; mode 0 takes it as a percentage off, any other as an
// amount off; rounded to `decimals`. Both values 0 (or not concerned):
// price and applied value 0.
ArticleListPromotionPrice ArticleListPriceOf(bool concerned, double priceTtc, uint8_t mode, double promotionValue,
                                             double itemValue, int decimals);

// Period mode: a promotion is taken when its period holds the chosen start
// date or the chosen end date (both ends included). One lying wholly
// inside the chosen period is not taken.
bool ArticleListPromotionTaken(const EDate& promoStart, const EDate& promoEnd, const EDate& chosenStart,
                               const EDate& chosenEnd);

// The labels a quantity gives: one per started unit above 0 (2.5 gives
// three), none for 0 or less; bounded by `limit`.
int64_t ArticleListLabelCount(double quantity, int64_t limit);
