#include "framework/wistral/EMaintenance.h"

#include <string>

#include "framework/palvik/ESecretStore.h"
#include "framework/quenti/EPasswordHash.h"

namespace {
Chaine Nom(const Chaine& context) { return Chaine("Maintenance\\") + context; }
}  // namespace

bool IsValidMaintenancePassword(const char* password, const Chaine& context) {
  if (!password || !*password || context.IsEmpty()) return false;
  std::string hash;
  return ESecretStore::Read(Nom(context), hash) && IsPasswordHash(hash) && VerifyPassword(hash, password);
}

bool SetMaintenancePassword(const Chaine& context, const char* password) {
  if (context.IsEmpty()) return false;
  if (!password || !*password) return ESecretStore::Remove(Nom(context));
  std::string hash;
  return HashPassword(password, hash) && ESecretStore::Write(Nom(context), hash);
}
