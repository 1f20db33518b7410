// Whole-file reading and writing of a Chaine.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/AtomicFile.h"
#include "base/Chaine.h"
#include "base/NativePath.h"

namespace {

bool WriteAll(int fd, const char* bytes, size_t length) { return WriteAllBytes(fd, bytes, length) == 0; }

// A path without a folder part is taken as it is; with one, the folder must exist.
bool FolderExists(const Chaine& path) {
  const Chaine folder = path.GetDirectory();
  return folder.IsEmpty() || folder.DirectoryExists();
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
  const std::string target = ResolveFileLink(ToNativePath(path));
  if (!FolderExists(FromNativePath(target))) return false;
  // Readers of the file meanwhile keep seeing the whole former content.
  bool tempMade = false;
  const int error = ReplaceFileContent(target, m_pchData, static_cast<size_t>(GetLength()), &tempMade);
  if (error == 0) return true;
  if (tempMade) return false;
  // A folder that takes no new file, or no regular file (a device, a
  // pipe): written in place.
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteToHandle(fd);
  ok = close(fd) == 0 && ok;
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
