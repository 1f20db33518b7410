#include "base/RegularFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int ReadRegularFile(const std::string& path, size_t maxSize, std::string& text) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  struct stat st;
  int error = 0;
  if (::fstat(fd, &st) != 0)
    error = errno;
  else if (S_ISDIR(st.st_mode))
    error = EISDIR;
  else if (!S_ISREG(st.st_mode))
    error = ENODEV;
  else if (static_cast<unsigned long long>(st.st_size) > maxSize)
    error = EFBIG;
  else
    text.reserve(static_cast<size_t>(st.st_size));
  char buffer[8192];
  while (error == 0) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // A file that grew while it was read.
    if (text.size() > maxSize) error = EFBIG;
  }
  ::close(fd);
  if (error != 0) text.clear();
  return error;
}
