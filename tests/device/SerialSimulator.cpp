#include "tests/device/SerialSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "device/CCOMDriver.h"
#include "device/CDeviceFactory.h"
#include "device/ports/CPortFactory.h"
#include "device/ports/CPortSource.h"

SerialSimulator::SerialSimulator() {
  m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) m_slave = ptsname(m_master);
}

SerialSimulator::~SerialSimulator() {
  Stop();
  if (m_master >= 0) close(m_master);
}

void SerialSimulator::Start(Responder responder) {
  Stop();
  m_responder = std::move(responder);
  m_stop = false;
  m_thread = std::thread([this] { Loop(); });
}

void SerialSimulator::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void SerialSimulator::HangUp() {
  Stop();
  if (m_master >= 0) close(m_master);
  m_master = -1;
}

void SerialSimulator::Send(const std::string& bytes) {
  if (m_master >= 0 && write(m_master, bytes.data(), bytes.size()) < 0) return;
}

void SerialSimulator::Loop() {
  while (!m_stop) {
    pollfd fd{m_master, POLLIN, 0};
    const int ready = poll(&fd, 1, 5);
    unsigned char buffer[256];
    const ssize_t n = ready > 0 && (fd.revents & POLLIN) ? read(m_master, buffer, sizeof buffer) : -1;
    if (n <= 0) {
      // No slave open (the port closed the line): poll answers at once.
      if (ready > 0) usleep(5000);
      continue;
    }
    for (ssize_t i = 0; i < n; ++i) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received += static_cast<char>(buffer[i]);
      }
      const std::string reply = m_responder ? m_responder(buffer[i]) : std::string();
      if (!reply.empty() && write(m_master, reply.data(), reply.size()) < 0) continue;
    }
  }
}

std::string SerialSimulator::Received() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received;
}

std::string SerialSimulator::WaitReceived(size_t count, int ms) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::string got = Received();
  while (got.size() < count && std::chrono::steady_clock::now() < end) {
    usleep(2000);
    got = Received();
  }
  return got;
}

SerialSimulator::Responder TerminalResponder(const TerminalScript& script) {
  return TerminalResponder(std::vector<TerminalScript>{script});
}

SerialSimulator::Responder TerminalResponder(const std::vector<TerminalScript>& scripts) {
  enum class Phase { Idle, Request, Sent, AnswerAsked, Answered };
  struct State {
    Phase phase = Phase::Idle;
    size_t length = 0;
    bool answered = false;
    size_t step = 0;
  };
  auto state = std::make_shared<State>();
  return [scripts, state](unsigned char byte) -> std::string {
    if (scripts.empty()) return {};
    const TerminalScript& script = scripts[std::min(state->step, scripts.size() - 1)];
    switch (state->phase) {
      case Phase::Idle:
        if (byte == 0x05) {
          // A payment after an answered one plays the next script.
          if (state->answered && state->step + 1 < scripts.size()) {
            ++state->step;
            state->answered = false;
          }
          state->phase = Phase::Request;
          state->length = 0;
          const TerminalScript& now = scripts[std::min(state->step, scripts.size() - 1)];
          return now.ackEnq ? std::string("\x06") : std::string();
        }
        return {};
      case Phase::Request:
        if (state->length == 0 && byte != 0x02) return {};
        if (++state->length < 29) return {};
        state->phase = Phase::Sent;
        return script.ackRequest ? std::string("\x06") : std::string();
      case Phase::Sent:
        if (byte != 0x04) return {};
        if (script.answer.empty() || state->answered) {
          state->phase = Phase::Idle;
          return {};
        }
        if (script.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(script.delayMs));
        state->phase = Phase::AnswerAsked;
        return "\x05";
      case Phase::AnswerAsked:
        if (byte != 0x06) return {};
        state->phase = Phase::Answered;
        state->answered = true;
        return script.answer;
      case Phase::Answered:
        if (byte != 0x06) return {};
        state->phase = Phase::Idle;
        return "\x04";
    }
    return {};
  };
}

void PrepareTerminal(SerialBench& bench, const std::string& slave, int customerMs) {
  constexpr int64_t kTerminal = kDeviceKindSerial | kDeviceClassPaymentTerminal;
  bench.AddLine(slave);
  bench.WriteDriver("tpe.ini", "");
  bench.SetDriver(kTerminal, slave, "tpe.ini");
  const std::string customer = std::to_string(customerMs);
  const char* timeouts[][2] = {{"TIMEOUT_PH1_ACK", "400"},      {"TIMEOUT_PH1_ACK_BUFFER", "400"},
                               {"TIMEOUT_PH2_STX", "400"},      {"TIMEOUT_PH2_DATA", "300"},
                               {"TIMEOUT_PH2_LRC", "300"},      {"TIMEOUT_PH2_VID_BUFFER", "100"},
                               {"TIMEOUT_PH2_ATTENTE_UTIL", customer.c_str()}};
  for (const auto& t : timeouts) bench.SetPortVariable(slave, t[0], t[1]);
}

