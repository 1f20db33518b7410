#pragma once
// Scripted OPOS controls for the adapters' tests: every call is logged with
// its arguments ("Open(Imprimante)", "DeviceEnabled=1", "ResultCode"), each
// member answers what the script queued for it (0 when nothing is queued),
// properties read what the script holds, and the test fires events.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/opos/OposControls.h"

struct OposScript {
  std::vector<std::string> log;
  // Member name to the codes it answers, in order.
  std::map<std::string, std::deque<int32_t>> results;
  // Properties read: numbers and texts.
  std::map<std::string, int32_t> numbers;
  std::map<std::string, Chaine> texts;
  bool offersEvents = true;

  // The next code of a member; what it answered last stays in ResultCode.
  int32_t Next(const std::string& member);
  int32_t Number(const std::string& name, int32_t otherwise = 0) const;
  // The calls logged that begin with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const;
  int32_t last = 0;
};

class ScriptedConnectionPoint : public IOposConnectionPoint {
 public:
  explicit ScriptedConnectionPoint(OposScript& script) : m_script(script) {}
  uint32_t Advise(IOposEventSink* sink) override;
  void Unadvise(uint32_t cookie) override;
  // Sends the event to the connected sinks: whether one took it; false
  // with none connected.
  bool Fire(int32_t dispatchId, const std::vector<int32_t>& arguments);
  size_t Connected() const { return m_sinks.size(); }

 private:
  OposScript& m_script;
  std::map<uint32_t, IOposEventSink*> m_sinks;
  uint32_t m_last = 0;
};

// The members of every class, logged.
template <class Interface>
class TScripted : public Interface {
 public:
  explicit TScripted(std::shared_ptr<OposScript> script) : m_script(std::move(script)), m_events(*m_script) {}
  ~TScripted() override { m_script->log.push_back("~control"); }

  int32_t Open(const Chaine& name) override { return Call("Open(" + std::string(name.GetString()) + ")", "Open"); }
  int32_t ClaimDevice(int32_t timeout) override {
    return Call("ClaimDevice(" + std::to_string(timeout) + ")", "ClaimDevice");
  }
  void SetDeviceEnabled(bool enabled) override { Call(std::string("DeviceEnabled=") + (enabled ? "1" : "0"), "DeviceEnabled"); }
  int32_t GetResultCode() override {
    m_script->log.push_back("ResultCode");
    return m_script->last;
  }
  int32_t GetResultCodeExtended() override {
    m_script->log.push_back("ResultCodeExtended");
    return m_script->Number("ResultCodeExtended");
  }
  int32_t ReleaseDevice() override { return Call("ReleaseDevice", "ReleaseDevice"); }
  int32_t Close() override { return Call("Close", "Close"); }
  int32_t CheckHealth(int32_t level) override { return Call("CheckHealth(" + std::to_string(level) + ")", "CheckHealth"); }
  Chaine GetCheckHealthText() override {
    m_script->log.push_back("CheckHealthText");
    return m_script->texts["CheckHealthText"];
  }
  int32_t GetServiceObjectVersion() override { return m_script->Number("ServiceObjectVersion", 1014000); }
  IOposConnectionPoint* FindConnectionPoint() override { return m_script->offersEvents ? &m_events : nullptr; }

  ScriptedConnectionPoint& Events() { return m_events; }

 protected:
  int32_t Call(const std::string& logged, const std::string& member) {
    m_script->log.push_back(logged);
    return m_script->Next(member);
  }
  bool Flag(const std::string& name) { return m_script->Number(name) != 0; }
  Chaine Text(const std::string& name) {
    m_script->log.push_back(name);
    return m_script->texts[name];
  }

  std::shared_ptr<OposScript> m_script;
  ScriptedConnectionPoint m_events;
};

class ScriptedDrawer : public TScripted<IOPOSCashDrawer> {
 public:
  using TScripted::TScripted;
  int32_t OpenDrawer() override { return Call("OpenDrawer", "OpenDrawer"); }
};

