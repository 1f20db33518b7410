#include "ui/browse/CBrowseGridDataArticles.h"

#include <algorithm>

#include "business/catalogue/CArticle.h"
#include "framework/ketrine/DVariable.h"

bool CBrowseGridDataArticles::IsStockField(uint32_t id) {
  static constexpr uint32_t kSingles[] = {7662, 7663, 7666, 7667, 7685, 7686, 7688, 7689, 23944};
  if (std::find(std::begin(kSingles), std::end(kSingles), id) != std::end(kSingles)) return true;
  if (id < 23946 || id > 24099) return false;
  if (id >= 24043 && id <= 24061) return false;
  static constexpr uint32_t kNotStock[] = {23948, 23951, 23954, 23957, 23960, 23963, 23965, 23968, 23971, 23974,
                                           23977, 23980, 23983, 23985, 23988, 23991, 23994, 23997, 24000, 24003,
                                           24005, 24008, 24011, 24014, 24017, 24020, 24023, 24025, 24028, 24031,
                                           24034, 24037, 24040, 24064, 24068, 24069, 24072, 24076, 24077, 24080,
                                           24084, 24085, 24088, 24092, 24093, 24096};
  return std::find(std::begin(kNotStock), std::end(kNotStock), id) == std::end(kNotStock);
}

Chaine CBrowseGridDataArticles::GetColumnText(const CGridCol& column) const {
  const auto* articles = dynamic_cast<const CArticle*>(GetData());
  if (!articles) return Chaine("Err");
  const uint32_t field = column.variable ? column.variable->GetAccelerator() : column.fieldId;
  if (IsStockField(field) && articles->IsHorsStock(false)) return Chaine();
  return CBrowseGridData::GetColumnText(column);
}
