#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a discount code that stay at the back office, by dictionary id.
constexpr uint32_t kRemiseExcluded[] = {
    8621, 10369, 10370, 10371, 10372, 10373, 10376, 10377, 10378, 10379, 10380, 10381, 10382, 15408, 15409};

}  // namespace

CBO2FORemise::CBO2FORemise() : CBO2FOElement(kRemiseExcluded) {}
