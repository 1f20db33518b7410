#include "editor/TemplateLock.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string>

#include "base/NativePath.h"
#include "trace/Vistrel.h"

namespace {

constexpr uint16_t kTraceLock = 2;
constexpr size_t kLockFileBound = 512;

std::string HostName() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return std::string();
  return host;
}

struct LockOwner {
  bool read = false;  // the three lines were there
  long pid = 0;
  std::string host;
};

LockOwner ReadOwner(const std::string& path) {
  LockOwner owner;
  // A lock file holds three short lines: what lies past them is not read.
  char text[kLockFileBound] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(text, sizeof text);
  owner.read = ParseTemplateLockOwner(std::string(text, static_cast<size_t>(in.gcount())), owner.pid, owner.host);
  return owner;
}

// A lock whose process is gone from this host.
bool IsStale(const LockOwner& owner) {
  return owner.read && owner.host == HostName() && kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH;
}

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

}  // namespace

bool ParseTemplateLockOwner(const std::string& text, long& pid, std::string& host) {
  pid = 0;
  host.clear();
  const size_t first = text.find('\n');
  const size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
  if (second == std::string::npos || text.find('\n', second + 1) == std::string::npos) return false;
  const std::string number = text.substr(0, first);
  if (number.empty() || number.size() > 10 || number.find_first_not_of("0123456789") != std::string::npos) return false;
  pid = std::stol(number);
  host = text.substr(first + 1, second - first - 1);
  return pid > 0;
}

Chaine TemplateLockPath(const Chaine& templatePath) {
  Chaine lock(templatePath);
  lock.RemoveExtension();
  return lock + ".lck";
}

bool IsTemplateLocked(const Chaine& templatePath) {
  const std::string path = ToNativePath(TemplateLockPath(templatePath));
  return Exists(path) && !IsStale(ReadOwner(path));
}

TemplateLock::Result TemplateLock::Take(const Chaine& templatePath) {
  const Chaine lockPath = TemplateLockPath(templatePath);
  if (lockPath == m_lockPath) return Result::taken;
  const std::string path = ToNativePath(lockPath);
  std::ostringstream owner;
  owner << getpid() << '\n' << HostName() << '\n' << static_cast<long long>(std::time(nullptr)) << '\n';
  const std::string text = owner.str();
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      const bool closed = ::close(fd) == 0;
      if (!written || !closed) {
        ::unlink(path.c_str());
        return Result::failed;
      }
      Release();
      m_lockPath = lockPath;
      return Result::taken;
    }
    if (errno == EACCES || errno == EROFS || errno == EPERM) return Result::unwritable;
    if (errno != EEXIST) return Result::failed;
    const LockOwner holder = ReadOwner(path);
    if (attempt > 0 || !IsStale(holder)) return Result::held;
    // The editor that made it is gone: its lock goes, and the create is
    // tried once more (another editor may take it meanwhile).
    Vistrel("TemplateLock::Take", kTraceLock)
        .Print(Chaine(("stale lock of process " + std::to_string(holder.pid) + " taken over: " + path).c_str()));
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Result::failed;
  }
  return Result::held;
}

void TemplateLock::Release() {
  if (m_lockPath.IsEmpty()) return;
  ::unlink(ToNativePath(m_lockPath).c_str());
  m_lockPath.Empty();
}
