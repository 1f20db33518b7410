#include "business/catalogue/CDepot.h"

#include <cstring>

#include "base/Chaine.h"
#include "framework/orvasse/EDataTable.h"

namespace {
constexpr unsigned kMainDepotName = 5358;
constexpr char kMainDepotCode[CDepot::kCodeSize] = "1";
}  // namespace

void CDepot::CreerDepotPrincipal(EDataTable* depots) {
  if (!depots || depots->GetSizeBuffer() <= kDepotPrincipal) return;
  if (depots->GetEqual(0, kMainDepotCode, kCodeSize) >= 0) return;
  depots->InitBuffer();
  auto* record = static_cast<char*>(depots->GetBuffer());
  std::memcpy(record + kCode, kMainDepotCode, kCodeSize);
  Chaine name;
  name.LoadString(kMainDepotName);
  std::strncpy(record + kLibelle, name.GetString(), kLibelleSize - 1);
  record[kDepotPrincipal] = 1;
  depots->Insert();
}
