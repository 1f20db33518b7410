#pragma once
// Serial peers of the tests. SerialSimulator is the device at the far end
// of a pseudo-terminal: the port under test opens its slave side, a thread
// of the simulator reads the master side and answers through a responder
// (a payment terminal, a printer answering status queries). MemoryPort is a
// port object in memory that keeps each write apart.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/ports/CPortCOM.h"
#include "device/serial/CCOMCreditAuthorizationTerminal.h"
#include "tests/device/FakeDevices.h"

class SerialSimulator {
 public:
  // Gets every byte read from the line, one at a time, and returns what to
  // send back (may be empty).
  using Responder = std::function<std::string(unsigned char byte)>;

  SerialSimulator();
  ~SerialSimulator();
  SerialSimulator(const SerialSimulator&) = delete;
  SerialSimulator& operator=(const SerialSimulator&) = delete;

  // The path the port opens; empty when no pseudo-terminal could be made.
  const std::string& Slave() const { return m_slave; }
  // Starts answering; the responder runs on the simulator's thread.
  void Start(Responder responder);
  void Stop();
  // The device goes away: it stops reading and its side of the line is
  // closed (the port's writes then fail, and its path is gone).
  void HangUp();
  // Sends `bytes` to the port (flow-control characters, answers).
  void Send(const std::string& bytes);
  // Everything received so far.
  std::string Received() const;
  // Waits up to `ms` for `count` bytes received in all.
  std::string WaitReceived(size_t count, int ms) const;

 private:
  void Loop();

  int m_master = -1;
  std::string m_slave;
  Responder m_responder;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::string m_received;
};

// A payment terminal: acknowledges ENQ and the request frame when told to,
// then, after the register's EOT, sends its answer as the protocol wants
// (ENQ, the answer frame once acknowledged, EOT once acknowledged again).
// `delayMs`: how long the customer takes before the terminal answers.
struct TerminalScript {
  bool ackEnq = true;
  bool ackRequest = true;
  std::string answer;  // STX ... check byte; empty: stays silent
  int delayMs = 0;
};
SerialSimulator::Responder TerminalResponder(const TerminalScript& script);
// One script per payment, in turn: a payment after an answered one plays
// the next script; the last one plays for every payment after it.
SerialSimulator::Responder TerminalResponder(const std::vector<TerminalScript>& scripts);

// The answer frame: STX, `body` (26 bytes, normally ending with ETX), then
// `check`, by default the XOR of the body.
std::string AnswerFrame(const std::string& body, int check = -1);

// A serial line whose DSR is on, which a pseudo-terminal lacks: status
// queries read their answers.
class ReadyLinePort : public CPortCOM {
 public:
  bool IsReady() override { return GetInfo().isSerial; }
};

// A port in memory: always opens; each BeginWrite..EndWrite is one entry of
// `writes`; reads take the bytes of `input` in turn; a write while
// `failWrites` is set fails; `onWrite` may queue an answer to what is
// written.
class MemoryPort : public CPortCOM {
 public:
  bool Open(const Chaine& portName, bool, CDevicesConfiguration*) override;
  bool ClosePort(bool force) override;
  bool BeginWrite(const Chaine& documentName) override;
  bool EndWrite() override;
  bool Describe(const Chaine& portName) override;
  bool WriteBytes(const PTableau<unsigned char>& bytes) override;
  bool IsReady() override { return true; }
  bool ReadByte(char* out) override;
  void Purge() override {}

  std::vector<std::string> writes;
  std::string input;
  size_t readAt = 0;
  bool failWrites = false;
  std::function<std::string(const std::string& written)> onWrite;
};

// The machine's serial lines as the port lists see them, with `lines`
// (pseudo-terminals, which the system's list leaves out) added as serial
// lines, while the object lives; the system's own list again after it.
class SimulatedLines {
 public:
  explicit SimulatedLines(const std::vector<std::string>& lines);
  ~SimulatedLines();
  SimulatedLines(const SimulatedLines&) = delete;
  SimulatedLines& operator=(const SimulatedLines&) = delete;
};

// The workstation of the serial tests: it lists the lines added (with
// 9600 8N1 in the store, the default store while it lives) and the debug
// port; the drivers are read from a folder of its own.
class SerialBench {
 public:
  SerialBench();
  ~SerialBench();
  void AddLine(const std::string& path);
  // A driver file of that name whose [CODES] section holds `codes`.
  void WriteDriver(const std::string& file, const std::string& codes);
  void SetDriver(int64_t type, const std::string& device, const std::string& file);
  void SetPortVariable(const std::string& port, const char* variable, const char* value);

  MemoryDevicesConfiguration store;

 private:
  std::string m_folder;
  std::vector<SPortInfo>* m_lines;
};

// The serial payment terminal of the tests on the line `slave`: its line,
// an empty driver and short time-outs (the customer's `customerMs`).
void PrepareTerminal(SerialBench& bench, const std::string& slave, int customerMs);
// The terminal as the register gets it: from the factory, opened; null
// when it is no serial terminal. The caller owns it.
CCOMCreditAuthorizationTerminal* OpenTerminal(SerialBench& bench, const std::string& slave);

std::string Text(const PTableau<unsigned char>& bytes);
PTableau<unsigned char> Bytes(const std::string& text);
