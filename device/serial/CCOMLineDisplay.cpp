#include "device/serial/CCOMLineDisplay.h"

#include "device/config/CDeviceConfigCOM.h"
#include <atomic>

#include "data/EAppServices.h"
#include "device/DeviceKey.h"
#include "device/DeviceResources.h"

namespace {

// The number of the next display test, shared by every serial display.
std::atomic<int> g_nextTest{1};

}  // namespace

CCOMLineDisplay::CCOMLineDisplay(const Chaine& name) : CLineDisplay(name) {
  SetDriverKind(DeviceKindOf(kDeviceKindSerial));
}

CCOMLineDisplay::~CCOMLineDisplay() = default;

bool CCOMLineDisplay::Open(CDevicesConfiguration* configuration) { return OpenSerialDevice(configuration); }

CDeviceConfigPage* CCOMLineDisplay::CreateConfigPage(CDevicesConfiguration* store, bool inSheet) {
  return new CDeviceConfigLineDisplayCOM(GetDeviceType(), GetDeviceName(), inSheet, store);
}

Chaine CCOMLineDisplay::GetDriverName() { return CCOMDevice::GetDriverName(); }

bool CCOMLineDisplay::IsDriverInstalled() { return true; }

bool CCOMLineDisplay::Show(const PTableau<unsigned char>& bytes) {
  PTableau<unsigned char> frame = GetCommandBytesById(8960);
  AppendBytes(frame, GetCommandBytesById(8958));
  AppendBytes(frame, bytes);
  AppendBytes(frame, GetCommandBytesById(8961));
  return SendBytes(frame);
}

bool CCOMLineDisplay::DisplayBytes(const PTableau<unsigned char>& bytes, bool remember) {
  if (remember) m_lastBytes = bytes;
  if (Show(bytes)) return true;
  SendNotification(kDeviceNotifyError, DeviceText(8969) + "\n" + ConnectionAdvice());
  return false;
}

int32_t CCOMLineDisplay::RedisplayLast() { return DisplayBytes(m_lastBytes, false) ? 1 : 0; }

void CCOMLineDisplay::Test() {
  const int number = g_nextTest.fetch_add(1);
  Chaine text;
  text.FormatIdFrom(DeviceResourceModule(), 8970, number, number);
  // Each line to its row, as the templates' lines go.
  const PTableau<unsigned char> bytes = RowBytes(text);
  m_lastBytes = bytes;
  if (!Show(bytes))
    EAppServices::ShowTaskMessage(nullptr, DeviceText(8969), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, EAppServices::kIdOk);
}

bool CCOMLineDisplay::IsCommandSupported(const Chaine& command, int32_t) {
  return CCOMDevice::IsCommandSupported(command);
}

PTableau<unsigned char> CCOMLineDisplay::TranslateSpan(const Chaine& command, const Chaine& text, int32_t) {
  return GetSpanBytes(command, text);
}

PTableau<unsigned char> CCOMLineDisplay::TranslateCommand(const Chaine& command, int32_t) {
  return GetCommandBytes(command);
}
