#include "device/CDevice.h"

#include "data/EAppServices.h"

CDevice::CDevice(const Chaine& name) : m_deviceName(name) {}

CDevice::~CDevice() = default;

void CDevice::SendNotification(uint32_t code, const Chaine& text, uint32_t flags) {
  // A subscriber may delete the device: nothing of it is used after the send.
  const Chaine copy = text;
  m_notifyConnection.SendEvent({code, copy, this, flags});
  if (code == kDeviceNotifyError)
    EAppServices::ShowTaskMessage(nullptr, copy + "\n", EAppServices::kTaskButtonOk, Chaine(), 0, 0);
}

void CDevice::SetDeviceClass(uint32_t deviceClass) { m_deviceType = static_cast<int64_t>(deviceClass); }

void CDevice::SetDriverKind(uint32_t driverKind) {
  const uint64_t type = (static_cast<uint64_t>(m_deviceType) & 0xFFFFFFFFULL) | (uint64_t{driverKind} << 32);
  m_deviceType = static_cast<int64_t>(type);
}
