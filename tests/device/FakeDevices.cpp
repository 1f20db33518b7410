#include "tests/device/FakeDevices.h"

FakeCounters g_fakes;

bool FakeDisplay::DisplayBytes(const PTableau<unsigned char>& bytes, bool remember) {
  std::string text;
  for (int i = 0; i < bytes.GetSize(); ++i) text += static_cast<char>(bytes[i]);
  shown.emplace_back(text, remember);
  return !failing;
}

bool FakePrinter::PrintStation(int32_t station, const PTableau<unsigned char>& bytes) {
  rotationDuringPrint = GetRequestedRotation();
  if (station == failingStation) return false;
  std::string text;
  for (int i = 0; i < bytes.GetSize(); ++i) text += static_cast<char>(bytes[i]);
  printed.emplace_back(station, text);
  return true;
}

namespace {

template <class T, uint32_t Kind>
CDevice* Build(const Chaine& name) {
  return new T(name, Kind);
}

constexpr uint32_t kOpos = 0x80000000u;
constexpr uint32_t kSerial = 0x40000000u;

}  // namespace

TestFactory::TestFactory() {
  AddDeviceClass(kDeviceKindOpos | kDeviceClassCashDrawer, &Build<FakeDrawer, kOpos>);
  AddDeviceClass(kDeviceKindOpos | kDeviceClassPaymentTerminal, &Build<FakeTerminal, kOpos>);
  AddDeviceClass(kDeviceKindOpos | kDeviceClassLineDisplay, &Build<FakeDisplay, kOpos>);
  AddDeviceClass(kDeviceKindOpos | kDeviceClassStripeReader, &Build<FakeReader, kOpos>);
  AddDeviceClass(kDeviceKindOpos | kDeviceClassPosPrinter, &Build<FakePrinter, kOpos>);
  AddDeviceClass(kDeviceKindOpos | kDeviceClassScanner, &Build<FakeScanner, kOpos>);
  AddDeviceClass(kDeviceKindSerial | kDeviceClassCashDrawer, &Build<FakeDrawer, kSerial>);
  AddDeviceClass(kDeviceKindSerial | kDeviceClassPaymentTerminal, &Build<FakeTerminal, kSerial>);
  AddDeviceClass(kDeviceKindSerial | kDeviceClassLineDisplay, &Build<FakeDisplay, kSerial>);
  AddDeviceClass(kDeviceKindSerial | kDeviceClassPosPrinter, &Build<FakePrinter, kSerial>);
}
