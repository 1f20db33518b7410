#include "business/catalogue/CStatParTarif.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"

namespace {

// The tariffs' names in the company record: 21 bytes each.
constexpr int kNomsTarifs = dict::Societe::NomTarif1.offset;

}  // namespace

CStatParTarif::CStatParTarif() : GDataTable(kTableId, nullptr, -1, 0, false) {}

void CStatParTarif::InitBuffer() {
  GDataTable::InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!r || !societe) return;
  for (int k = 0; k < kTarifs; ++k)
    RecordPutText(r, kEntrees + kTailleEntree * k + kNom, kTailleNom,
                  reinterpret_cast<const char*>(societe + kNomsTarifs + kTailleNom * k));
}

std::array<int, CStatParTarif::kTarifs> CStatParTarif::Ordre(const uint8_t* r) {
  std::array<int, kTarifs> ordre{};
  std::iota(ordre.begin(), ordre.end(), 0);
  if (!r) return ordre;
  const auto ca = [r](int k) { return RecordGet<double>(r, kEntrees + kTailleEntree * k + kCA); };
  std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return ca(a) > ca(b); });
  return ordre;
}

void CStatParTarif::CalcExtensions() {
  GDataTable::CalcExtensions();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;
  const std::array<int, kTarifs> ordre = Ordre(r);
  for (int rang = 0; rang < kTarifs; ++rang)
    std::memcpy(r + kTriees + kTailleEntree * rang, r + kEntrees + kTailleEntree * ordre[static_cast<size_t>(rang)],
                kTailleEntree);
}
