#pragma once
// The two settings that switch the program into its internal modes: "TQInterne"
// (internal mode) and "Veduva Interne" (internal accounting), booleans of
// the key "Settings" under the program's machine-wide root; both false when
// missing. Read each time they are needed.
#include <cstdint>

struct SInternalModeSettings {
  uint8_t internalMode = 0;
  uint8_t internalAccounting = 0;
};

SInternalModeSettings& ReadInternalModeSettings(SInternalModeSettings& settings);
