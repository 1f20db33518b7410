#pragma once
// The links of a table that the columns pages of the grid property sheets
// offer: a link meant for the current country, not hidden, with a linked
// key whose table is meant for the current country, is not excluded and
// is none of the tables already reached on the way to it, so that cyclic
// links end.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class DKey;
class DLink;
class DRubricTable;

struct OfferedLink {
  DLink* link;
  DKey* key;
  DRubricTable* table;
  Chaine title;  // the link's own header when it has items, else its key's
};

// Link items with this flag are not offered.
inline constexpr uint32_t kGridLinkHidden = 0x4000;

std::vector<OfferedLink> OfferedLinks(DRubricTable* table, const std::vector<uint32_t>* excludedTables,
                                      const std::vector<uint32_t>& reached);
