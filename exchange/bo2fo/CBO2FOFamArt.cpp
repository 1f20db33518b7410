#include "exchange/bo2fo/CBO2FOElements.h"

namespace {

// The fields of a article family that stay at the back office, by dictionary id.
constexpr uint32_t kFamArtExcluded[] = {
    1386, 1388, 1389, 1391, 1392, 1404, 1405, 1406, 1407, 2361, 2362, 2363, 2364, 2365, 2367, 2368, 2369, 2370, 2371,
    4672, 7186, 7211, 7212, 7213, 7214, 7215, 7216, 7219, 7220, 7221, 7222, 7627, 7645, 8632, 8633, 9029, 9271, 10057,
    10105, 10107, 10109, 10112, 10114, 10116, 10204, 10401, 10402, 10404, 10405, 10407, 10408, 10410, 10411, 10413,
    10414, 10416, 10417, 10419, 10420, 10422, 10423, 10425, 10426, 10428, 10429, 10506, 10507, 10677, 10678, 10679,
    10682, 10683, 10684, 10685, 13761, 14809, 14824, 15269, 16543, 16548, 16549, 16550, 16551, 16716, 18127};

}  // namespace

CBO2FOFamArt::CBO2FOFamArt() : CBO2FOElement(kFamArtExcluded) {}

CBO2FOFamArt::~CBO2FOFamArt() { RemoveMemos(); }

CBO2FOMemo* CBO2FOFamArt::AddMemo() { return static_cast<CBO2FOMemo*>(AddChild(CBO2FOMemo::kElement)); }

void CBO2FOFamArt::RemoveMemos() { RemoveChildren(CBO2FOMemo::kElement); }
