#pragma once
// The identity of a peripheral: its device type and the name under which it
// is configured. Shared by the device library, the register program and the
// device configuration store.
//
// A device type is a signed 64-bit value: its low 32 bits are the device
// class, its high 32 bits the driver kind. As a signed number every OPOS type
// is negative and every serial-driver type positive.
#include <cstdint>

#include "base/Chaine.h"

// Device classes (low half of a device type).
constexpr int64_t kDeviceClassCashDrawer = 0x20;
constexpr int64_t kDeviceClassPaymentTerminal = 0x40;
constexpr int64_t kDeviceClassLineDisplay = 0x8000;
constexpr int64_t kDeviceClassStripeReader = 0x40000;
constexpr int64_t kDeviceClassPosPrinter = 0x800000;
constexpr int64_t kDeviceClassScanner = 0x4000000;
// Driver kinds (high half of a device type).
constexpr int64_t kDeviceKindOpos = static_cast<int64_t>(0x8000000000000000ULL);
constexpr int64_t kDeviceKindSerial = 0x4000000000000000LL;

// The halves of a device type.
constexpr uint32_t DeviceClassOf(int64_t type) { return static_cast<uint32_t>(static_cast<uint64_t>(type)); }
constexpr uint32_t DeviceKindOf(int64_t type) { return static_cast<uint32_t>(static_cast<uint64_t>(type) >> 32); }

struct DeviceKey {
  int64_t deviceType = 0;
  Chaine deviceName;

  DeviceKey() = default;
  DeviceKey(int64_t type, const Chaine& name) : deviceType(type), deviceName(name) {}

  // A key names a device when its type is not 0 and its name is not empty.
  bool IsUsable() const { return deviceType != 0 && !deviceName.IsEmpty(); }

  // Both halves of the type equal and the names equal byte for byte (case
  // counts).
  bool operator==(const DeviceKey& other) const {
    return DeviceClassOf(deviceType) == DeviceClassOf(other.deviceType) &&
           DeviceKindOf(deviceType) == DeviceKindOf(other.deviceType) && deviceName == other.deviceName;
  }
  bool operator!=(const DeviceKey& other) const { return !(*this == other); }

  // Reads the string form of the register's settings: the type in signed
  // decimal, "#", then the name. The text is cut at its first "#"; the spaces
  // of the part before it are dropped and the rest read as a signed decimal
  // number (0 without digits); the part after it is the name as it is. A
  // text without "#" gives the default key (type 0, empty name).
  static DeviceKey FromString(const Chaine& text);
  // The string form: the type in signed decimal, "#", the name; the empty
  // text for a key that names no device.
  Chaine ToString() const;
};