class ScriptedTerminal : public TScripted<IOPOSCAT> {
 public:
  using TScripted::TScripted;
  void SetPaymentMedia(int32_t media) override { Call("PaymentMedia=" + std::to_string(media), "PaymentMedia"); }
  bool GetCapAuthorizeRefund() override {
    m_script->log.push_back("CapAuthorizeRefund");
    return Flag("CapAuthorizeRefund");
  }
  int32_t AuthorizeRefund(int32_t sequence, int64_t amount, int64_t tax, int32_t timeout) override {
    return Call(Authorize("AuthorizeRefund", sequence, amount, tax, timeout), "AuthorizeRefund");
  }
  int32_t AuthorizeSales(int32_t sequence, int64_t amount, int64_t tax, int32_t timeout) override {
    return Call(Authorize("AuthorizeSales", sequence, amount, tax, timeout), "AuthorizeSales");
  }

 private:
  static std::string Authorize(const char* name, int32_t sequence, int64_t amount, int64_t tax, int32_t timeout) {
    return std::string(name) + "(" + std::to_string(sequence) + "," + std::to_string(amount) + "," +
           std::to_string(tax) + "," + std::to_string(timeout) + ")";
  }
};

class ScriptedDisplay : public TScripted<IOPOSLineDisplay> {
 public:
  using TScripted::TScripted;
  void SetCharacterSet(int32_t set) override { Call("CharacterSet=" + std::to_string(set), "CharacterSet"); }
  int32_t ClearText() override { return Call("ClearText", "ClearText"); }
  int32_t DisplayText(const Chaine& text, int32_t attribute) override {
    return Call("DisplayText(" + std::string(text.GetString()) + "," + std::to_string(attribute) + ")", "DisplayText");
  }
};

// The data events of the readers.
template <class Interface>
class TScriptedReader : public TScripted<Interface> {
 public:
  using TScripted<Interface>::TScripted;
  bool GetDataEventEnabled() override {
    this->m_script->log.push_back("DataEventEnabled?");
    return this->Flag("DataEventEnabled");
  }
  void SetDataEventEnabled(bool enabled) override {
    this->m_script->numbers["DataEventEnabled"] = enabled;
    this->Call(std::string("DataEventEnabled=") + (enabled ? "1" : "0"), "DataEventEnabled");
  }
  int32_t ClearInput() override { return this->Call("ClearInput", "ClearInput"); }
};

class ScriptedReader : public TScriptedReader<IOPOSMSR> {
 public:
  using TScriptedReader::TScriptedReader;
  void SetTracksToRead(int32_t tracks) override { Call("TracksToRead=" + std::to_string(tracks), "TracksToRead"); }
  Chaine GetAccountNumber() override { return Text("AccountNumber"); }
  Chaine GetTrack1Data() override { return Text("Track1Data"); }
  Chaine GetTrack2Data() override { return Text("Track2Data"); }
  Chaine GetTrack3Data() override { return Text("Track3Data"); }
  Chaine GetTrack4Data() override { return Text("Track4Data"); }
};

class ScriptedScanner : public TScriptedReader<IOPOSScanner> {
 public:
  using TScriptedReader::TScriptedReader;
  void SetDecodeData(bool decode) override { Call(std::string("DecodeData=") + (decode ? "1" : "0"), "DecodeData"); }
  void SetAutoDisable(bool value) override { Call(std::string("AutoDisable=") + (value ? "1" : "0"), "AutoDisable"); }
  Chaine GetScanDataLabel() override { return Text("ScanDataLabel"); }
};

