#include "device/serial/SerialDeviceClasses.h"

#include "device/DeviceKey.h"
#include "device/serial/CCOMCashDrawer.h"
#include "device/serial/CCOMCreditAuthorizationTerminal.h"
#include "device/serial/CCOMLineDisplay.h"
#include "device/serial/CCOMPrinter.h"

namespace {

template <class T>
CDevice* Build(const Chaine& name) {
  return new T(name);
}

constexpr SSerialDeviceClass kClasses[] = {
    {kDeviceKindSerial | kDeviceClassPosPrinter, &Build<CCOMPrinter>},
    {kDeviceKindSerial | kDeviceClassLineDisplay, &Build<CCOMLineDisplay>},
    {kDeviceKindSerial | kDeviceClassCashDrawer, &Build<CCOMCashDrawer>},
    {kDeviceKindSerial | kDeviceClassPaymentTerminal, &Build<CCOMCreditAuthorizationTerminal>},
};

}  // namespace

std::span<const SSerialDeviceClass> SerialDeviceClasses() { return kClasses; }
