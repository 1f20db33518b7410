#include "framework/zephal/ZephalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/NativePath.h"
#include "framework/palvik/EMailMessage.h"

bool ReadExchangeFile(const Chaine& path, bool noLink, std::string& bytes) {
  bytes.clear();
  // Never blocks on a pipe or a device put in the file's place.
  const int fd = ::open(ToNativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (noLink ? O_NOFOLLOW : 0));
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
  return ok;
}