class ScriptedPrinter : public TScripted<IOPOSPOSPrinter> {
 public:
  using TScripted::TScripted;
  void SetAsyncMode(bool async) override { Call(std::string("AsyncMode=") + (async ? "1" : "0"), "AsyncMode"); }
  void SetMapMode(int32_t mode) override { Call("MapMode=" + std::to_string(mode), "MapMode"); }
  void SetCharacterSet(int32_t set) override { Call("CharacterSet=" + std::to_string(set), "CharacterSet"); }
#define SCRIPTED_CAP(name) \
  bool Get##name() override { return Flag(#name); }
#define SCRIPTED_COLOR(name) \
  int32_t Get##name() override { return m_script->Number(#name); }
  SCRIPTED_CAP(CapRecPresent) SCRIPTED_CAP(CapJrnPresent) SCRIPTED_CAP(CapSlpPresent)
  SCRIPTED_CAP(CapRecBold) SCRIPTED_CAP(CapRecDhigh) SCRIPTED_CAP(CapRecDwide) SCRIPTED_CAP(CapRecDwideDhigh)
  SCRIPTED_CAP(CapRecItalic) SCRIPTED_CAP(CapRecUnderline) SCRIPTED_CAP(CapRecBarCode) SCRIPTED_CAP(CapRecBitmap)
  SCRIPTED_CAP(CapRecLeft90) SCRIPTED_COLOR(CapRecColor)
  SCRIPTED_CAP(CapJrnBold) SCRIPTED_CAP(CapJrnDhigh) SCRIPTED_CAP(CapJrnDwide) SCRIPTED_CAP(CapJrnDwideDhigh)
  SCRIPTED_CAP(CapJrnItalic) SCRIPTED_CAP(CapJrnUnderline) SCRIPTED_COLOR(CapJrnColor)
  SCRIPTED_CAP(CapSlpBold) SCRIPTED_CAP(CapSlpDhigh) SCRIPTED_CAP(CapSlpDwide) SCRIPTED_CAP(CapSlpDwideDhigh)
  SCRIPTED_CAP(CapSlpItalic) SCRIPTED_CAP(CapSlpUnderline) SCRIPTED_CAP(CapSlpBarCode) SCRIPTED_CAP(CapSlpBitmap)
  SCRIPTED_CAP(CapSlpLeft90) SCRIPTED_COLOR(CapSlpColor)
#undef SCRIPTED_CAP
#undef SCRIPTED_COLOR
  int32_t PrintNormal(int32_t station, const Chaine& data) override {
    return Call("PrintNormal(" + std::to_string(station) + "," + std::string(data.GetString()) + ")", "PrintNormal");
  }
  int32_t RotatePrint(int32_t station, int32_t rotation) override {
    return Call("RotatePrint(" + std::to_string(station) + "," + std::to_string(rotation) + ")", "RotatePrint");
  }
  int32_t SetBitmap(int32_t number, int32_t station, const Chaine& file, int32_t width, int32_t alignment) override {
    return Call("SetBitmap(" + std::to_string(number) + "," + std::to_string(station) + "," + file.GetString() + "," +
                    std::to_string(width) + "," + std::to_string(alignment) + ")",
                "SetBitmap");
  }
  int32_t BeginInsertion(int32_t timeout) override { return Call("BeginInsertion(" + std::to_string(timeout) + ")", "BeginInsertion"); }
  int32_t EndInsertion() override { return Call("EndInsertion", "EndInsertion"); }
  int32_t BeginRemoval(int32_t timeout) override { return Call("BeginRemoval(" + std::to_string(timeout) + ")", "BeginRemoval"); }
  int32_t EndRemoval() override { return Call("EndRemoval", "EndRemoval"); }
};

// Creates scripted controls for the classes said installed, all on one
// script; set as the control layer's provider while it lives.
class ScriptedProvider : public IOposControlProvider {
 public:
  explicit ScriptedProvider(std::set<EOposClass> installed);
  ~ScriptedProvider() override;

  bool IsInstalled(EOposClass oposClass) override { return m_installed.count(oposClass) > 0; }
  std::unique_ptr<IOposControl> Create(EOposClass oposClass) override;

  std::shared_ptr<OposScript> script = std::make_shared<OposScript>();
  // The events of the last control created; null before.
  ScriptedConnectionPoint* events = nullptr;
  int created = 0;

 private:
  std::set<EOposClass> m_installed;
};
