#include "device/serial/SerialDeviceClasses.h"

#include "device/DeviceKey.h"
#include "device/serial/CCOMCashDrawer.h"
#include "device/serial/CCOMCreditAuthorizationTerminal.h"
#include "device/serial/CCOMLineDisplay.h"
#include "device/serial/CCOMPrinter.h"

namespace {

template <class T>
CDevice* BuildSerial(const Chaine& name) {
  return new T(name);
}

constexpr SSerialDeviceClass kClasses[] = {
    {kDeviceKindSerial | kDeviceClassPosPrinter, &BuildSerial<CCOMPrinter>},
    {kDeviceKindSerial | kDeviceClassLineDisplay, &BuildSerial<CCOMLineDisplay>},
    {kDeviceKindSerial | kDeviceClassCashDrawer, &BuildSerial<CCOMCashDrawer>},
    {kDeviceKindSerial | kDeviceClassPaymentTerminal, &BuildSerial<CCOMCreditAuthorizationTerminal>},
};

}  // namespace

std::span<const SSerialDeviceClass> SerialDeviceClasses() { return kClasses; }
