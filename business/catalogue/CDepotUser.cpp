#include "business/catalogue/CDepotUser.h"

#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"

namespace {
void UserKey(const Chaine& user, char (&key)[CDepotUser::kUtilisateurSize]) {
  std::memset(key, 0, sizeof key);
  std::strncpy(key, user.GetString(), CDepotUser::kUtilisateurSize - 1);
}
}  // namespace

CDepotUser::CDepotUser() : EDataTable(kTableId, nullptr) {}

Chaine CDepotUser::GetDepotUser(const Chaine& user) {
  if (!user.IsEmpty()) {
    char key[kUtilisateurSize];
    UserKey(user, key);
    if (GetEqual(0, key, kUtilisateurSize) >= 0)
      return Chaine(static_cast<const char*>(GetBuffer()) + kDepot, CDepot::kCodeSize, true);
  }
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? Chaine(reinterpret_cast<const char*>(societe + CSociete::kDepotDefaut), CDepot::kCodeSize, true)
                 : Chaine();
}

bool CDepotUser::SetDepotUser(const Chaine& user, const Chaine& depot) {
  if (user.IsEmpty()) return false;
  char key[kUtilisateurSize];
  UserKey(user, key);
  const bool found = GetEqual(0, key, kUtilisateurSize) >= 0;
  if (!found) InitBuffer();
  auto* r = static_cast<char*>(GetBuffer());
  std::memcpy(r + kUtilisateur, key, kUtilisateurSize);
  std::memset(r + kDepot, 0, CDepot::kCodeSize);
  std::strncpy(r + kDepot, depot.GetString(), CDepot::kCodeSize - 1);
  return (found ? Update() : Insert()) >= 0;
}
