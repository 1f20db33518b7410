#include "framework/zephal/ZephalFolderTransport.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "base/StringText.h"
#include "framework/zephal/ZephalFile.h"

namespace {

// What failed (resources/strings/zephal.*.txt).
enum { kDossierAbsent = 64040, kCopieNonEcrite = 64041 };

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

}  // namespace

bool ZephalFolderTransport::Open() {
  m_error.Empty();
  if (m_cancelled) return false;
  struct stat info {};
  if (m_folder.IsEmpty() || ::stat(ToNativePath(m_folder).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    m_error = Texte(kDossierAbsent);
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
  if (path.IsEmpty() || m_cancelled || !ReadExchangeFile(path, true, bytes)) return false;
  if (headerOnly) EnTetes(bytes);
  return true;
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
    const int error = CreateFileContent(path, text.data(), text.size(), 0600);
    if (error == 0) return true;
    if (error != EEXIST) break;
  }
  m_error = Texte(kCopieNonEcrite);
  return true;
}
