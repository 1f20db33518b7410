#include "management/app/AccountingFolders.h"

#include <algorithm>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

namespace {

constexpr const char* kKey = "Veduva";
constexpr int kMaxFolders = 8;

Chaine ValueName(int index) {
  Chaine name;
  name.Format("Dossier%d", index + 1);
  return name;
}

}  // namespace

std::vector<Chaine> GetAccountingFolders() {
  std::vector<Chaine> folders;
  const ERegKey key{Chaine(kKey)};
  for (int i = 0; i < kMaxFolders; ++i) {
    const Chaine path = key[ValueName(i)].Get(Chaine());
    if (!path.IsEmpty()) folders.push_back(path);
  }
  return folders;
}

void AddAccountingFolder(const Chaine& path) {
  if (path.IsEmpty()) return;
  std::vector<Chaine> folders = GetAccountingFolders();
  folders.erase(std::remove(folders.begin(), folders.end(), path), folders.end());
  folders.insert(folders.begin(), path);
  if (folders.size() > static_cast<size_t>(kMaxFolders)) folders.resize(kMaxFolders);
  const ERegKey key{Chaine(kKey)};
  for (int i = 0; i < kMaxFolders; ++i)
    key[ValueName(i)].Set(i < static_cast<int>(folders.size()) ? folders[i] : Chaine());
}
