#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a sales representative that stay at the back office, by dictionary id.
constexpr uint32_t kVendeurExcluded[] = {
    2126, 2127, 4748, 9933, 9934, 9935, 9936, 10199, 11039, 11040, 11041, 11042, 11043, 11044, 11045, 15406, 15407,
    15417, 16738, 16801, 16849, 16850, 16851, 17218, 17219, 17243, 19499, 19536};

}  // namespace

CBO2FOVendeur::CBO2FOVendeur() : CBO2FOElement(kVendeurExcluded) {}
