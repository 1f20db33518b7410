#include "framework/quenti/QuentiFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/HexText.h"
#include "base/NativePath.h"
#include "base/Wildcard.h"

namespace fs = std::filesystem;

namespace {

// The absolute path in the system's bytes, in which the work below is done.
std::string Absolute(const Chaine& path) {
  Chaine copy(path);
  copy.MakeAbsolutePath();
  copy.RemoveTrailingSeparator();
  return ToNativePath(copy);
}

bool MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  struct stat st;
  return errno == EEXIST && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path as the "Path" key of a trash entry writes it: bytes outside the
// unreserved characters and "/" escaped as %XX.
std::string Escaped(const std::string& path) { return PercentEncoded(path, "-_.~/"); }

// The home trash: $XDG_DATA_HOME/Trash, by default ~/.local/share/Trash.
std::string HomeTrash() {
  const char* data = ::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/Trash";
  const char* home = ::getenv("HOME");
  if (!home || home[0] != '/') return std::string();
  return std::string(home) + "/.local/share/Trash";
}

// The top folder of the file system holding `path`.
std::string TopDir(const std::string& path) {
  struct stat st, up;
  if (::lstat(path.c_str(), &st) != 0) return std::string();
  fs::path current = fs::path(path).parent_path();
  while (current.has_parent_path() && current != current.parent_path()) {
    if (::stat(current.parent_path().c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
    current = current.parent_path();
  }
  return current.string();
}

// Moves `path` into `trash`: reserves a name by creating its info file,
// then renames the file into "files/". `errorOut` gets errno of the rename.
bool MoveInto(const std::string& trash, const std::string& path, const std::string& recorded, int& errorOut) {
  errorOut = 0;
  if (trash.empty()) return false;
  std::error_code error;
  fs::create_directories(fs::path(trash).parent_path(), error);
  if (!MakeFolder(trash) || !MakeFolder(trash + "/files") || !MakeFolder(trash + "/info")) return false;
  const std::string base = fs::path(path).filename().string();
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  struct tm local;
  ::localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
  const std::string content =
      "[Trash Info]\nPath=" + Escaped(recorded) + "\nDeletionDate=" + stamp + "\n";
  for (int n = 1; n < 10000; ++n) {
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const std::string info = trash + "/info/" + name + ".trashinfo";
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    const bool closed = ::close(fd) == 0;
    const std::string target = trash + "/files/" + name;
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) {  // taken by an entry without info: next name
      ::unlink(info.c_str());
      continue;
    }
    if (written && closed && ::rename(path.c_str(), target.c_str()) == 0) return true;
    errorOut = errno;
    ::unlink(info.c_str());
    return false;
  }
  return false;
}

// MoveToTrash of an absolute path in the system's bytes.
bool Trash(const std::string& absolute) {
  struct stat st;
  if (::lstat(absolute.c_str(), &st) != 0) return false;
  int error = 0;
  if (MoveInto(HomeTrash(), absolute, absolute, error)) return true;
  if (error != EXDEV) return false;
  // Another file system: its own trash at its top folder, paths relative
  // to that folder.
  const std::string top = TopDir(absolute);
  if (top.empty()) return false;
  const std::string relative = fs::path(absolute).lexically_relative(top).string();
  return MoveInto(top + "/.Trash-" + std::to_string(::getuid()), absolute, relative, error);
}

}  // namespace

bool MoveToTrash(const Chaine& path) { return !path.IsEmpty() && Trash(Absolute(path)); }

bool RecycleFiles(const Chaine& pattern, bool toRecycleBin) {
  if (pattern.IsEmpty()) return false;
  const std::string text = Absolute(pattern);
  const fs::path p(text);
  const std::string name = p.filename().string();
  const auto remove = [toRecycleBin](const std::string& path) {
    if (toRecycleBin) return Trash(path);
    std::error_code error;
    fs::remove_all(path, error);
    return !error;
  };
  if (name.find_first_of("*?") == std::string::npos) {
    struct stat st;
    return ::lstat(text.c_str(), &st) == 0 && remove(text);
  }
  // Pattern and names compared as Windows-1252 texts, whose letters the
  // comparison knows without case.
  const Chaine wildcard = FromNativePath(name);
  std::vector<std::string> matched;
  std::error_code error;
  for (fs::directory_iterator it(p.parent_path(), error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) continue;
    const Chaine file = FromNativePath(it->path().filename().string());
    if (WildcardMatch(file, wildcard, true, true, nullptr) > 0) matched.push_back(it->path().string());
  }
  if (error) return false;
  for (const std::string& file : matched)
    if (!remove(file)) return false;
  return true;
}

bool DelTree(const Chaine& folder, bool removeFolder) {
  if (folder.IsEmpty()) return false;
  const std::string path = Absolute(folder);
  std::error_code error;
  if (removeFolder) {
    fs::remove_all(path, error);
    return !error;
  }
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    fs::remove_all(it->path(), error);
    if (error) return false;
  }
  return !error;
}

bool IsPathInsideFolder(const Chaine& path, const Chaine& folder) {
  if (path.IsEmpty() || folder.IsEmpty()) return false;
  const fs::path root(Absolute(folder));
  const fs::path target(Absolute(path));
  const fs::path relative = target.lexically_relative(root);
  if (relative.empty() || relative == "." || *relative.begin() == "..") return false;
  fs::path current = root;
  for (const fs::path& element : relative) {
    current /= element;
    struct stat st;
    if (::lstat(current.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return false;
  }
  return true;
}

bool ReadOwnSecret(const Chaine& path, std::string& secret) {
  const int fd = open(ToNativePath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool own =
      fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
  char buffer[1024];
  const ssize_t length = own ? read(fd, buffer, sizeof buffer) : -1;
  close(fd);
  if (length < 0) return false;
  secret.assign(buffer, static_cast<size_t>(length));
  explicit_bzero(buffer, sizeof buffer);
  secret.erase(std::find_if(secret.begin(), secret.end(), [](char c) { return c == '\n' || c == '\r'; }),
               secret.end());
  return true;
}
