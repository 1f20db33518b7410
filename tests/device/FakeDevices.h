#pragma once
// Device classes of the tests: every role, counting how many devices live
// and how often they are opened, with a store of settings kept in memory.
#include <string>
#include <vector>

#include "device/CCashDrawer.h"
#include "device/CCreditAuthorizationTerminal.h"
#include "device/CDeviceFactory.h"
#include "device/CLineDisplay.h"
#include "device/CMagneticStripeReader.h"
#include "device/CPOSPrinter.h"
#include "device/CScanner.h"
#include "device/config/CDevicesConfiguration.h"

// The device store of the tests, in memory: never read from a file nor
// saved.
class MemoryDevicesConfiguration : public CDevicesConfiguration {
 public:
  MemoryDevicesConfiguration() : CDevicesConfiguration(true) {}
};

struct FakeCounters {
  int built = 0;
  int alive = 0;
  int opened = 0;
};
extern FakeCounters g_fakes;

// The group of the fakes' settings; a device whose variable "Ouverture"
// reads "non" fails to open.
inline const char* kFakeGroup = "Essais";

template <class Role>
class FakeDeviceOf : public Role {
 public:
  FakeDeviceOf(const Chaine& name, uint32_t kind) : Role(name) {
    this->SetDriverKind(kind);
    ++g_fakes.built;
    ++g_fakes.alive;
  }
  ~FakeDeviceOf() override { --g_fakes.alive; }

  bool Open(CDevicesConfiguration* configuration) override {
    ++g_fakes.opened;
    return !configuration || configuration->GetVariable(kFakeGroup, this->GetDeviceName(), "Ouverture").AsChaine() != "non";
  }
  void Test() override {}
  CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration*, bool) override { return nullptr; }
  Chaine GetDriverName() override { return "Pilote d'essai"; }
  bool IsDriverInstalled() override { return true; }
};

class FakeDrawer : public FakeDeviceOf<CCashDrawer> {
 public:
  using FakeDeviceOf::FakeDeviceOf;
  void OpenDrawer() override {}
};

class FakeTerminal : public FakeDeviceOf<CCreditAuthorizationTerminal> {
 public:
  using FakeDeviceOf::FakeDeviceOf;
  int32_t AuthorizeSales(double, uint16_t, QWidget*, bool*) override { return m_resultState = nextState; }
  int32_t nextState = kResultAccepted;
};

class FakeReader : public FakeDeviceOf<CMagneticStripeReader> {
 public:
  using FakeDeviceOf::FakeDeviceOf;
  void ClearInput() override {}
  Chaine GetTrackData() override { return Chaine(); }
  bool EnableDataEvents(bool, bool) override { return false; }
};

class FakeScanner : public FakeDeviceOf<CScanner> {
 public:
  using FakeDeviceOf::FakeDeviceOf;
  bool EnableDataEvents(bool, bool) override { return false; }
  void ClearInput() override {}
};

// What an output device was given; BuildOutput gives `output`.
template <class Role>
class FakeOutputOf : public FakeDeviceOf<Role> {
 public:
  using FakeDeviceOf<Role>::FakeDeviceOf;
  bool IsCommandSupported(const Chaine&, int32_t) override { return false; }
  PTableau<unsigned char> TranslateSpan(const Chaine&, const Chaine&, int32_t) override { return {}; }
  PTableau<unsigned char> TranslateCommand(const Chaine&, int32_t) override { return {}; }

  std::string output;           // the bytes the request renders to
  std::vector<int32_t> builtFor;  // the station of each build
  int multiLineSeen = -1;

 protected:
  PTableau<unsigned char> BuildOutput(SDeviceReportBase* request, DeviceReportCallback, DeviceReportCallback,
                                      int32_t station) override {
    builtFor.push_back(station);
    multiLineSeen = request->multiLine;
    PTableau<unsigned char> bytes;
    for (char c : output) bytes.Add(static_cast<unsigned char>(c));
    return bytes;
  }
};

class FakeDisplay : public FakeOutputOf<CLineDisplay> {
 public:
  using FakeOutputOf::FakeOutputOf;
  bool DisplayBytes(const PTableau<unsigned char>& bytes, bool remember) override;
  int32_t RedisplayLast() override { return 0; }
  std::vector<std::pair<std::string, bool>> shown;
  bool failing = false;  // DisplayBytes answers that it failed
};

class FakePrinter : public FakeOutputOf<CPOSPrinter> {
 public:
  using FakeOutputOf::FakeOutputOf;
  bool InsertSlip() override {
    ++inserts;
    return slipInserted;
  }
  bool RemoveSlip() override {
    ++removes;
    return true;
  }
  bool HasSlipStation() override { return slip; }
  bool HasReceiptStation() override { return receipt; }
  bool HasJournalStation() override { return journal; }
  bool PrintStation(int32_t station, const PTableau<unsigned char>& bytes) override;

  bool receipt = true, journal = false, slip = false, slipInserted = true;
  int failingStation = 0;  // a station whose writes fail
  int inserts = 0, removes = 0;
  int32_t rotationDuringPrint = -1;
  std::vector<std::pair<int32_t, std::string>> printed;  // the writes that succeeded
};

// A factory of the tests' own, with the classes of the fakes registered for
// the ten types of the library's drivers.
class TestFactory : public CDeviceFactory {
 public:
  TestFactory();
  using CDeviceFactory::BuildDeviceFromType;
};

constexpr int64_t kOposPrinter = kDeviceKindOpos | kDeviceClassPosPrinter;
constexpr int64_t kOposDrawer = kDeviceKindOpos | kDeviceClassCashDrawer;
constexpr int64_t kSerialPrinter = kDeviceKindSerial | kDeviceClassPosPrinter;
