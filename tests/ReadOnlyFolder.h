#pragma once
// A folder in which no file can be made or replaced while the object
// lives: its write rights are taken away, and, for a process that writes
// everywhere whatever the rights (the super-user), it is made immutable.
// Active() is false when neither works here; the folder is given back as
// it was at the end.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::string path) : m_path(std::move(path)) {
    struct stat st;
    if (stat(m_path.c_str(), &st) != 0) return;
    m_mode = st.st_mode & 07777;
    chmod(m_path.c_str(), m_mode & ~0222);
    if (access(m_path.c_str(), W_OK) != 0) {
      m_active = true;
      return;
    }
    const int fd = open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      const int immutable = flags | FS_IMMUTABLE_FL;
      m_immutable = ioctl(fd, FS_IOC_SETFLAGS, &immutable) == 0;
      m_active = m_immutable;
    }
    if (fd >= 0) close(fd);
  }
  ~ReadOnlyFolder() {
    if (m_immutable) {
      const int fd = open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      int flags = 0;
      if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) close(fd);
    }
    if (m_mode) chmod(m_path.c_str(), m_mode);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool Active() const { return m_active; }

 private:
  std::string m_path;
  mode_t m_mode = 0;
  bool m_active = false;
  bool m_immutable = false;
};
