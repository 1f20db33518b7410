#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a contact that stay at the back office, by dictionary id.
constexpr uint32_t kContactExcluded[] = {
    15003, 15403, 15404, 15419};

}  // namespace

CBO2FOContact::CBO2FOContact() : CBO2FOElement(kContactExcluded) {}
