#include "device/serial/CCOMCreditAuthorizationTerminal.h"

#include "device/config/CDeviceConfigCOM.h"
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "base/EDecimal.h"
#include "data/EAppServices.h"
#include "device/DeviceKey.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/ports/CPortFactory.h"

namespace {

// The pause between two reads of a silent line.
constexpr auto kPollPause = std::chrono::milliseconds(2);
constexpr int64_t kMaxCents = 99999999;

}  // namespace

CCOMCreditAuthorizationTerminal::CCOMCreditAuthorizationTerminal(const Chaine& name)
    : CCreditAuthorizationTerminal(name) {
  SetDriverKind(DeviceKindOf(kDeviceKindSerial));
}

CCOMCreditAuthorizationTerminal::~CCOMCreditAuthorizationTerminal() = default;

void CCOMCreditAuthorizationTerminal::ReadSettings(CDevicesConfiguration& store) {
  if (!store.IsOpen()) return;
  // The settings are those of the port as the port object names it, as for
  // its line settings.
  CPortCOM* port = CPortFactory::GetFactory().Get()->GetPort(GetPortName());
  const Chaine name = port && !port->GetName().IsEmpty() ? port->GetName() : GetPortName();
  const Chaine group("Ports COM");
  struct Setting {
    const char* variable;
    int32_t* value;
  } const settings[] = {
      {"TIMEOUT_PH1_ACK", &m_timeouts.ack},        {"TIMEOUT_PH1_ACK_BUFFER", &m_timeouts.ackBuffer},
      {"TIMEOUT_PH2_STX", &m_timeouts.stx},        {"TIMEOUT_PH2_DATA", &m_timeouts.data},
      {"TIMEOUT_PH2_LRC", &m_timeouts.lrc},        {"TIMEOUT_PH2_VID_BUFFER", &m_timeouts.drain},
      {"TIMEOUT_PH2_ATTENTE_UTIL", &m_timeouts.customer},
  };
  for (const Setting& setting : settings)
    if (store.ExistVariable(group, name, setting.variable))
      *setting.value = static_cast<int32_t>(store.GetVariable(group, name, setting.variable).AsInt64());
  if (store.ExistVariable(group, name, "RETOUR_CAISSE"))
    m_registerReturn = store.GetVariable(group, name, "RETOUR_CAISSE").AsInt64() > 0;
}

bool CCOMCreditAuthorizationTerminal::Open(CDevicesConfiguration* configuration) {
  m_cancellationMode = false;
  m_registerReturn = true;
  m_resultFromTerminal = false;
  const bool opened = OpenSerialDevice(configuration);
  m_timeouts = STimeouts();
  if (configuration && configuration->IsOpen())
    ReadSettings(*configuration);
  else
    CPortCOM::WithConfiguration(nullptr, [this](CDevicesConfiguration* store) { ReadSettings(*store); });
  m_resultState = opened ? kResultNone : kResultInitFailed;
  return opened;
}

void CCOMCreditAuthorizationTerminal::Test() {
  AuthorizeSales(1.23, 1, nullptr, nullptr);
  EAppServices::ShowTaskMessage(nullptr, GetResultMessage(), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconInformation, EAppServices::kIdOk);
}

CDeviceConfigPage* CCOMCreditAuthorizationTerminal::CreateConfigPage(CDevicesConfiguration* store, bool inSheet) {
  return new CDeviceConfigCOM(GetDeviceType(), GetDeviceName(), inSheet, store);
}

Chaine CCOMCreditAuthorizationTerminal::GetDriverName() { return CCOMDevice::GetDriverName(); }

bool CCOMCreditAuthorizationTerminal::IsDriverInstalled() { return true; }

bool CCOMCreditAuthorizationTerminal::BuildRequest(double amount, uint16_t registerNumber, char kind,
                                                   std::string& frame) {
  if (std::isnan(amount)) return false;
  // Through the exact decimal: 45.67 is 4567 cents, never 4566.
  EDecimal64 value;
  value.SetDouble(amount);
  value = value.Abs();
  value.Round(2);
  const int64_t cents = value.GetCount() / (EDecimal64::Scale / 100);
  if (cents > kMaxCents) return false;
  std::string number = std::to_string(static_cast<int16_t>(registerNumber));
  if (number.size() > 2) number = number.substr(number.size() - 2);
  number.insert(0, 2 - number.size(), '0');
  std::string digits = std::to_string(cents);
  digits.insert(0, 8 - digits.size(), '0');
  std::string out;
  out += static_cast<char>(kStx);
  out += number;
  out += digits;
  out += "01";
  out += kind;
  out += "978";
  out += std::string(10, ' ');
  out += static_cast<char>(kEtx);
  unsigned char check = 0;
  for (size_t i = 1; i < out.size(); ++i) check ^= static_cast<unsigned char>(out[i]);
  out += static_cast<char>(check);
  frame = out;
  return true;
}

bool CCOMCreditAuthorizationTerminal::WaitForByte(unsigned char& expected, int timeoutMs, QWidget*, bool* cancel) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto limit = std::chrono::milliseconds(timeoutMs);
  char byte = 0;
  bool got = false;
  for (;;) {
    if (ReadByte(byte)) {
      got = true;
      break;
    }
    const auto elapsed = Clock::now() - start;
    // The caller's window stays alive (its cancel button sets the flag);
    // events are let through by one wait at a time.
    if (!m_dispatching && QCoreApplication::instance()) {
      m_dispatching = true;
      QCoreApplication::processEvents();
      m_dispatching = false;
    }
    if (elapsed > limit || (cancel && *cancel)) break;
    std::this_thread::sleep_for(std::min<Clock::duration>(kPollPause, limit - elapsed));
  }
  const unsigned char read = got ? static_cast<unsigned char>(byte) : 0;
  const bool matched = got && (expected == 0 || expected == read);
  expected = read;
  return matched;
}

