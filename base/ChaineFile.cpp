// Whole-file reading and writing of a Chaine.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Chaine.h"
#include "base/NativePath.h"

namespace {

std::atomic<unsigned> g_saveCount{0};

bool WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

// A path without a folder part is taken as it is; with one, the folder must exist.
bool FolderExists(const Chaine& path) {
  const Chaine folder = path.GetDirectory();
  return folder.IsEmpty() || folder.DirectoryExists();
}

// The file a path (in the system's bytes) names, through a symbolic link:
// saving replaces the file and must not replace the link by a file.
std::string Target(const std::string& native) {
  const char* path = native.c_str();
  struct stat st;
  if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(path, nullptr)) {
      std::string target(real);
      std::free(real);
      return target;
    }
  }
  return path;
}

}  // namespace

bool Chaine::WriteToHandle(int fd) const {
  if (lseek(fd, 0, SEEK_SET) < 0) return false;
  if (!WriteAll(fd, m_pchData, static_cast<size_t>(GetLength()))) return false;
  return ftruncate(fd, GetLength()) == 0;
}

bool Chaine::AppendToHandle(int fd) const {
  if (lseek(fd, 0, SEEK_END) < 0) return false;
  return WriteAll(fd, m_pchData, static_cast<size_t>(GetLength()));
}

bool Chaine::ReadFromHandle(int fd) {
  struct stat st;
  // A file larger than a string can hold is refused rather than cut.
  if (fstat(fd, &st) != 0 || st.st_size >= INT_MAX) return false;
  const int size = static_cast<int>(st.st_size);
  if (size == 0) {
    Empty();
    return true;
  }
  if (lseek(fd, 0, SEEK_SET) < 0) return false;
  char* buffer = GetBufferSetLength(size);
  int done = 0;
  while (done < size) {
    const ssize_t n = read(fd, buffer + done, static_cast<size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  if (done != size) {
    Empty();
    return false;
  }
  return true;
}

bool Chaine::SaveToFile(const char* path) const {
  if (!path || !*path) return false;
  const std::string target = Target(ToNativePath(path));
  if (!FolderExists(FromNativePath(target))) return false;

  // Readers of the file meanwhile keep seeing the whole former content: the
  // text goes to a new file of the same folder, which then takes the name.
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp;
  int fd = -1;
  // A device or a pipe is written to, never replaced.
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  for (int attempt = 0; (!exists || S_ISREG(st.st_mode)) && attempt < 100 && fd < 0; ++attempt) {
    temp = folder + "." + name + "." + std::to_string(getpid()) + "-" +
           std::to_string(g_saveCount.fetch_add(1));
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // A folder that takes no new file, or no regular file: write in place.
    fd = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteToHandle(fd);
    ok = close(fd) == 0 && ok;
    return ok;
  }
  bool ok = (!exists || fchmod(fd, st.st_mode & 07777) == 0) &&
            WriteToHandle(fd) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool Chaine::AppendToFile(const char* path) const {
  if (!path || !*path || !FolderExists(path)) return false;
  const int fd = open(ToNativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = AppendToHandle(fd);
  ok = close(fd) == 0 && ok;
  return ok;
}

bool Chaine::LoadFromFile(const char* path) {
  if (!path || !*path || !Chaine(path).FileExists()) return false;
  const int fd = open(ToNativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ReadFromHandle(fd);
  close(fd);
  return ok;
}
