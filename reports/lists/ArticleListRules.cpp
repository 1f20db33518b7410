#include "reports/lists/ArticleListRules.h"

#include <cmath>

#include "business/catalogue/CPromo.h"
#include "business/catalogue/RecordBytes.h"
#include "data/Rounding.h"

ArticleListPromotion ArticleListFindPromotion(CPromItem& items, const Chaine& promo, const Chaine& article,
                                              const Chaine& family, const Chaine& generic) {
  ArticleListPromotion found;
  const bool hit = items.Chercher(promo, CPromItem::itemArticle, article) ||
                   (!family.IsEmpty() && items.Chercher(promo, CPromItem::itemFamille, family)) ||
                   (!generic.IsEmpty() && items.Chercher(promo, CPromItem::itemGenerique, generic));
  if (hit) {
    found.concerned = true;
    found.itemValue = RecordGet<double>(static_cast<const uint8_t*>(items.GetBuffer()), CPromItem::kValeurItem);
  } else if (!items.HasItems(promo)) {
    found.concerned = true;
  }
  return found;
}

ArticleListPromotionPrice ArticleListPriceOf(bool concerned, double priceTtc, uint8_t mode, double promotionValue,
                                             double itemValue, int decimals) {
  ArticleListPromotionPrice result;
  result.mode = mode;
  if (!concerned) return result;
  const double value = itemValue != 0 ? itemValue : promotionValue;
  if (value == 0 || !std::isfinite(value) || !std::isfinite(priceTtc)) return result;
  const double price = mode == 0 ? priceTtc * (1 - value / 100) : priceTtc - value;
  result.price = RoundedToDecimals(price, decimals);
  result.applied = value;
  return result;
}

bool ArticleListPromotionTaken(const EDate& promoStart, const EDate& promoEnd, const EDate& chosenStart,
                               const EDate& chosenEnd) {
  const auto holds = [&](const EDate& d) { return promoStart <= d && d <= promoEnd; };
  return holds(chosenStart) || holds(chosenEnd);
}

int64_t ArticleListLabelCount(double quantity, int64_t limit) {
  if (!(quantity > 0)) return 0;  // also NaN
  const double count = std::ceil(quantity);
  if (count >= static_cast<double>(limit)) return limit;
  return static_cast<int64_t>(count);
}
