#include "business/catalogue/CDepotUser.h"

#include <cstring>

#include "data/EAppServices.h"

namespace {

// The company record's default depot code.
constexpr int kSocieteDepotDefaut = 3986;

// A field of `size` bytes, up to its first nul.
Chaine Field(const char* start, int size) { return Chaine(start, size, true); }

// The user's key: his code in a field of the record's width.
void UserKey(const Chaine& user, char (&key)[CDepotUser::kUserSize]) {
  std::memset(key, 0, sizeof key);
  std::strncpy(key, user.GetString(), sizeof key - 1);
}

}  // namespace

CDepotUser::CDepotUser() : GDataTable(kTableId) {}

Chaine CDepotUser::GetDepot(const Chaine& user) {
  if (!user.IsEmpty() && GetSizeBuffer() >= kDepot + kDepotSize) {
    char key[kUserSize];
    UserKey(user, key);
    if (GetEqual(0, key, kUserSize) >= 0)
      return Field(static_cast<const char*>(GetBuffer()) + kDepot, kDepotSize);
  }
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? Field(reinterpret_cast<const char*>(societe) + kSocieteDepotDefaut, kDepotSize) : Chaine();
}

bool CDepotUser::SetDepot(const Chaine& user, const Chaine& depot) {
  if (user.IsEmpty() || GetSizeBuffer() < kDepot + kDepotSize) return false;
  char key[kUserSize];
  UserKey(user, key);
  const bool exists = GetEqual(0, key, kUserSize) >= 0;
  if (!exists) InitBuffer();
  auto* record = static_cast<char*>(GetBuffer());
  std::memcpy(record + kUser, key, kUserSize);
  std::memset(record + kDepot, 0, kDepotSize);
  std::strncpy(record + kDepot, depot.GetString(), kDepotSize);
  return (exists ? Update() : Insert()) >= 0;
}
