#include "device/CDevice.h"

#include "data/EAppServices.h"
#include "device/DeviceKey.h"
#include "device/DeviceResources.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

CDevice::CDevice(const Chaine& name) : m_deviceName(name) {}

CDevice::~CDevice() = default;

namespace {

thread_local CDeviceErrorScope* t_errorScope = nullptr;

// Texts of the library: a serial device on its port, an OPOS device with
// its connection, one whose connection is not declared, and what to check
// for each kind.
constexpr unsigned kSerialDevice = 9000;
constexpr unsigned kOposDevice = 9001;
constexpr unsigned kOposUndeclared = 9002;
constexpr unsigned kSerialAdvice = 9003;
constexpr unsigned kOposAdvice = 9004;
constexpr unsigned kNoServiceAdvice = 9011;

// The category of the settings of our OPOS service objects for a class;
// null for a class they do not serve.
const char* OposCategory(int64_t type) {
  return (type & kDeviceClassPosPrinter)    ? "POSPrinter"
         : (type & kDeviceClassCashDrawer)  ? "CashDrawer"
         : (type & kDeviceClassLineDisplay) ? "LineDisplay"
                                            : nullptr;
}

// The settings key of an OPOS logical device of our service objects.
Chaine OposSettingsKey(const char* category, const Chaine& name) {
  return Chaine("Software\\OPOS\\") + category + "\\" + name;
}

Chaine ConnectionOf(int64_t type, const Chaine& name) {
  if (type & kDeviceKindSerial) return name;
  const char* category = OposCategory(type);
  // A name is one key of the settings, never a path to another.
  if (!category || name.IsEmpty() || name.Find("\\") >= 0) return Chaine();
  const ERegValue connection = ERegKey(OposSettingsKey(category, name), EREG_ROOT_MACHINE)["Connexion"];
  return connection.Exist() ? connection.Get(Chaine()) : Chaine();
}

Chaine DescriptionOf(int64_t type, const Chaine& name) {
  const Chaine kind = CDevicesConfiguration::GetDeviceClassName(type);
  Chaine text;
  if (type & kDeviceKindSerial) {
    text.FormatIdFrom(DeviceResourceModule(), kSerialDevice, kind.GetString(), name.GetString());
    return text;
  }
  const Chaine connection = ConnectionOf(type, name);
  if (connection.IsEmpty())
    text.FormatIdFrom(DeviceResourceModule(), kOposUndeclared, kind.GetString(), name.GetString());
  else
    text.FormatIdFrom(DeviceResourceModule(), kOposDevice, kind.GetString(), name.GetString(), connection.GetString());
  return text;
}

Chaine AdviceOf(int64_t type, const Chaine& name) {
  if (type & kDeviceKindSerial) return DeviceText(kSerialAdvice);
  const char* category = OposCategory(type);
  if (!category) return DeviceText(kNoServiceAdvice);
  Chaine advice;
  advice.FormatIdFrom(DeviceResourceModule(), kOposAdvice, OposSettingsKey(category, name).GetString());
  return advice;
}

Chaine ErrorTextOf(int64_t type, const Chaine& name, const Chaine& text) {
  Chaine shown = DescriptionOf(type, name) + " :\n" + text;
  // The box adds its own line end.
  while (!shown.IsEmpty() && shown[shown.GetLength() - 1] == '\n') shown = shown.Left(shown.GetLength() - 1);
  return shown;
}

}  // namespace

Chaine CDevice::GetConnection() const { return ConnectionOf(m_deviceType, m_deviceName); }

Chaine CDevice::DescribeForUser() const { return DescriptionOf(m_deviceType, m_deviceName); }

Chaine CDevice::ErrorText(const Chaine& text) const { return ErrorTextOf(m_deviceType, m_deviceName, text); }

Chaine CDevice::ConnectionAdvice() const { return AdviceOf(m_deviceType, m_deviceName); }

Chaine CDevice::ConnectionAdvice(int64_t type, const Chaine& name) { return AdviceOf(type, name); }

Chaine CDevice::ErrorTextFor(int64_t type, const Chaine& name, const Chaine& text) {
  return ErrorTextOf(type, name, text);
}

Chaine CDevice::DescribeForUser(int64_t type, const Chaine& name) { return DescriptionOf(type, name); }

void CDevice::SendNotification(uint32_t code, const Chaine& text, uint32_t flags) {
  // A subscriber may delete the device: nothing of it is used after the send.
  const Chaine copy = text;
  const Chaine shown = code == kDeviceNotifyError ? ErrorText(copy) : Chaine();
  m_notifyConnection.SendEvent({code, copy, this, flags});
  if (code != kDeviceNotifyError) return;
  if (CDeviceErrorScope* scope = CDeviceErrorScope::Current()) {
    scope->Add(shown);
    return;
  }
  EAppServices::ShowTaskMessage(nullptr, shown + "\n", EAppServices::kTaskButtonOk, Chaine(), 0, 0);
}

CDeviceErrorScope::CDeviceErrorScope() : m_outer(t_errorScope) { t_errorScope = this; }

CDeviceErrorScope::~CDeviceErrorScope() { t_errorScope = m_outer; }

CDeviceErrorScope* CDeviceErrorScope::Current() { return t_errorScope; }

Chaine CDeviceErrorScope::Text() const {
  Chaine text;
  for (const Chaine& error : m_errors) {
    if (!text.IsEmpty()) text += "\n";
    text += error;
  }
  return text;
}

void CDevice::SetDeviceClass(uint32_t deviceClass) { m_deviceType = static_cast<int64_t>(deviceClass); }

void CDevice::SetDriverKind(uint32_t driverKind) {
  const uint64_t type = (static_cast<uint64_t>(m_deviceType) & 0xFFFFFFFFULL) | (uint64_t{driverKind} << 32);
  m_deviceType = static_cast<int64_t>(type);
}
