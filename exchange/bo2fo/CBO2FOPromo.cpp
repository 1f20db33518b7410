#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a promotion that stay at the back office, by dictionary id.
constexpr uint32_t kPromoExcluded[] = {
    15036};

}  // namespace

CBO2FOPromo::CBO2FOPromo() : CBO2FOElement(kPromoExcluded) {}

CBO2FOPromo::~CBO2FOPromo() { RemovePromoItems(); }

CBO2FOPromoItem* CBO2FOPromo::AddPromoItem() { return static_cast<CBO2FOPromoItem*>(AddChild(CBO2FOPromoItem::kElement)); }

void CBO2FOPromo::RemovePromoItems() { RemoveChildren(CBO2FOPromoItem::kElement); }
