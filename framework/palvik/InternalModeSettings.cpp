#include "framework/palvik/InternalModeSettings.h"

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

SInternalModeSettings& ReadInternalModeSettings(SInternalModeSettings& settings) {
  const ERegKey key("Settings", EREG_ROOT_PROGRAM_MACHINE);
  settings.internalMode = ERegValue(key, "TQInterne").Get(0u) != 0;
  settings.internalAccounting = ERegValue(key, "Veduva Interne").Get(0u) != 0;
  return settings;
}
