#include "tests/device/ScriptedOpos.h"

int32_t OposScript::Next(const std::string& member) {
  int32_t code = 0;
  auto found = results.find(member);
  if (found != results.end() && !found->second.empty()) {
    code = found->second.front();
    // The last code queued stays for every later call.
    if (found->second.size() > 1) found->second.pop_front();
  }
  last = code;
  return code;
}

int32_t OposScript::Number(const std::string& name, int32_t otherwise) const {
  auto found = numbers.find(name);
  return found == numbers.end() ? otherwise : found->second;
}

std::vector<std::string> OposScript::Calls(const std::string& prefix) const {
  std::vector<std::string> calls;
  for (const std::string& call : log)
    if (call.compare(0, prefix.size(), prefix) == 0) calls.push_back(call);
  return calls;
}

uint32_t ScriptedConnectionPoint::Advise(IOposEventSink* sink) {
  m_script.log.push_back("Advise");
  m_sinks[++m_last] = sink;
  return m_last;
}

void ScriptedConnectionPoint::Unadvise(uint32_t cookie) {
  m_script.log.push_back("Unadvise");
  m_sinks.erase(cookie);
}

bool ScriptedConnectionPoint::Fire(int32_t dispatchId, const std::vector<int32_t>& arguments) {
  bool taken = false;
  for (auto& [cookie, sink] : m_sinks) taken = sink->Invoke(dispatchId, arguments) || taken;
  return taken;
}

ScriptedProvider::ScriptedProvider(std::set<EOposClass> installed) : m_installed(std::move(installed)) {
  SetOposControlProvider(this);
}

ScriptedProvider::~ScriptedProvider() { SetOposControlProvider(nullptr); }

namespace {

template <class Control>
std::unique_ptr<IOposControl> Make(const std::shared_ptr<OposScript>& script, ScriptedConnectionPoint*& events) {
  auto control = std::make_unique<Control>(script);
  events = &control->Events();
  return control;
}

}  // namespace

std::unique_ptr<IOposControl> ScriptedProvider::Create(EOposClass oposClass) {
  if (!IsInstalled(oposClass)) return nullptr;
  ++created;
  switch (oposClass) {
    case EOposClass::CashDrawer: return Make<ScriptedDrawer>(script, events);
    case EOposClass::CAT: return Make<ScriptedTerminal>(script, events);
    case EOposClass::LineDisplay: return Make<ScriptedDisplay>(script, events);
    case EOposClass::MSR: return Make<ScriptedReader>(script, events);
    case EOposClass::POSPrinter: return Make<ScriptedPrinter>(script, events);
    case EOposClass::Scanner: return Make<ScriptedScanner>(script, events);
  }
  return nullptr;
}
