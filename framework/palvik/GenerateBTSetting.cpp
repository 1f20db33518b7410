#include "framework/palvik/GenerateBTSetting.h"

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

namespace {
constexpr const char* kValue = "GenerateBT";
}

bool ReadGenerateBT() { return ERegValue(ERegKey("Settings", EREG_ROOT_PROGRAM), kValue).Get(0u) != 0; }

bool WriteGenerateBT(bool ticked) {
  return ERegValue(ERegKey("Settings", EREG_ROOT_PROGRAM), kValue).Set(ticked ? 1u : 0u);
}
