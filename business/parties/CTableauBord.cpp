#include "business/parties/CTableauBord.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/GTableClasses.h"

namespace {

constexpr int kMois = 12;

struct Cle {
  int16_t kind;
  int16_t annee;
};
static_assert(sizeof(Cle) == dict::TableauBord::Key0.length);

}  // namespace

CTableauBord::CTableauBord() : GDataTable(kTableId) {}
CTableauBord::CTableauBord(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false) {}
CTableauBord::~CTableauBord() = default;

void CTableauBord::SetRangeKind(int16_t kind) { SetKeyRange(kCle, &kind, sizeof kind, &kind, sizeof kind); }

void CTableauBord::SetRangeKindYear(int16_t kind, int16_t year) {
  const Cle cle{kind, year};
  SetKeyRange(kCle, &cle, sizeof cle, &cle, sizeof cle);
}

bool CTableauBord::HasKind(int16_t kind) {
  SetRangeKind(kind);
  return GetFirst(kCle) >= 0;
}

void CTableauBord::RazTotaux() {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  RecordPut<double>(r, kTotal1, 0.0);
  RecordPut<double>(r, kTotal2, 0.0);
}

void CTableauBord::AjouterStats(const uint8_t* autre) {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  const auto ajouter = [r, autre](int offset) {
    RecordPut<double>(r, offset, RecordGet<double>(r, offset) + RecordGet<double>(autre, offset));
  };
  for (int m = 0; m < kMois; ++m) {
    ajouter(kSerieA + 8 * m);
    ajouter(kSerieB + 8 * m);
  }
  ajouter(kTotal1);
  ajouter(kTotal2);
  RecordPut<int16_t>(r, kNombreAjoutes, static_cast<int16_t>(RecordGet<int16_t>(r, kNombreAjoutes) + 1));
}

CTableauBordTemp::CTableauBordTemp() : CTableauBord(Temporaire{}) {}

TRALON_TABLE_CLASS(CTableauBord);
