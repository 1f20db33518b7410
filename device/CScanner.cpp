#include "device/CScanner.h"

#include "device/DeviceKey.h"

CScanner::CScanner(const Chaine& name) : CDevice(name) { SetDeviceClass(kDeviceClassScanner); }

CScanner::~CScanner() = default;
