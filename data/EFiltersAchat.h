#pragma once
// EFiltersAchat: the saved filters of the purchase-side lists and reports,
// the table of saved filters in a file of its own in the dossier's data
// folder.
#include "data/EFilters.h"

class EFiltersAchat : public EFilters {
 public:
  static constexpr const char* kFileName = "FilterAc.btr";

  // The purchase filters of the open dossier.
  EFiltersAchat();
};
