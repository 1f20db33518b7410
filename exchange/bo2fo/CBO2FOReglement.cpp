#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a payment mode that stay at the back office, by dictionary id.
constexpr uint32_t kReglementExcluded[] = {
    1912, 1913, 1914, 1915, 6351, 8622, 10763, 10795, 14049, 24762, 24784, 24795, 24806, 24817};

}  // namespace

CBO2FOReglement::CBO2FOReglement() : CBO2FOElement(kReglementExcluded) {}
