#pragma once
// The device configuration store: the configured devices, their variables
// and the settings of the serial ports. The drivers read their settings
// through it when a device is opened.
#include <cstdint>

#include "base/Chaine.h"

class CDevicesConfiguration {
 public:
  virtual ~CDevicesConfiguration() = default;

  // The text of a variable of `element` (a device or a port) in `group`;
  // empty when the store is not open or the variable does not exist.
  virtual Chaine GetVariable(const Chaine& group, const Chaine& element, const Chaine& variable) const = 0;
  // Whether that variable exists.
  virtual bool ExistVariable(const Chaine& group, const Chaine& element, const Chaine& variable) const = 0;
  // A variable of the configured device of that type and configured name
  // ("Driver": the file name of a serial device's driver); empty when the
  // store does not know it.
  virtual Chaine GetDeviceVariable(int64_t type, const Chaine& name, const Chaine& variable) const {
    (void)type;
    (void)name;
    (void)variable;
    return Chaine();
  }

  // The display names of a device type's class and of its driver kind;
  // empty for a type without a known class or kind. With several class bits
  // the first of 0x20, 0x8000, 0x40, 0x40000, 0x800000, 0x4000000 names it;
  // the OPOS kind is tested before the serial one.
  static Chaine GetDeviceClassName(int64_t type);
  static Chaine GetDeviceTypeName(int64_t type);
};
