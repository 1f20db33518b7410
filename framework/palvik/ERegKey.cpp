#include "framework/palvik/ERegKey.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include "base/NativePath.h"
#include "base/Path.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/RegStore.h"
#include "framework/qt/QtText.h"

namespace {

std::mutex& RootLock() {
  static std::mutex lock;
  return lock;
}

// "Software\..." of the program's roots; empty until a program sets it.
Chaine& ProgramPrefix() {
  static Chaine prefix;
  return prefix;
}

// Moves each time the program's prefix is set.
std::atomic<uint64_t>& PrefixChanges() {
  static std::atomic<uint64_t> changes{0};
  return changes;
}

// What the settings folder is found from: the variable naming it, else
// what the user's configuration folder is found from.
constexpr const char* kFolderVariables[] = {"TRALON_SETTINGS_ROOT", "XDG_CONFIG_HOME", "HOME"};
constexpr size_t kFolderVariableCount = sizeof kFolderVariables / sizeof *kFolderVariables;

// Keys are joined with '\' as written in the code; the store uses '/'.
Chaine JoinPath(const Chaine& a, const Chaine& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return a + '\\' + b;
}

}  // namespace

struct ERegKey::StoreNames {
  // The variables as they were when the names were built (null: unset).
  std::string variables[kFolderVariableCount];
  bool set[kFolderVariableCount] = {};
  uint64_t prefixChanges = 0;
  QString file, path;

  bool Current() const {
    if (prefixChanges != PrefixChanges().load(std::memory_order_acquire)) return false;
    for (size_t i = 0; i < kFolderVariableCount; ++i) {
      const char* value = std::getenv(kFolderVariables[i]);
      if ((value != nullptr) != set[i] || (value && std::strcmp(value, variables[i].c_str()) != 0)) return false;
      // The folder named: the others do not count.
      if (i == 0 && value && *value) return true;
    }
    return true;
  }
};

ERegKey::ERegKey(const Chaine& path, uint32_t root) { SetKey(path, root); }

void ERegKey::SetKey(const Chaine& path, uint32_t root) {
  if (m_names && root == m_root && path == m_path && m_names->Current()) return;
  m_path = path;
  m_root = root;
  auto names = std::make_shared<StoreNames>();
  names->prefixChanges = PrefixChanges().load(std::memory_order_acquire);
  for (size_t i = 0; i < kFolderVariableCount; ++i) {
    const char* value = std::getenv(kFolderVariables[i]);
    names->set[i] = value != nullptr;
    if (value) names->variables[i] = value;
  }
  names->file = ToQString(GetStoreFile());
  names->path = ToQString(GetStorePath());
  m_names = std::move(names);
}

void ERegKey::GetStoreNames(QString& file, QString& path) const {
  if (m_names && m_names->Current()) {
    file = m_names->file;
    path = m_names->path;
    return;
  }
  file = ToQString(GetStoreFile());
  path = ToQString(GetStorePath());
}

ERegKey ERegKey::SubKey(const Chaine& name) const { return ERegKey(JoinPath(m_path, name), m_root); }

ERegValue ERegKey::operator[](const Chaine& name) const { return ERegValue(*this, name); }

void ERegKey::SetDefaultRoot(const Chaine& application, const Chaine& company) {
  std::lock_guard<std::mutex> hold(RootLock());
  ProgramPrefix() = JoinPath(JoinPath("Software", company), application);
  PrefixChanges().fetch_add(1, std::memory_order_acq_rel);
}

Chaine ERegKey::GetSettingsFolder() {
  const char* root = std::getenv("TRALON_SETTINGS_ROOT");
  if (root && *root) return FromNativePath(root);
  return FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QString::fromUtf16(u"/tralon"));
}

Chaine ERegKey::GetStoreFile() const {
  const bool machine = m_root == EREG_ROOT_MACHINE || m_root == EREG_ROOT_PROGRAM_MACHINE;
  return GetSettingsFolder() + (machine ? "/LocalMachine.ini" : "/CurrentUser.ini");
}

Chaine ERegKey::GetStorePath() const {
  Chaine path = m_path;
  if (m_root == EREG_ROOT_PROGRAM || m_root == EREG_ROOT_PROGRAM_MACHINE) {
    Chaine prefix;
    {
      std::lock_guard<std::mutex> hold(RootLock());
      prefix = ProgramPrefix();
    }
    if (prefix.IsEmpty()) prefix = JoinPath("Software", GetModuleFilePath().GetFileTitle());
    path = JoinPath(prefix, m_path);
  }
  for (int i = 0; i < path.GetLength(); ++i)
    if (path[i] == '\\') path.SetAt(i, '/');
  return path;
}

bool ERegKey::Delete() const {
  if (m_path.IsEmpty()) return false;
  RegStore store(*this);
  store.RemoveTree();
  return store.Done();
}

uint64_t ERegKey::GetChangeStamp() const {
  return RegStore::LastChange(ToQString(GetStoreFile()), ToQString(GetStorePath()));
}

bool ERegKey::Delete(const Chaine& name) const { return ERegValue(*this, name).Delete(); }

bool ERegKey::Exist() const {
  RegStore store(*this);
  QSettings& settings = store.Settings();
  settings.beginGroup(store.Path());
  const bool exists = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
  settings.endGroup();
  return exists;
}

namespace {

// The names of the sub-keys, or of the values, of a key; sorted here, so
// that the order never hangs on how Qt keeps its keys.
std::vector<Chaine> Children(const ERegKey& key, bool subKeys) {
  RegStore store(key);
  QSettings& settings = store.Settings();
  settings.beginGroup(store.Path());
  QStringList list = subKeys ? settings.childGroups() : settings.childKeys();
  settings.endGroup();
  list.sort(Qt::CaseSensitive);
  std::vector<Chaine> names;
  names.reserve(list.size());
  for (const QString& name : list) names.push_back(FromQString(name));
  return names;
}

}  // namespace

std::vector<Chaine> ERegKey::GetSubKeys() const { return Children(*this, true); }

std::vector<Chaine> ERegKey::GetValueNames() const { return Children(*this, false); }
