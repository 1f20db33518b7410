#pragma once
// EFiltersAchat: the saved filters of the purchase-side lists and reports,
// the table of saved filters kept in a place of its own (kind 3 of the
// dossier's files).
#include "data/EFilters.h"

class EFiltersAchat : public EFilters {
 public:
  EFiltersAchat();
};
