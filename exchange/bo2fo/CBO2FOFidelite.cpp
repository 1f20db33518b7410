#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a loyalty programme that stay at the back office, by dictionary id.
constexpr uint32_t kFideliteExcluded[] = {
    16591, 16592};

}  // namespace

CBO2FOFidelite::CBO2FOFidelite() : CBO2FOElement(kFideliteExcluded) {}
