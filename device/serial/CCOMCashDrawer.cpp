#include "device/serial/CCOMCashDrawer.h"

#include "device/config/CDeviceConfigCOM.h"
#include "device/DeviceKey.h"
#include "device/DeviceResources.h"

CCOMCashDrawer::CCOMCashDrawer(const Chaine& name) : CCashDrawer(name) { SetDriverKind(DeviceKindOf(kDeviceKindSerial)); }

CCOMCashDrawer::~CCOMCashDrawer() = default;

bool CCOMCashDrawer::Open(CDevicesConfiguration* configuration) { return OpenSerialDevice(configuration); }

void CCOMCashDrawer::Test() { OpenDrawer(); }

CDeviceConfigPage* CCOMCashDrawer::CreateConfigPage(CDevicesConfiguration* store, bool inSheet) {
  return new CDeviceConfigCashDrawerCOM(GetDeviceType(), GetDeviceName(), inSheet, store);
}

Chaine CCOMCashDrawer::GetDriverName() { return CCOMDevice::GetDriverName(); }

bool CCOMCashDrawer::IsDriverInstalled() { return true; }

void CCOMCashDrawer::OpenDrawer() {
  if (SendBytes(GetCommandBytesById(8959))) return;
  Chaine text;
  text.FormatIdFrom(DeviceResourceModule(), 8994, GetDeviceName().GetString());
  SendNotification(kDeviceNotifyError, text + "\n" + ConnectionAdvice());
}
