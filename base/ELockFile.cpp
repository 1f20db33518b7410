#include "base/ELockFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/NativePath.h"

ELockFile::~ELockFile() { close(m_fd); }

std::unique_ptr<ELockFile> ELockFile::Open(const Chaine& path) {
  if (path.IsEmpty()) return nullptr;
  const int fd = open(ToNativePath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;  // l_start 0, l_len 0: the whole file
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLK, &lock);
  } while (rc == -1 && errno == EINTR);
  if (rc != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<ELockFile>(new ELockFile(path, fd));
}
