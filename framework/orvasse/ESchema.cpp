#include "framework/orvasse/ESchema.h"

#include <algorithm>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "base/NativePath.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ERecordLocks.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/EPgLocks.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "framework/orvasse/ETestDossiers.h"

namespace {
std::atomic<ESchema*> g_current{nullptr};
std::atomic<uint64_t> g_dossierChanges{0};
// While a test template is made, from nothing.
thread_local bool g_makingTemplate = false;
}

ESchema::ESchema() = default;

ESchema::~ESchema() {
  Close();
  ESchema* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

ESchema* ESchema::GetCurrent() { return g_current.load(); }
void ESchema::SetCurrent(ESchema* schema) {
  if (g_current.exchange(schema) != schema) ++g_dossierChanges;
}
uint64_t ESchema::GetDossierChanges() { return g_dossierChanges.load(); }

bool ESchema::Open(DDicoHandler* dico, const Chaine& folder, bool create) {
  return Open(dico, folder, create ? modeCreate : modeCheck);
}

bool ESchema::OpenAsStored(DDicoHandler* dico, const Chaine& folder) { return Open(dico, folder, modeAsStored); }

bool ESchema::Fail(const Chaine& why) {
  Close();
  m_error = why;
  return false;
}

bool ESchema::Open(DDicoHandler* dico, const Chaine& folder, Mode mode) {
  Close();
  m_error.Empty();
  if (!dico) return Fail("no dictionary");
  const bool create = mode == modeCreate;
  std::error_code error;
  if (create) std::filesystem::create_directories(ToNativePath(folder), error);
  m_lockFd = ERecordLocks::OpenLockFile(folder + "/" + kLockFile);
  if (!ERecordLocks::LockWhole(m_lockFd, false)) return Fail("dossier in use or out of reach");
  // A test's new dossier, a copy of the one made once for its tables.
  const bool copied = create && !g_makingTemplate &&
                      ETestDossiers::CopyTemplate(*dico, folder, [dico](const Chaine& where) {
                        g_makingTemplate = true;
                        ESchema made;
                        const bool ok = made.Open(dico, where, true);
                        g_makingTemplate = false;
                        return ok;
                      });
  Chaine why;
  ++g_dossierChanges;
  m_database = OpenDatabase(folder, create, why);
  if (!m_database) return Fail(why);
  m_dico = dico;
  m_folder = folder;
  if (auto* server = dynamic_cast<EPgDatabase*>(m_database.get())) {
    // Between workstations, through the server.
    auto locks = std::make_shared<EPgLocks>(*server);
    m_serverLocks = locks.get();
    m_locks = std::move(locks);
    if (!m_serverLocks->SetDossierUse(EPgLocks::useShared)) return Fail("dossier in use or out of reach");
  } else {
    m_locks = std::make_shared<ERecordLocks>(folder);
  }
  if (mode == modeCheck) return CheckTables();
  if (create && !copied) {
    // Every table of the dictionary, empty, in one transaction.
    DDico* root = dico->GetDico();
    bool ok = m_database->Begin();
    for (int i = 0; ok && i < root->GetNbRubrics(); ++i)
      if (!root->GetRubric(i)->IsTemporary())
        ok = EDataTable::OpenStored(*m_database, *root->GetRubric(i)) != nullptr;
    if (!ok || !m_database->Commit()) {
      m_database->Rollback();
      return Fail("tables not created");
    }
  }
  if (create) {
    // A new dossier keeps the dictionary it was made from, which its
    // openings compare with the program's.
    const Chaine dictionary = folder + "/" + kDictionaryFile;
    if (!std::filesystem::exists(ToNativePath(dictionary), error) && !dico->Save(0, dictionary.GetString(), 0))
      return Fail("dictionary not written");
  }
  return true;
}

bool ESchema::CheckTables() {
  DDico* root = m_dico->GetDico();
  Chaine missing;
  int present = 0;
  for (int i = 0; i < root->GetNbRubrics(); ++i) {
    const DRubricTable& rubric = *root->GetRubric(i);
    if (rubric.IsTemporary()) continue;
    const Chaine& file = rubric.GetFileName();
    const bool stored = m_database->TableExists(file);
    if (stored) ++present;
    const int status = m_database->CheckTable(file, EDataTable::StoredKeys(rubric));
    if (status == dbOk) continue;
    if (!stored) {
      if (missing.IsEmpty()) missing = file;
      continue;
    }
    if (status == dbDuplicateKey) return Fail("duplicate keys in table " + file);
    if (status == dbKeyNotFound) return Fail("table " + file + " incomplete");
    return Fail("table " + file + " unreadable");
  }
  if (missing.IsEmpty()) return true;
  if (present == 0) return Fail("the database is not a dossier");
  return Fail("table " + missing + " missing from the database");
}

bool ESchema::IsAloneOnServer(const Chaine& folder) {
  if (!IsServerFolder(folder)) return true;
  Chaine why;
  std::unique_ptr<EDbDatabase> database = OpenDatabase(folder, false, why);
  auto* server = dynamic_cast<EPgDatabase*>(database.get());
  if (!server) return false;
  EPgLocks locks(*server);
  const bool alone = locks.SetDossierUse(EPgLocks::useExclusive);
  locks.Detach();  // released with the connection, closed next
  return alone;
}

bool ESchema::IsServerFolder(const Chaine& folder) {
  std::error_code error;
  return std::filesystem::exists(ToNativePath(folder + "/" + kConnectionFile), error);
}

std::unique_ptr<EDbDatabase> ESchema::OpenDatabase(const Chaine& folder, bool create, Chaine& why) {
  std::error_code error;
  const Chaine path = folder + "/" + kDatabaseFile;
  const Chaine connectionFile = folder + "/" + kConnectionFile;
  const bool stored = std::filesystem::exists(ToNativePath(path), error);
  if (create && !stored && !IsServerFolder(folder)) {
    const char* engine = std::getenv(kEngineVariable);
    if (engine && std::string(engine) == "postgresql") {
      // A schema of its own for the new dossier.
      EPgConnection connection;
      connection.schema = ETestDossiers::NewSchemaName();
      if (!connection.Write(connectionFile)) {
        why = "connection file not written";
        return nullptr;
      }
    }
  }
  if (IsServerFolder(folder)) {
    EPgConnection connection;
    std::string message;
    if (!connection.Read(connectionFile, message)) {
      why = message.c_str();
      return nullptr;
    }
    std::unique_ptr<EDbDatabase> database = EPgDatabase::Open(connection, create, message);
    if (!database) why = ("server out of reach: " + message).c_str();
    return database;
  }
  if (!create) {
    // An empty file would open as an empty database.
    const auto size = std::filesystem::file_size(ToNativePath(path), error);
    if (error) {
      why = "no database in the dossier";
      return nullptr;
    }
    if (size == 0) {
      why = "the database is not a dossier";
      return nullptr;
    }
  }
  std::unique_ptr<EDbDatabase> database = ESqliteDatabase::Open(path);
  if (!database) why = "database unreadable";
  return database;
}

void ESchema::Close() {
  // The connection's locks end with it; tables closed later hold none.
  if (m_serverLocks) m_serverLocks->Detach();
  m_serverLocks = nullptr;
  if (m_database) ++g_dossierChanges;
  m_database.reset();
  m_locks.reset();
  if (m_lockFd >= 0) close(m_lockFd);
  m_lockFd = -1;
  m_exclusive = false;
  m_dico = nullptr;
  m_folder.Empty();
  m_dataPaths.clear();
}

Chaine ESchema::GetTempFolder() const { return Chaine::GetTempPath(); }

Chaine ESchema::GetPath(int) const { return m_folder; }

Chaine ESchema::BuildPathFile(DRubricTable*, const Chaine&, int) { return Chaine(); }

void ESchema::InsertPath(const Chaine& folder, bool first) {
  for (const Chaine& known : m_dataPaths)
    if (known == folder) return;
  m_dataPaths.insert(first ? m_dataPaths.begin() : m_dataPaths.end(), folder);
}

void ESchema::RemovePath(const Chaine& folder) {
  m_dataPaths.erase(std::remove(m_dataPaths.begin(), m_dataPaths.end(), folder), m_dataPaths.end());
}

DRubricTable* ESchema::GetRubric(int id) const {
  DDicoBase* item = m_dico ? m_dico->GetItem(static_cast<uint32_t>(id)) : nullptr;
  return item && item->GetKind() == DDicoBase::kindTable ? static_cast<DRubricTable*>(item) : nullptr;
}

void ESchema::BeginSynchronization() { m_sync.lock(); }
void ESchema::EndSynchronization() { m_sync.unlock(); }

bool ESchema::SetExclusive(bool exclusive) {
  if (m_lockFd < 0) return false;
  if (exclusive == m_exclusive) return true;
  if (m_serverLocks) {
    if (!m_serverLocks->SetDossierUse(exclusive ? EPgLocks::useExclusive : EPgLocks::useShared)) return false;
  } else if (!ERecordLocks::LockWhole(m_lockFd, exclusive)) {
    return false;
  }
  m_exclusive = exclusive;
  return true;
}
