#include "data/CLockDossier.h"

#include "base/ELockFile.h"
#include "data/EAppServices.h"

CLockDossier::CLockDossier(uint8_t type, uint32_t stringId) {
  if (type == 0 && stringId == 0) return;
  if (const EAppServices* app = EAppServices::Get()) m_file = app->OpenTypeLockFile(type, stringId);
}

CLockDossier::~CLockDossier() = default;
