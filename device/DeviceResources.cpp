#include "device/DeviceResources.h"

HRESMODULE DeviceResourceModule() {
  static const HRESMODULE module = FindResourceModule("device");
  return module;
}

Chaine DeviceText(unsigned id) { return Chaine(id, DeviceResourceModule()); }
