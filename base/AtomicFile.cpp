#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

std::atomic<unsigned> g_tempCount{0};

// A new file beside `folder` + `name`, open for writing; -1 and `error`
// when none could be made.
int MakeTempFile(const std::string& folder, const std::string& name, mode_t mode, std::string& temp, int& error) {
  int fd = -1;
  error = 0;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(g_tempCount.fetch_add(1));
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    error = fd < 0 ? errno : 0;
    if (fd < 0 && error != EEXIST) break;
  }
  return fd;
}

void SyncFolder(const std::string& folder) {
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

}  // namespace

int CreateFileContent(const std::string& path, const char* data, size_t size, mode_t mode) {
  if (path.empty()) return ENOENT;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) return EEXIST;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp;
  int error = 0;
  const int fd = MakeTempFile(folder, name, mode, temp, error);
  if (fd < 0) return error;
  // The mode asked, whatever the process's mask.
  if (fchmod(fd, mode) != 0) error = errno;
  if (!error) error = WriteAllBytes(fd, data, size);
  if (!error && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  // A link never replaces a name that is taken.
  if (!error && link(temp.c_str(), path.c_str()) != 0) error = errno;
  unlink(temp.c_str());
  if (error) return error;
  SyncFolder(folder);
  return 0;
}

int WriteAllBytes(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return 0;
}

std::string ResolveFileLink(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      std::string target(real);
      std::free(real);
      return target;
    }
  }
  return path;
}

int ReplaceFileContent(const std::string& path, const char* data, size_t size, bool* tempMade) {
  if (tempMade) *tempMade = false;
  if (path.empty()) return ENOENT;
  const std::string target = ResolveFileLink(path);
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return ENODEV;
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp;
  int error = 0;
  const int fd = MakeTempFile(folder, name, 0666, temp, error);
  if (fd < 0) return error;
  if (tempMade) *tempMade = true;
  if (exists && fchmod(fd, st.st_mode & 07777) != 0) error = errno;
  if (!error) error = WriteAllBytes(fd, data, size);
  if (!error && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  if (!error && rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    unlink(temp.c_str());
    return error;
  }
  // The new name itself reaches the disk with its folder.
  SyncFolder(folder);
  return 0;
}
