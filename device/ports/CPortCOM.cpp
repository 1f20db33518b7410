#include "device/ports/CPortCOM.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "device/ports/CPortSource.h"
#include "device/config/CDevicesConfiguration.h"
#include "trace/Vistrel.h"

namespace {

CDevicesConfiguration* g_defaultConfiguration = nullptr;
std::atomic<int> g_writeTimeoutMs{0};

bool ReadSetting(CDevicesConfiguration* store, const Chaine& port, const char* variable, int64_t& value) {
  if (!store->ExistVariable("Ports COM", port, variable)) return false;
  value = std::strtoll(store->GetVariable("Ports COM", port, variable).AsChaine().GetString(), nullptr, 10);
  return true;
}

std::vector<char> BytesOf(const PTableau<unsigned char>& bytes) {
  std::vector<char> out(static_cast<size_t>(bytes.GetSize()));
  for (int i = 0; i < bytes.GetSize(); ++i) out[static_cast<size_t>(i)] = static_cast<char>(bytes[i]);
  return out;
}

}  // namespace

CPortCOM::~CPortCOM() {
  if (m_refCount > 0) Release(true);
  CloseHandles();
}

int CPortCOM::WriteTimeoutMs() {
  const int set = g_writeTimeoutMs.load();
  return set > 0 ? set : kWriteTimeoutMs;
}

void CPortCOM::SetWriteTimeoutMs(int ms) { g_writeTimeoutMs = ms; }

void CPortCOM::SetDefaultConfiguration(CDevicesConfiguration* configuration) { g_defaultConfiguration = configuration; }
CDevicesConfiguration* CPortCOM::GetDefaultConfiguration() { return g_defaultConfiguration; }

void CPortCOM::WithConfiguration(CDevicesConfiguration* given, const std::function<void(CDevicesConfiguration*)>& read) {
  if (CDevicesConfiguration* store = given ? given : g_defaultConfiguration) {
    read(store);
    return;
  }
  CDevicesConfiguration file;
  read(&file);
}

Chaine CPortCOM::LegacyComPath(const Chaine& name) {
  if (name.GetLength() != 4 || !name.StartsWithNoCase("COM")) return Chaine();
  const char digit = name[3];
  if (digit < '1' || digit > '4') return Chaine();
  return Chaine("/dev/ttyS") + Chaine(static_cast<char>(digit - 1), 1);
}

std::vector<SPortInfo> CPortCOM::GetPhysicalPorts() {
  Vistrel scope("CPortCOM::GetPhysicalPorts", 1);
  CPortSource& source = CPortSource::Current();
  std::vector<SPortInfo> list;
  source.EnumerateSerialPorts(list);
  for (SPortInfo& info : list) {
    if (info.friendlyName.IsEmpty()) info.friendlyName = info.name;
    info.isSerial = true;
    info.canRead = true;
  }
  source.EnumerateDeviceFiles(list);
  source.EnumeratePrintQueues(list);
  const uint64_t options = source.Options();
  if ((options & 0x202) != 0 || (options & 0x404) != 0) {
    SPortInfo debug;
    debug.name = "Debug";
    debug.displayName = "Debug";
    debug.description = "Port reservé au débogage";
    debug.friendlyName = "Débogage";
    list.push_back(debug);
  }
  return list;
}

bool CPortCOM::IsTerminalPath(const Chaine& path) {
  if (!path.StartsWith("/dev/") || path.Find("/../") >= 0) return false;
  struct stat st {};
  return ::stat(path.GetString(), &st) == 0 && S_ISCHR(st.st_mode);
}

SPortInfo CPortCOM::FindPort(const Chaine& portName) {
  const Chaine legacy = LegacyComPath(portName);
  const Chaine& wanted = legacy.IsEmpty() ? portName : legacy;
  for (const SPortInfo& info : GetPhysicalPorts())
    if (info.displayName.EqualsNoCase(wanted)) return info;
  SPortInfo typed;
  if (IsTerminalPath(wanted)) {
    // A line the enumeration does not list, named by its path: opening it
    // tells whether it is a terminal.
    typed.name = wanted;
    typed.displayName = wanted;
    typed.friendlyName = wanted;
    typed.isSerial = true;
    typed.canRead = true;
  }
  return typed;
}

