#pragma once
// The texts of the peripheral library, looked up in its own string table:
// other modules use some of the same numbers for other texts.
#include "base/Chaine.h"
#include "base/EResources.h"

// The library's string module ("device").
HRESMODULE DeviceResourceModule();

// String `id` of the library; empty when it has none.
Chaine DeviceText(unsigned id);
