#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a customer family that stay at the back office, by dictionary id.
constexpr uint32_t kFamCliExcluded[] = {
    4773, 7646, 7647, 8628, 8629, 10054, 10119, 10121, 10123, 10126, 10128, 10130, 10320, 10321, 10322, 10323, 10324,
    14806, 15621, 16174, 16712};

}  // namespace

CBO2FOFamCli::CBO2FOFamCli() : CBO2FOElement(kFamCliExcluded) {}