bool CPortCOM::Describe(const Chaine& portName) {
  m_info = FindPort(portName);
  return !m_info.displayName.IsEmpty();
}

bool CPortCOM::OpenSerialPort(CDevicesConfiguration* configuration) {
  if (m_refCount > 0) {
    ++m_refCount;
    return true;
  }
  if (m_info.name.IsEmpty()) return false;
  if (m_info.isSerial) {
    if (CSerial::Open(m_info.name.GetString()) != 0) return false;
    int64_t rate = 0, bits = 0, parity = 0, stop = 0, handshake = 0;
    bool found = false;
    WithConfiguration(configuration, [&](CDevicesConfiguration* store) {
      found = ReadSetting(store, m_info.name, "BaudRate", rate) && ReadSetting(store, m_info.name, "Bits", bits) &&
              ReadSetting(store, m_info.name, "Parity", parity) && ReadSetting(store, m_info.name, "StopBit", stop) &&
              ReadSetting(store, m_info.name, "HandShake", handshake);
    });
    if (found &&
        Setup(static_cast<long>(rate), static_cast<int>(bits), static_cast<int>(parity), static_cast<int>(stop)) == 0 &&
        SetupHandshaking(static_cast<int>(handshake)) == 0) {
      m_line = {true, static_cast<long>(rate), static_cast<int>(bits), static_cast<int>(parity), static_cast<int>(stop),
                static_cast<int>(handshake)};
      ++m_refCount;
      return true;
    }
    CSerial::Close();
    return false;
  }
  if (m_info.isPrinter) {
    m_job = CPortSource::Current().OpenQueue(m_info.name);
    if (!m_job) return false;
    ++m_refCount;
    return true;
  }
  // A printer device file: existing only, and ours alone while it is open.
  const int fd = ::open(m_info.name.GetString(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  ++m_refCount;
  return true;
}

void CPortCOM::CloseHandles() {
  if (m_jobStarted && m_job) m_job->End();
  m_jobStarted = false;
  m_job.reset();
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  CSerial::Close();
}

void CPortCOM::Release(bool force) {
  if (force && m_refCount > 0) m_refCount = 1;
  if (m_refCount == 0) return;
  --m_refCount;
  if (m_refCount == 0) {
    EndWrite();
    CloseHandles();
  }
}

bool CPortCOM::Open(const Chaine& portName, bool force, CDevicesConfiguration* configuration) {
  if (m_refCount > 0) ClosePort(force);
  Describe(portName);
  return OpenSerialPort(configuration);
}

bool CPortCOM::ClosePort(bool force) {
  if (m_refCount > 0) Release(force);
  return true;
}

bool CPortCOM::BeginWrite(const Chaine& documentName) {
  EndWrite();
  m_writeError = 0;
  if (!OpenSerialPort(nullptr)) {
    m_writeError = ENODEV;
    return false;
  }
  m_documentName = documentName;
  if (m_info.isPrinter && m_job) {
    m_jobStarted = m_job->Begin(documentName);
    m_failedWrite = !m_jobStarted;
  }
  m_writing = true;
  return true;
}

bool CPortCOM::EndWrite() {
  // A write begun without a name is ended too, so that its reference goes.
  if (!m_writing) return true;
  m_writing = false;
  m_documentName.Empty();
  bool ok = true;
  // A print queue that refused the job fails its end too, even when
  // nothing was written.
  if (m_info.isPrinter) ok = m_jobStarted && m_job && m_job->End() && !m_failedWrite;
  m_jobStarted = false;
  m_failedWrite = false;
  Release(false);
  return ok;
}

bool CPortCOM::WriteSome(const char* data, size_t size, size_t* written) {
  *written = 0;
  if (m_info.isSerial) {
    if (CSerial::Write(data, size, written, WriteTimeoutMs()) == 0) return true;
    m_writeError = CSerial::GetLastError();
    return false;
  }
  if (m_info.isPrinter) {
    if (!m_job || !m_jobStarted || !m_job->Write(data, size)) {
      m_failedWrite = true;
      m_writeError = EIO;
      return false;
    }
    *written = size;
    return true;
  }
  if (m_fd < 0) {
    m_writeError = EBADF;
    return false;
  }
  const ssize_t n = ::write(m_fd, data, size);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return true;
    m_writeError = errno;
    return false;
  }
  *written = static_cast<size_t>(n);
  return true;
}

bool CPortCOM::WriteBytes(const PTableau<unsigned char>& bytes) {
  m_writeError = 0;
  if (bytes.GetSize() == 0) return true;
  if (m_refCount == 0) {
    m_writeError = EBADF;
    return false;
  }
  const std::vector<char> data = BytesOf(bytes);
  // A line that keeps taking nothing fails at the write time-out instead of
  // being retried for ever.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WriteTimeoutMs());
  size_t total = 0;
  while (total < data.size()) {
    size_t written = 0;
    const bool ok = WriteSome(data.data() + total, data.size() - total, &written);
    total += written;
    if (!ok) return false;
    if (total < data.size()) {
      if (std::chrono::steady_clock::now() >= deadline) {
        m_writeError = ETIMEDOUT;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return true;
}

bool CPortCOM::IsLineLost() const {
  // Held back past the bound, or never opened: no line went away.
  return m_writeError != 0 && m_writeError != ETIMEDOUT && m_writeError != ENODEV;
}

bool CPortCOM::Reopen() {
  if (m_refCount == 0 || m_info.name.IsEmpty()) return false;
  if (m_info.isSerial) {
    if (!m_line.known || CSerial::Open(m_info.name.GetString()) != 0) return false;
    if (Setup(m_line.rate, m_line.bits, m_line.parity, m_line.stop) == 0 && SetupHandshaking(m_line.handshake) == 0)
      return true;
    CSerial::Close();
    return false;
  }
  if (m_info.isPrinter) return false;
  if (m_fd >= 0) ::close(m_fd);
  m_fd = ::open(m_info.name.GetString(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  return m_fd >= 0;
}

int CPortCOM::WaitSent(int timeoutMs) {
  if (!m_info.isSerial) return 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const int pending = PendingOutput();
    if (pending <= 0) return 0;
    if (std::chrono::steady_clock::now() >= deadline) return pending;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool CPortCOM::SendAndReadStatus(const SCOMCommand& command, bool& status) {
  status = false;
  WriteBytes(command.bytes);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  bool result = false;
  // The whole answer is waited for at most the write time-out.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WriteTimeoutMs());
  for (int i = 1; i <= command.answerLength; ++i) {
    if (!IsReady()) continue;
    result = true;
    char byte = 0;
    bool got = false;
    while (!(got = ReadByte(&byte)) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (got && i == command.statusPosition && (static_cast<unsigned char>(byte) & command.statusMask) != 0) status = true;
  }
  return result;
}

bool CPortCOM::IsReady() {
  if (!m_info.canRead) return false;
  if (m_info.isSerial) return GetDSR();
  return true;
}

bool CPortCOM::ReadByte(char* out) {
  if (!m_info.canRead || m_refCount == 0) return false;
  char scratch = 0;
  char* target = out ? out : &scratch;
  if (m_info.isSerial) {
    size_t got = 0;
    return CSerial::Read(target, 1, &got) == 0 && got == 1;
  }
  if (m_fd >= 0) return ::read(m_fd, target, 1) == 1;
  return false;
}

void CPortCOM::Purge() {
  if (m_info.isSerial) CSerial::Purge();
}
