#include "device/ports/CDumpPortCom.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

Chaine g_dumpFolder;
bool g_dumpFolderTried = false;
// The number of the next dump file. Kept for the process, as the folder is:
// a debug port made after the factory was emptied goes on numbering instead
// of meeting the files of the one before.
int32_t g_nextFile = 0;

// A folder of the user's own: a real folder (not a link), owned by us, that
// nobody else can enter. Made with mode 0700 when missing.
bool PrivateFolder(const std::string& path, bool create) {
  if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  return (st.st_mode & 077) == 0;
}

// The user's runtime folder, else the cache folder.
std::string UserBase() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/' && PrivateFolder(runtime, false)) return runtime;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::string base;
  if (cache && *cache == '/') {
    base = cache;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return std::string();
    base = std::string(home) + "/.cache";
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  }
  return base;
}

Chaine MakeDumpFolder() {
  const std::string base = UserBase();
  if (base.empty()) return Chaine();
  const std::string parent = base + "/fenk_dumpportcom";
  if (!PrivateFolder(parent, true)) return Chaine();
  timeval now{};
  ::gettimeofday(&now, nullptr);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  const Chaine stamp = CDumpPortCom::FolderStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                 local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 1000));
  std::string name = parent + "/" + stamp.GetString() + "_XXXXXX";
  if (!::mkdtemp(name.data())) return Chaine();
  return Chaine(name.c_str());
}

}  // namespace

Chaine CDumpPortCom::FolderStamp(int year, int month, int day, int hour, int minute, int second, int ms) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d%04d", year, month, day, hour, minute, second, ms);
  return Chaine(text);
}

Chaine CDumpPortCom::GetDumpFolder() { return g_dumpFolder; }
int32_t CDumpPortCom::GetNextFileNumber() { return g_nextFile; }

CDumpPortCom::CDumpPortCom() {
  if (!g_dumpFolderTried) {
    g_dumpFolderTried = true;
    g_dumpFolder = MakeDumpFolder();
  }
}

CDumpPortCom::~CDumpPortCom() { CloseDump(); }

bool CDumpPortCom::Flush() {
  if (m_fd < 0) return false;
  size_t done = 0;
  while (done < m_buffer.size()) {
    const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_bufferFailed = true;
      m_buffer.clear();
      return false;
    }
    done += static_cast<size_t>(n);
  }
  m_buffer.clear();
  return !m_bufferFailed;
}

void CDumpPortCom::CloseDump() {
  if (m_fd < 0) return;
  Flush();
  ::close(m_fd);
  m_fd = -1;
  m_bufferFailed = false;
}

bool CDumpPortCom::Open(const Chaine& portName, bool, CDevicesConfiguration*) { return Describe(portName); }

bool CDumpPortCom::ClosePort(bool) {
  CloseDump();
  return true;
}

bool CDumpPortCom::BeginWrite(const Chaine& documentName) {
  CloseDump();
  const int number = g_nextFile++;
  ++m_fileCount;
  if (g_dumpFolder.IsEmpty()) return false;
  char counter[16];
  std::snprintf(counter, sizeof counter, "%08d", number);
  // The document name is the caller's port or device name: it stays one
  // file name within the folder.
  std::string name = counter;
  if (!documentName.IsEmpty()) {
    name += "_";
    for (const char* c = documentName.GetString(); *c; ++c) name += *c == '/' ? '_' : *c;
  }
  name += ".log";
  const std::string path = std::string(g_dumpFolder.GetString()) + "/" + name;
  m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  return m_fd >= 0;
}

bool CDumpPortCom::EndWrite() {
  const bool ok = m_fd < 0 || Flush();
  CloseDump();
  return ok;
}

bool CDumpPortCom::Describe(const Chaine&) {
  m_info = SPortInfo();
  m_info.name = "Debug";
  m_info.displayName = "Debug";
  return BeginWrite(Chaine());
}

bool CDumpPortCom::WriteBytes(const PTableau<unsigned char>& bytes) {
  if (m_fd < 0 && !BeginWrite(Chaine())) return false;
  for (int i = 0; i < bytes.GetSize(); ++i) {
    m_buffer += static_cast<char>(bytes[i]);
    if (m_buffer.size() >= 4096 && !Flush()) return false;
  }
  return !m_bufferFailed;
}

bool CDumpPortCom::SendAndReadStatus(const SCOMCommand&, bool& status) {
  status = true;
  return true;
}

bool CDumpPortCom::IsReady() { return false; }

bool CDumpPortCom::ReadByte(char* out) {
  if (out) *out = 0;
  return false;
}

void CDumpPortCom::Purge() { Flush(); }
