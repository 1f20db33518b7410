#include "data/CLockDossier.h"

#include "base/ELockFile.h"
#include "data/EAppServices.h"
#include "framework/orvasse/EPgLocks.h"
#include "framework/orvasse/ESchema.h"

CLockDossier::CLockDossier(uint8_t type, uint32_t stringId) {
  if (type == 0 && stringId == 0) return;
  const EAppServices* app = EAppServices::Get();
  if (!app) return;
  if (const ESchema* schema = ESchema::GetCurrent(); schema && schema->IsOpen()) {
    std::shared_ptr<ERecordLocks> locks = schema->ShareLocks();
    if (auto* server = dynamic_cast<EPgLocks*>(locks.get())) {
      m_name = EAppServices::TypeLockName(type, stringId);
      if (!m_name.IsEmpty() && server->LockName(m_name)) m_server = std::move(locks);
      return;
    }
  }
  m_file = app->OpenTypeLockFile(type, stringId);
}

CLockDossier::~CLockDossier() {
  if (auto* server = dynamic_cast<EPgLocks*>(m_server.get())) server->UnlockName(m_name);
}

std::unique_ptr<CLockDossier> TypeLockHeld(uint8_t type) {
  auto lock = std::make_unique<CLockDossier>(type, 0);
  if (!lock->IsLocked()) return nullptr;
  return lock;
}
