#pragma once
// CLockDossier: holds a lock file of the dossier for the length of one
// dossier-wide operation (an import of web-shop orders, ...), so that no
// other process runs the same operation meanwhile. The file is held open
// exclusively and released when the object goes, or when the process dies.
// For a dossier on a server, the lock is the server's lock of that file's
// name (EPgLocks::LockName), seen by every station and released with the
// object or with the station's session.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"

class ELockFile;
class ERecordLocks;

class CLockDossier;
// The lock of the document type `type` a document window holds while it
// is open, on a server dossier too; null when another holder has it.
std::unique_ptr<CLockDossier> TypeLockHeld(uint8_t type);

class CLockDossier {
 public:
  // The lock file of document type `type`, or named by string `stringId`
  // with type 0; nothing is held when both are 0 or another process holds
  // the file.
  CLockDossier(uint8_t type, uint32_t stringId);
  virtual ~CLockDossier();
  CLockDossier(const CLockDossier&) = delete;
  CLockDossier& operator=(const CLockDossier&) = delete;

  // Whether the lock is held: without it the operation must not run.
  bool IsLocked() const { return m_file != nullptr || m_server != nullptr; }

 private:
  std::unique_ptr<ELockFile> m_file;
  std::shared_ptr<ERecordLocks> m_server;  // the dossier's locks on the server
  Chaine m_name;
};
