#include "ui/grid/GridLinks.h"

#include <algorithm>

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"

std::vector<OfferedLink> OfferedLinks(DRubricTable* table, const std::vector<uint32_t>* excludedTables,
                                      const std::vector<uint32_t>& reached) {
  const auto in = [](const std::vector<uint32_t>* list, uint32_t id) {
    return list && std::find(list->begin(), list->end(), id) != list->end();
  };
  std::vector<OfferedLink> links;
  for (int i = 0; table && i < table->GetChildCount(); ++i) {
    auto* link = dynamic_cast<DLink*>(table->GetChild(i));
    if (!link || !link->IsForCurrentCountry() || (link->GetFlags() & kGridLinkHidden)) continue;
    DKey* key = link->GetLinkedKey();
    if (!key) continue;
    auto* linked = dynamic_cast<DRubricTable*>(key->GetSubRoot());
    if (!linked || in(excludedTables, linked->GetAccelerator()) || !linked->IsForCurrentCountry() ||
        in(&reached, linked->GetAccelerator()))
      continue;
    const Chaine& linkTitle = link->GetChildCount() ? link->GetHeader() : key->GetHeader();
    const Chaine title = linkTitle.IsEmpty() ? (link->GetHeader().IsEmpty() ? link->GetName() : link->GetHeader())
                                             : linkTitle;
    links.push_back({link, key, linked, title});
  }
  return links;
}