bool CCOMCreditAuthorizationTerminal::SendByte(unsigned char byte) {
  PTableau<unsigned char> bytes;
  bytes.Add(byte);
  return SendBytes(bytes);
}

void CCOMCreditAuthorizationTerminal::EndDialogue() {
  unsigned char last = 0;
  for (int count = 0; count < kMaxDrainBytes; ++count) {
    unsigned char byte = 0;
    if (!WaitForByte(byte, m_timeouts.drain, nullptr, nullptr)) break;
    last = byte;
    if (last == kEot) return;
  }
  SendByte(kEot);
}

int32_t CCOMCreditAuthorizationTerminal::SendCancellation(double amount, uint16_t registerNumber) {
  m_resultState = kResultCancelledByOperator;
  m_cancellationMode = true;
  Run(amount, registerNumber, nullptr, nullptr);
  m_resultState = kResultCancelledByOperator;
  m_cancellationMode = false;
  return kResultCancelledByOperator;
}

int32_t CCOMCreditAuthorizationTerminal::CancelBeforeRequest(double amount, uint16_t registerNumber) {
  m_resultState = kResultCancelledByOperator;
  SendCancellation(amount, registerNumber);
  EndDialogue();
  return kResultCancelledByOperator;
}

int32_t CCOMCreditAuthorizationTerminal::Fail(int32_t state, double amount, uint16_t registerNumber, bool* cancel) {
  m_resultState = state;
  if (cancel && *cancel) SendCancellation(amount, registerNumber);
  EndDialogue();
  return state;
}

int32_t CCOMCreditAuthorizationTerminal::AuthorizeSales(double amount, uint16_t registerNumber, QWidget* owner,
                                                        bool* cancel) {
  if (m_running) return kResultFailedRetry;
  m_running = true;
  const int32_t result = Run(amount, registerNumber, owner, cancel);
  m_running = false;
  return result;
}

int32_t CCOMCreditAuthorizationTerminal::Run(double amount, uint16_t registerNumber, QWidget* owner, bool* cancel) {
  m_resultFromTerminal = false;
  // Every transaction starts from a freshly opened line, without what the
  // terminal sent before: a late answer of an earlier transaction must not
  // be read as this one's.
  CPortFactory* ports = CPortFactory::GetFactory().Get();
  if (CPortCOM* port = ports->GetPort(GetDeviceName())) port->ClosePort(true);
  CPortCOM::WithConfiguration(nullptr, [this](CDevicesConfiguration* store) { OpenSerialDevice(store); });
  if (CPortCOM* port = ports->GetPort(GetDeviceName())) port->Purge();
  m_resultState = kResultFailed;
  const bool cancelling = m_cancellationMode;
  if (!cancelling && cancel && *cancel) return CancelBeforeRequest(amount, registerNumber);

  const char kind = cancelling ? kKindCancellation : amount < 0 ? kKindCredit : kKindDebit;
  std::string request;
  if (!BuildRequest(amount, registerNumber, kind, request)) {
    m_resultState = kResultFailedRetry;
    return kResultFailedRetry;
  }
  if (cancelling) SendByte(kEot);

  unsigned char byte = kAck;
  if (!(SendByte(kEnq) && WaitForByte(byte, m_timeouts.ack, owner, cancel)) && !cancelling)
    return Fail(kResultFailedRetry, amount, registerNumber, cancel);
  if (!cancelling && cancel && *cancel) return CancelBeforeRequest(amount, registerNumber);

  PTableau<unsigned char> frame;
  for (char c : request) frame.Add(static_cast<unsigned char>(c));
  byte = kAck;
  if (!(SendBytes(frame) && WaitForByte(byte, m_timeouts.ackBuffer, owner, cancel)) && !cancelling)
    return Fail(kResultErrorCheckPayment, amount, registerNumber, cancel);
  if (!SendByte(kEot)) return cancelling ? m_resultState : Fail(kResultErrorCheckPayment, amount, registerNumber, cancel);
  // A cancellation request is delivered once sent: no answer is read.
  if (cancelling) return m_resultState;

  m_resultState = kResultAccepted;
  if (!m_registerReturn) return kResultAccepted;

  // From here on the terminal may have taken the payment: any failure is 11.
  byte = kEnq;
  if (!WaitForByte(byte, m_timeouts.customer, owner, cancel) || !SendByte(kAck))
    return Fail(kResultErrorCheckPayment, amount, registerNumber, cancel);
  byte = kStx;
  if (!WaitForByte(byte, m_timeouts.stx, owner, cancel)) return Fail(kResultErrorCheckPayment, amount, registerNumber, cancel);
  unsigned char answer[kAnswerLength];
  unsigned char check = 0;
  for (unsigned char& data : answer) {
    data = 0;
    if (!WaitForByte(data, m_timeouts.data, owner, cancel)) return Fail(kResultErrorCheckPayment, amount, registerNumber, cancel);
    check ^= data;
  }
  if (answer[kAnswerLength - 1] != kEtx) return Fail(kResultErrorCheckPayment, amount, registerNumber, cancel);
  byte = 0;
  if (!WaitForByte(byte, m_timeouts.lrc, owner, cancel) || byte != check)
    return Fail(kResultErrorCheckPayment, amount, registerNumber, cancel);

  const unsigned char result = answer[2];
  m_resultState = result >= '0' && result <= '8' ? result - '0' : kResultFailed;
  m_resultFromTerminal = true;
  SendByte(kAck);
  EndDialogue();
  return m_resultState;
}
