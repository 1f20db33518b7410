#pragma once
// The payment terminal on a serial line. One authorisation is a byte
// dialogue run on the caller's thread:
//   register: ENQ            terminal: ACK
//   register: the request    terminal: ACK        register: EOT
// then, when the terminal sends its result back (RETOUR_CAISSE > 0):
//   terminal: ENQ            register: ACK
//   terminal: STX, 25 bytes, ETX, check byte      register: ACK
// and EOT to close. The request is 29 bytes: STX, the register number on 2
// digits, the amount in cents on 8, "0", "1", the kind ("0" debit, "1"
// credit, "2" cancellation), "978", ten blanks, ETX and the XOR of the bytes
// from the register number to ETX. Every wait has the time-out of its phase,
// read from the port's settings; while waiting, the caller's window events
// are dispatched so that its cancel button can set the cancel flag.
#include <cstdint>
#include <string>

#include "device/CCOMDevice.h"
#include "device/CCreditAuthorizationTerminal.h"

class CCOMCreditAuthorizationTerminal : public CCreditAuthorizationTerminal, public CCOMDevice {
 public:
  enum : unsigned char { kStx = 0x02, kEtx = 0x03, kEot = 0x04, kEnq = 0x05, kAck = 0x06 };
  enum : char { kKindDebit = '0', kKindCredit = '1', kKindCancellation = '2' };
  static constexpr int kRequestLength = 29;
  // Answer: STX, then this many bytes ending with ETX, then the check byte.
  static constexpr int kAnswerLength = 26;
  // Bytes read at most while the dialogue is drained before EOT.
  static constexpr int kMaxDrainBytes = 1024;
  static constexpr int kDefaultTimeoutMs = 2500;
  static constexpr int kDefaultCustomerTimeoutMs = 360000;

  explicit CCOMCreditAuthorizationTerminal(const Chaine& name);
  ~CCOMCreditAuthorizationTerminal() override;

  // Opens the serial device and reads the time-outs and RETOUR_CAISSE of
  // its port from `configuration`, else from the default store. A time-out
  // missing from the settings keeps its default.
  bool Open(CDevicesConfiguration* configuration) override;
  // Authorises 1.23 on register 1 and shows the result text.
  void Test() override;
  CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration* configuration, bool flag) override;
  Chaine GetDriverName() override;
  bool IsDriverInstalled() override;

  // The dialogue above, from a freshly opened port. Returns the result
  // state, but after a cancellation by the cashier, which sends a
  // cancellation request, the state is 6 while the value returned is that
  // of the failure (11: the payment may have been taken). A call made while
  // this terminal runs one (a click let through during its waits) sends
  // nothing, leaves the state alone and returns 12.
  int32_t AuthorizeSales(double amount, uint16_t registerNumber, QWidget* owner, bool* cancel) override;

  // True when the last result was read from the terminal's answer; false
  // when it could not be, in particular for the 0 of a terminal that sends
  // no result (RETOUR_CAISSE 0): the register then has the cashier confirm
  // the payment.
  bool IsResultFromTerminal() const override { return m_resultFromTerminal; }

  // The request frame of `amount` (rounded to the cent) for the register;
  // false, with nothing made, when the amount in cents needs more than 8
  // digits or is not a number.
  static bool BuildRequest(double amount, uint16_t registerNumber, char kind, std::string& frame);

  // Waits up to `timeoutMs` for a byte, dispatching the window events,
  // until `cancel` (may be null) is set. `expected` receives the byte read
  // (0 when none); true when one was read and equals what `expected` held,
  // or anything when it held 0.
  bool WaitForByte(unsigned char& expected, int timeoutMs, QWidget* owner, bool* cancel);
  // Reads until the terminal closes (EOT) or is silent, then closes the
  // dialogue with EOT unless the terminal did.
  void EndDialogue();
  // Sends the cancellation request (kind "2") of the amount; returns 6.
  int32_t SendCancellation(double amount, uint16_t registerNumber);

  struct STimeouts {
    int32_t ack = kDefaultTimeoutMs;        // TIMEOUT_PH1_ACK
    int32_t ackBuffer = kDefaultTimeoutMs;  // TIMEOUT_PH1_ACK_BUFFER
    int32_t stx = kDefaultTimeoutMs;        // TIMEOUT_PH2_STX
    int32_t data = kDefaultTimeoutMs;       // TIMEOUT_PH2_DATA
    int32_t lrc = kDefaultTimeoutMs;        // TIMEOUT_PH2_LRC
    int32_t drain = kDefaultTimeoutMs;      // TIMEOUT_PH2_VID_BUFFER
    int32_t customer = kDefaultCustomerTimeoutMs;  // TIMEOUT_PH2_ATTENTE_UTIL
  };
  const STimeouts& GetTimeouts() const { return m_timeouts; }
  bool IsRegisterReturn() const { return m_registerReturn; }

 private:
  int32_t Run(double amount, uint16_t registerNumber, QWidget* owner, bool* cancel);
  int32_t Fail(int32_t state, double amount, uint16_t registerNumber, bool* cancel);
  int32_t CancelBeforeRequest(double amount, uint16_t registerNumber);
  bool SendByte(unsigned char byte);
  void ReadSettings(CDevicesConfiguration& store);

  bool m_cancellationMode = false;
  STimeouts m_timeouts;
  bool m_registerReturn = true;
  bool m_resultFromTerminal = false;
  bool m_running = false;      // an authorisation is in progress
  bool m_dispatching = false;  // WaitForByte is letting events through
};
