#include "framework/zephal/ZephalFolderTransport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "base/NativePath.h"
#include "base/Path.h"
#include "framework/palvik/EMailMessage.h"

namespace {

bool EstEml(const std::string& name) {
  if (name.size() < 5 || name.size() > 255 || name[0] == '.') return false;
  if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return false;
  std::string end = name.substr(name.size() - 4);
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == ".eml";
}

// The header block of a message: up to its first empty line.
void EnTetes(std::string& bytes) {
  for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
    const size_t next = at + 1;
    if (next < bytes.size() && bytes[next] == '\n') {
      bytes.resize(next + 1);
      return;
    }
    if (next + 1 < bytes.size() && bytes[next] == '\r' && bytes[next + 1] == '\n') {
      bytes.resize(next + 2);
      return;
    }
  }
}

bool EcrireTout(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ZephalFolderTransport::Open() {
  m_error.Empty();
  if (m_cancelled) return false;
  struct stat info {};
  if (m_folder.IsEmpty() || ::stat(ToNativePath(m_folder).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    m_error = "le dossier des messages n'existe pas";
    return false;
  }
  return true;
}

Chaine ZephalFolderTransport::PathOf(const Chaine& id) const {
  return EstEml(ToNativePath(id)) ? CombinePath(m_folder, id) : Chaine();
}

bool ZephalFolderTransport::List(std::vector<Chaine>& ids) {
  ids.clear();
  if (m_cancelled) return false;
  DIR* dir = ::opendir(ToNativePath(m_folder).c_str());
  if (!dir) return false;
  std::vector<std::string> names;
  const int fd = ::dirfd(dir);
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info {};
    if (!EstEml(name) || ::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
      continue;
    names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  if (names.size() > kMaxMessages) names.resize(kMaxMessages);
  for (const std::string& name : names) ids.push_back(FromNativePath(name));
  return true;
}

bool ZephalFolderTransport::Fetch(const Chaine& id, bool headerOnly, std::string& bytes) {
  bytes.clear();
  const Chaine path = PathOf(id);
  if (path.IsEmpty() || m_cancelled) return false;
  const int fd = ::open(ToNativePath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<size_t>(info.st_size) <= EMailMessage::kTailleMax;
  char chunk[65536];
  while (ok) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
    // A file that grows while it is read.
    if (bytes.size() > EMailMessage::kTailleMax) ok = false;
  }
  ::close(fd);
  if (!ok) bytes.clear();
  else if (headerOnly) EnTetes(bytes);
  return ok;
}

bool ZephalFolderTransport::Delete(const Chaine& id) {
  const Chaine path = PathOf(id);
  struct stat info {};
  if (path.IsEmpty() || ::lstat(ToNativePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::unlink(ToNativePath(path).c_str()) == 0;
}

bool ZephalFolderTransport::Send(const EMailOutgoing& message) {
  m_error.Empty();
  if (m_cancelled) return false;
  EMailSender sender(m_smtp);
  if (!sender.Send(message)) {
    m_error = sender.GetError().c_str();
    return false;
  }
  // The copy of what went out.
  std::error_code error;
  const std::string folder = ToNativePath(m_sentFolder);
  std::filesystem::create_directories(folder, error);
  char stamp[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string text = EMailSender::Compose(m_smtp.sender, message);
  for (int n = 1; n < 1000; ++n) {
    const std::string path = folder + "/" + stamp + "-" + std::to_string(n) + ".eml";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    bool written = EcrireTout(fd, text);
    written = ::close(fd) == 0 && written;
    if (written) return true;
    ::unlink(path.c_str());
    break;
  }
  m_error = "la copie du message envoyé n'a pas pu être écrite";
  return true;
}
