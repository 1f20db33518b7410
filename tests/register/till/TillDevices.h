#pragma once
// Devices of the till's tests, registered in the process's device factory
// under a driver kind of their own, with a settings file in a folder of
// its own and a device store in memory.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "device/CCashDrawer.h"
#include "device/CDeviceFactory.h"
#include "device/CLineDisplay.h"
#include "device/CMagneticStripeReader.h"
#include "device/CPOSPrinter.h"
#include "device/CScanner.h"
#include "register/settings/CRegisterSettings.h"
#include "register/till/TQLineDisplay.h"

// The driver kind of the test devices.
constexpr int64_t kKindEssai = 0x2000000000000000LL;
constexpr int64_t kEssaiPrinter = kKindEssai | kDeviceClassPosPrinter;
constexpr int64_t kEssaiDisplay = kKindEssai | kDeviceClassLineDisplay;
constexpr int64_t kEssaiDrawer = kKindEssai | kDeviceClassCashDrawer;
constexpr int64_t kEssaiScanner = kKindEssai | kDeviceClassScanner;
constexpr int64_t kEssaiReader = kKindEssai | kDeviceClassStripeReader;

struct TillDeviceCounters {
  int built = 0;
  int opened = 0;
  std::set<std::string> failing;  // names whose opening fails
  int drawersOpened = 0;           // OpenDrawer calls
};
extern TillDeviceCounters g_till;

// Registers the test classes in the process's factory (once) and empties it.
void RegisterTillDevices();

// "type#name".
std::string KeyText(int64_t type, const std::string& name);

template <class Role>
class TillDeviceOf : public Role {
 public:
  explicit TillDeviceOf(const Chaine& name) : Role(name) {
    this->SetDriverKind(static_cast<uint32_t>(static_cast<uint64_t>(kKindEssai) >> 32));
    ++g_till.built;
  }
  bool Open(CDevicesConfiguration*) override {
    ++g_till.opened;
    return g_till.failing.count(static_cast<const char*>(this->GetDeviceName())) == 0;
  }
  void Test() override {}
  CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration*, bool) override { return nullptr; }
  Chaine GetDriverName() override { return "Pilote d'essai"; }
  bool IsDriverInstalled() override { return true; }
};

// A reader whose data-event state is kept as a real one keeps it.
template <class Role>
class TillReaderOf : public TillDeviceOf<Role> {
 public:
  using TillDeviceOf<Role>::TillDeviceOf;
  bool EnableDataEvents(bool enable, bool) override {
    const bool before = events;
    events = enable;
    ++calls;
    return before;
  }
  void ClearInput() override {}
  bool events = true;
  int calls = 0;
};

class TillScanner : public TillReaderOf<CScanner> {
 public:
  using TillReaderOf::TillReaderOf;
};

class TillReader : public TillReaderOf<CMagneticStripeReader> {
 public:
  using TillReaderOf::TillReaderOf;
  Chaine GetTrackData() override { return Chaine(); }
};

class TillDrawer : public TillDeviceOf<CCashDrawer> {
 public:
  using TillDeviceOf::TillDeviceOf;
  void OpenDrawer() override { ++g_till.drawersOpened; }
};

class TillPrinter : public TillDeviceOf<CPOSPrinter> {
 public:
  using TillDeviceOf::TillDeviceOf;
  bool IsCommandSupported(const Chaine&, int32_t) override { return false; }
  PTableau<unsigned char> TranslateSpan(const Chaine&, const Chaine&, int32_t) override { return {}; }
  PTableau<unsigned char> TranslateCommand(const Chaine&, int32_t) override { return {}; }
  bool InsertSlip() override { return true; }
  bool RemoveSlip() override { return true; }
  bool HasSlipStation() override { return false; }
  bool HasReceiptStation() override { return true; }
  bool HasJournalStation() override { return false; }
  bool PrintStation(int32_t, const PTableau<unsigned char>&) override { return true; }

 protected:
  PTableau<unsigned char> BuildOutput(SDeviceReportBase*, DeviceReportCallback, DeviceReportCallback,
                                      int32_t) override {
    return {};
  }
};

// A display that keeps what it was given to show.
class TillDisplay : public TillDeviceOf<CLineDisplay> {
 public:
  using TillDeviceOf::TillDeviceOf;
  bool IsCommandSupported(const Chaine&, int32_t) override { return false; }
  PTableau<unsigned char> TranslateSpan(const Chaine&, const Chaine&, int32_t) override { return {}; }
  PTableau<unsigned char> TranslateCommand(const Chaine&, int32_t) override { return {}; }
  bool DisplayBytes(const PTableau<unsigned char>&, bool) override {
    ++shown;
    return true;
  }
  int32_t RedisplayLast() override { return 0; }
  int shown = 0;
  std::vector<int> kinds;  // of the requests, in their order

 protected:
  PTableau<unsigned char> BuildOutput(SDeviceReportBase* request, DeviceReportCallback, DeviceReportCallback,
                                      int32_t) override {
    kinds.push_back(static_cast<SLineDisplayReport*>(request)->kind);
    // A text of its own for each request: none is the one shown already.
    PTableau<unsigned char> bytes;
    for (size_t n = kinds.size(); n > 0; n /= 256) bytes.Add(static_cast<unsigned char>(n % 256));
    return bytes;
  }
};

// A register settings file in a folder of its own, removed with the object.
class TillSettingsFile {
 public:
  explicit TillSettingsFile(const std::string& content);
  ~TillSettingsFile();
  // Writes the file anew and opens it again.
  void Rewrite(const std::string& content);
  std::string Read() const;
  CRegisterSettings settings;
  std::filesystem::path folder;
  std::filesystem::path path;
};
