#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a line of a price grid that stay at the back office, by dictionary id.
constexpr uint32_t kGTFamArtExcluded[] = {
    16685, 16700, 16701, 16735};

}  // namespace

CBO2FOGTFamArt::CBO2FOGTFamArt() : CBO2FOElement(kGTFamArtExcluded) {}
