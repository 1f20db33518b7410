#include "device/CCashDrawer.h"

#include "device/DeviceKey.h"

CCashDrawer::CCashDrawer(const Chaine& name) : CDevice(name) { SetDeviceClass(kDeviceClassCashDrawer); }

CCashDrawer::~CCashDrawer() = default;