CCOMCreditAuthorizationTerminal* OpenTerminal(SerialBench& bench, const std::string& slave) {
  constexpr int64_t kTerminal = kDeviceKindSerial | kDeviceClassPaymentTerminal;
  CDevice* device = CDeviceFactory::GetFactory().Get()->GetDevice(kTerminal, slave.c_str(), false, true, true,
                                                                   &bench.store, true);
  auto* terminal = dynamic_cast<CCOMCreditAuthorizationTerminal*>(device);
  if (!terminal) delete device;
  return terminal;
}

std::string AnswerFrame(const std::string& body, int check) {
  unsigned char x = 0;
  for (char c : body) x ^= static_cast<unsigned char>(c);
  return std::string("\x02") + body + static_cast<char>(check < 0 ? x : check);
}

bool MemoryPort::Open(const Chaine& portName, bool, CDevicesConfiguration*) {
  m_info.name = m_info.displayName = portName;
  m_info.canRead = true;
  ++m_refCount;
  return true;
}

bool MemoryPort::ClosePort(bool force) {
  if (force) m_refCount = 0;
  else if (m_refCount > 0) --m_refCount;
  return true;
}

bool MemoryPort::BeginWrite(const Chaine&) {
  writes.emplace_back();
  m_writing = true;
  return true;
}

bool MemoryPort::EndWrite() {
  m_writing = false;
  if (onWrite && !writes.empty()) input += onWrite(writes.back());
  return true;
}

bool MemoryPort::Describe(const Chaine& portName) {
  m_info.name = m_info.displayName = portName;
  return true;
}

bool MemoryPort::WriteBytes(const PTableau<unsigned char>& bytes) {
  if (failWrites) return false;
  if (writes.empty()) writes.emplace_back();
  writes.back() += Text(bytes);
  return true;
}

bool MemoryPort::ReadByte(char* out) {
  if (readAt >= input.size()) return false;
  if (out) *out = input[readAt];
  ++readAt;
  return true;
}

std::string Text(const PTableau<unsigned char>& bytes) {
  std::string out;
  for (int i = 0; i < bytes.GetSize(); ++i) out += static_cast<char>(bytes[i]);
  return out;
}

PTableau<unsigned char> Bytes(const std::string& text) {
  PTableau<unsigned char> bytes;
  for (char c : text) bytes.Add(static_cast<unsigned char>(c));
  return bytes;
}

namespace {

class BenchSource : public CPortSource {
 public:
  void EnumerateSerialPorts(std::vector<SPortInfo>& list) override { list.insert(list.end(), lines.begin(), lines.end()); }
  void EnumerateDeviceFiles(std::vector<SPortInfo>&) override {}
  void EnumeratePrintQueues(std::vector<SPortInfo>&) override {}
  uint64_t Options() override { return 0x202; }
  std::unique_ptr<CRawPrintJob> OpenQueue(const Chaine&) override { return nullptr; }
  std::vector<SPortInfo> lines;
};

SPortInfo SerialLine(const std::string& path) {
  SPortInfo info;
  info.name = info.displayName = path.c_str();
  info.isSerial = true;
  info.canRead = true;
  return info;
}

}  // namespace

SimulatedLines::SimulatedLines(const std::vector<std::string>& lines) {
  auto source = std::make_unique<BenchSource>();
  for (const std::string& line : lines) source->lines.push_back(SerialLine(line));
  CPortSource::SetCurrent(std::move(source));
  CPortFactory::GetFactory().Get()->Clean();
}

SimulatedLines::~SimulatedLines() {
  CPortFactory::GetFactory().Get()->Clean();
  CPortSource::SetCurrent(nullptr);
}

SerialBench::SerialBench() {
  auto source = std::make_unique<BenchSource>();
  m_lines = &source->lines;
  CPortSource::SetCurrent(std::move(source));
  CPortFactory::GetFactory().Get()->Clean();
  char base[] = "/tmp/tralon-serial-XXXXXX";
  if (mkdtemp(base)) m_folder = base;
  CCOMDriver::SetDriversFolder(m_folder.c_str());
  CPortCOM::SetDefaultConfiguration(&store);
}

SerialBench::~SerialBench() {
  CPortFactory::GetFactory().Get()->Clean();
  CPortCOM::SetDefaultConfiguration(nullptr);
  CPortSource::SetCurrent(nullptr);
  CCOMDriver::SetDriversFolder(Chaine());
  if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
}

void SerialBench::AddLine(const std::string& path) {
  m_lines->push_back(SerialLine(path));
  const char* settings[][2] = {{"BaudRate", "9600"}, {"Bits", "8"}, {"Parity", "0"}, {"StopBit", "0"}, {"HandShake", "0"}};
  for (const auto& setting : settings) SetPortVariable(path, setting[0], setting[1]);
}

void SerialBench::SetPortVariable(const std::string& port, const char* variable, const char* value) {
  store.SetVariable("Ports COM", port.c_str(), variable, EVariant(Chaine(value)));
}

void SerialBench::WriteDriver(const std::string& file, const std::string& codes) {
  std::ofstream(m_folder + "/" + file) << "[GENERAL]\nNAME=" << file << "\nTYPE=1\nVERSION=2\n[CODES]\n" << codes;
}

void SerialBench::SetDriver(int64_t type, const std::string& device, const std::string& file) {
  store.SetDeviceVariable(type, device.c_str(), "Driver", EVariant(Chaine(file.c_str())));
}
