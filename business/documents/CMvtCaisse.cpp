#include "business/documents/CMvtCaisse.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "base/ETimeStamp.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "data/EAppServices.h"
#include "framework/wistral/EWistral.h"

CMvtCaisse::CMvtCaisse() : GDataTable(kTableId) {}

void CMvtCaisse::InitBuffer() {
  GDataTable::InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;
  const EAppServices* app = EAppServices::Get();
  if (app && app->IsFrontOffice()) {
    // The register records who moved the money, and where.
    CopierCodeCaisse();
    if (r[kCodeUtilisateur] == 0 && app->IsDossierOpen())
      EWistral::GetCurrentUserCode().CopyToBuffer(reinterpret_cast<char*>(r + kCodeUtilisateur),
                                                  kTailleCodeUtilisateur, 0);
  }
  if (RecordGet<int32_t>(r, kIdType) != 0) return;
  CTypeMvtCaisse types(true);
  const uint8_t genre = CTypeMvtCaisse::gEntree;
  types.SetKeyRange(CTypeMvtCaisse::kCleGenre, &genre, 1, &genre, 1);
  if (types.GetFirst() >= 0)
    RecordPut<int32_t>(r, kIdType,
                       RecordGet<int32_t>(static_cast<const uint8_t*>(types.GetBuffer()), CTypeMvtCaisse::kIdType));
}

void CMvtCaisse::Horodater() {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!RecordGet<ETimeStamp>(r, kHorodatage).IsNull()) return;
  ETimeStamp maintenant;
  maintenant.SetCurrent(1);
  RecordPut<ETimeStamp>(r, kHorodatage, maintenant);
}

void CMvtCaisse::CopierCodeCaisse() {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  const EAppServices* app = EAppServices::Get();
  if (r[kCodeCaisse] != 0 || !app) return;
  const Chaine& code = app->GetCodeCaisse();
  std::memcpy(r + kCodeCaisse, code.GetString(), std::min(code.GetLength(), kTailleCodeCaisse));
}

long CMvtCaisse::Insert() {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return -1;
  Horodater();
  CopierCodeCaisse();
  Numeroter();
  return GDataTable::Insert();
}

void CMvtCaisse::Numeroter() {
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (RecordGet<int32_t>(r, kNumMouvement) != 0) return;
  // Numbers follow each other within a register; the unique key refuses
  // the second of two stations that took the same one.
  GDataTable derniers(kTableId);
  derniers.SetKeyRange(kCleNumero, r + kCodeCaisse, kTailleCodeCaisse, nullptr, 0);
  int32_t numero = 1;
  if (derniers.GetLast(kCleNumero) >= 0)
    numero = RecordGet<int32_t>(static_cast<const uint8_t*>(derniers.GetBuffer()), kNumMouvement) + 1;
  RecordPut<int32_t>(r, kNumMouvement, numero);
}

long CMvtCaisse::Update(long position) {
  if (!GetBuffer()) return -1;
  CTypeMvtCaisse types(true);  // a movement always finds its kinds
  Horodater();
  return GDataTable::Update(position);
}

void CMvtCaisse::CalcExtensions() {
  GDataTable::CalcExtensions();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;
  CTypeMvtCaisse types;
  types.SetReadLinks(false);
  const bool trouve = types.GetEqual(0, r + kIdType, 4) >= 0;
  const auto* t = static_cast<const uint8_t*>(types.GetBuffer());
  r[kGenreType] = trouve ? t[CTypeMvtCaisse::kGenre] : 0;
  std::memset(r + kLibelleType, 0, kTailleLibelleType);
  if (trouve) std::memcpy(r + kLibelleType, t + CTypeMvtCaisse::kLibelle, kTailleLibelleType - 1);
}

TRALON_TABLE_CLASS(CMvtCaisse);
