#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a memo of an article family that stay at the back office, by dictionary id.
constexpr uint32_t kMemoExcluded[] = {
    14945, 14946};

}  // namespace

CBO2FOMemo::CBO2FOMemo() : CBO2FOElement(kMemoExcluded) {}
