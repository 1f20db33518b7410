#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a bank that stay at the back office, by dictionary id.
constexpr uint32_t kBanqueExcluded[] = {
    1174, 1175, 1176, 10192, 13839, 14695, 14697, 14698, 14699, 14700, 15202, 15203, 16799, 23612, 28724};

}  // namespace

CBO2FOBanque::CBO2FOBanque() : CBO2FOElement(kBanqueExcluded) {}
