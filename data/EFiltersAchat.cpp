#include "data/EFiltersAchat.h"

EFiltersAchat::EFiltersAchat() : EFilters(kDicoId, nullptr, 3, 0, false) {}
