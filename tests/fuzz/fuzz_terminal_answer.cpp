// The payment terminal's side of the dialogue: the input is every byte the
// terminal sends (its acknowledgements, its ENQ, the answer frame and what
// follows), read through a port in memory with waits of 0 ms. The result
// must be a state of the protocol, one read from the terminal only when a
// whole checked answer was there, and the bytes read stay bounded.
#include <cstdint>
#include <string>

#include "device/ports/CPortFactory.h"
#include "device/serial/CCOMCreditAuthorizationTerminal.h"
#include "tests/device/FakeDevices.h"
#include "tests/device/SerialSimulator.h"

namespace {

MemoryDevicesConfiguration& Store() {
  static MemoryDevicesConfiguration* store = [] {
    auto* s = new MemoryDevicesConfiguration;
    for (const char* name : {"TIMEOUT_PH1_ACK", "TIMEOUT_PH1_ACK_BUFFER", "TIMEOUT_PH2_STX", "TIMEOUT_PH2_DATA",
                             "TIMEOUT_PH2_LRC", "TIMEOUT_PH2_VID_BUFFER", "TIMEOUT_PH2_ATTENTE_UTIL"})
      s->SetVariable("Ports COM", "TPE", name, EVariant(Chaine("0")));
    CPortCOM::SetDefaultConfiguration(s);
    return s;
  }();
  return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryDevicesConfiguration& store = Store();
  auto* port = new MemoryPort;
  port->input.assign(reinterpret_cast<const char*>(data), size);
  CPortFactory::GetFactory().Get()->SetPort("TPE", port);
  CCOMCreditAuthorizationTerminal terminal("TPE");
  terminal.Open(&store);
  const int32_t result = terminal.AuthorizeSales(45.67, 3, nullptr, nullptr);
  if (result < 0 || result > 12) __builtin_trap();
  if (terminal.IsResultFromTerminal() && (result > 9 || terminal.GetResultMessage().IsEmpty())) __builtin_trap();
  // ACK, ACK, ENQ, STX, 26 bytes, the check byte, then the drain.
  if (port->readAt > 31 + CCOMCreditAuthorizationTerminal::kMaxDrainBytes) __builtin_trap();
  return 0;
}
