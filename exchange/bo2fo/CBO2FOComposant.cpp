#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a component that stay at the back office, by dictionary id.
constexpr uint32_t kComposantExcluded[] = {
    13992, 13993, 13994, 13995, 13996};

}  // namespace

CBO2FOComposant::CBO2FOComposant() : CBO2FOElement(kComposantExcluded) {}
