#include "device/serial/CCOMCashDrawer.h"

#include "device/DeviceKey.h"
#include "device/DeviceResources.h"

CCOMCashDrawer::CCOMCashDrawer(const Chaine& name) : CCashDrawer(name) { SetDriverKind(DeviceKindOf(kDeviceKindSerial)); }

CCOMCashDrawer::~CCOMCashDrawer() = default;

bool CCOMCashDrawer::Open(CDevicesConfiguration* configuration) { return OpenSerialDevice(configuration); }

void CCOMCashDrawer::Test() { OpenDrawer(); }

CDeviceConfigPage* CCOMCashDrawer::CreateConfigPage(CDevicesConfiguration*, bool) { return nullptr; }

Chaine CCOMCashDrawer::GetDriverName() { return CCOMDevice::GetDriverName(); }

bool CCOMCashDrawer::IsDriverInstalled() { return true; }

void CCOMCashDrawer::OpenDrawer() {
  if (SendBytes(GetCommandBytesById(8959))) return;
  Chaine text;
  text.FormatIdFrom(DeviceResourceModule(), 8994, GetDeviceName().GetString());
  SendNotification(kDeviceNotifyError, text);
}
