#include "framework/quenti/ETextSink.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/NativePath.h"

ETextSink::~ETextSink() { Discard(); }

bool ETextSink::Open(const Chaine& target) {
  Discard();
  m_error = 0;
  m_target = target;
  m_native = ToNativePath(target);
  const size_t slash = m_native.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : m_native.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? m_native : m_native.substr(slash + 1);
  if (name.empty()) {
    Fail(EISDIR);
    return false;
  }
  std::vector<char> pattern(folder.begin(), folder.end());
  const std::string tail = "." + name + ".XXXXXX";
  pattern.insert(pattern.end(), tail.begin(), tail.end());
  pattern.push_back('\0');
  m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (m_fd < 0) {
    Fail(errno);
    return false;
  }
  m_temporary = pattern.data();
  // The file gets the rights of the one it replaces, else those of a new
  // file of this user.
  struct stat st;
  mode_t mode;
  if (::stat(m_native.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(m_fd, mode);
  m_buffer.reserve(kBuffer);
  return true;
}

void ETextSink::Write(std::string_view bytes) {
  if (m_fd < 0 || m_error) return;
  if (m_buffer.size() + bytes.size() > kBuffer) Flush();
  if (bytes.size() >= kBuffer) {
    // Too large for the buffer: straight to the file.
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left && !m_error) {
      const ssize_t n = ::write(m_fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Fail(n < 0 ? errno : EIO);
        return;
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
    return;
  }
  m_buffer.append(bytes);
}

void ETextSink::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void ETextSink::Flush() {
  const char* p = m_buffer.data();
  size_t left = m_buffer.size();
  while (left && !m_error) {
    const ssize_t n = ::write(m_fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? errno : EIO);
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  m_buffer.clear();
}

void ETextSink::Fail(int error) {
  if (!m_error) m_error = error ? error : EIO;
}

bool ETextSink::Commit() {
  if (m_fd < 0) {
    if (!m_error) Fail(EBADF);
    return false;
  }
  Flush();
  if (!m_error && ::fsync(m_fd) != 0) Fail(errno);
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) Fail(errno);
  if (!m_error && ::rename(m_temporary.c_str(), m_native.c_str()) != 0) Fail(errno);
  if (m_error) {
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
    return false;
  }
  m_temporary.clear();
  return true;
}

void ETextSink::Discard() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_temporary.empty()) {
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
  }
  m_buffer.clear();
}

Chaine ETextSink::ErrorText() const {
  if (!m_error) return Chaine();
  return FromNativePath(std::strerror(m_error));
}
