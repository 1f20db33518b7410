#include "framework/palvik/PrivateOutputFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "base/NativePath.h"

namespace {

// The folder of this process, removed when the process ends normally.
struct PrivateFolderState {
  std::string path;
  std::set<std::string> written;
  ~PrivateFolderState() { Remove(); }
  void Remove() {
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path, error);
    path.clear();
    written.clear();
  }
};

PrivateFolderState& PrivateState() {
  static PrivateFolderState state;
  return state;
}

std::string PrivateSystemTemp() {
  const char* tmp = getenv("TMPDIR");
  std::string folder = tmp && *tmp == '/' ? tmp : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool IsOwnPrivateFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 077) == 0;
}

std::string PrivateCanonical(const std::string& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? std::string() : canonical.string();
}

}  // namespace

namespace PrivateOutputFolder {

Chaine Path() {
  PrivateFolderState& state = PrivateState();
  if (!state.path.empty() && IsOwnPrivateFolder(state.path)) return FromNativePath(state.path);
  state.path.clear();
  state.written.clear();
  std::string pattern = PrivateSystemTemp() + "/tralon-" + std::to_string(getpid()) + "-XXXXXX";
  // mkdtemp makes the folder with mode 0700.
  if (!mkdtemp(pattern.data()) || !IsOwnPrivateFolder(pattern)) return Chaine();
  state.path = PrivateCanonical(pattern);
  if (state.path.empty()) state.path = pattern;
  return FromNativePath(state.path);
}

Chaine NewRunFolder() {
  const Chaine root = Path();
  if (root.IsEmpty()) return Chaine();
  std::string pattern = ToNativePath(root) + "/run-XXXXXX";
  if (!mkdtemp(pattern.data())) return Chaine();
  return FromNativePath(pattern);
}

bool Contains(const Chaine& path) {
  const PrivateFolderState& state = PrivateState();
  if (state.path.empty() || path.IsEmpty()) return false;
  const std::string canonical = PrivateCanonical(ToNativePath(path));
  return canonical.size() > state.path.size() + 1 && canonical.compare(0, state.path.size(), state.path) == 0 &&
         canonical[state.path.size()] == '/';
}

bool WriteNew(const Chaine& path, const std::string& bytes) {
  if (!Contains(path)) return false;
  PrivateFolderState& state = PrivateState();
  const std::string native = PrivateCanonical(ToNativePath(path));
  if (state.written.count(native)) unlink(native.c_str());
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) ok = false;
  if (!ok) {
    unlink(native.c_str());
    return false;
  }
  state.written.insert(native);
  return true;
}

void RemoveNow() { PrivateState().Remove(); }

}  // namespace PrivateOutputFolder
