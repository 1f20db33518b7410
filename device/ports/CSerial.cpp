#include "device/ports/CSerial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

speed_t SpeedOf(long rate) {
  switch (rate) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;  // 14400, 56000 and 128000 have no POSIX rate
  }
}

}  // namespace

CSerial::~CSerial() { Close(); }

int CSerial::Fail(int error) {
  m_lastError = error;
  return error;
}

int CSerial::Open(const char* device) {
  Close();
  const int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(errno);
  if (!isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0) {
    const int error = isatty(fd) ? errno : ENOTTY;
    ::close(fd);
    return Fail(error);
  }
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) {
    const int error = errno;
    ::close(fd);
    return Fail(error);
  }
  // Raw bytes: no echo, no line editing, no translation, reads return at once.
  cfmakeraw(&tio);
  tio.c_cflag |= CREAD | CLOCAL;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &tio) != 0) {
    const int error = errno;
    ::close(fd);
    return Fail(error);
  }
  m_fd = fd;
  m_lastError = 0;
  return 0;
}

int CSerial::Setup(long baudRate, int dataBits, int parity, int stopBits) {
  if (m_fd < 0) return Fail(EBADF);
  const speed_t speed = SpeedOf(baudRate);
  if (speed == B0 || dataBits < 5 || dataBits > 8 || parity < 0 || parity > 4 || stopBits < 0 || stopBits > 2)
    return Fail(EINVAL);
  termios tio{};
  if (tcgetattr(m_fd, &tio) != 0) return Fail(errno);
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
  tio.c_cflag |= sizes[dataBits - 5];
  switch (parity) {
    case 1: tio.c_cflag |= PARENB | PARODD; break;
    case 2: tio.c_cflag |= PARENB; break;
    case 3: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 4: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  // Parity errors are checked exactly when there is a parity bit.
  if (parity != 0) tio.c_iflag |= INPCK;
  else tio.c_iflag &= ~INPCK;
  // A UART sends one and a half stop bits when two are asked with 5 data bits.
  if (stopBits != 0) tio.c_cflag |= CSTOPB;
  if (tcsetattr(m_fd, TCSANOW, &tio) != 0) return Fail(errno);
  return 0;
}

int CSerial::SetupHandshaking(int mode) {
  if (m_fd < 0) return Fail(EBADF);
  if (mode < 0 || mode > 2) return Fail(EINVAL);
  termios tio{};
  if (tcgetattr(m_fd, &tio) != 0) return Fail(errno);
  tio.c_cflag &= ~CRTSCTS;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (mode == 1) tio.c_cflag |= CRTSCTS;
  if (mode == 2) tio.c_iflag |= IXON | IXOFF;
  if (tcsetattr(m_fd, TCSANOW, &tio) != 0) return Fail(errno);
  // Without hardware flow control DTR and RTS are held off; with it the
  // driver raises and lowers RTS itself and DTR stays on.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(m_fd, mode == 1 ? TIOCMBIS : TIOCMBIC, &lines);  // not every line has modem lines
  return 0;
}

int CSerial::Write(const void* data, size_t size, size_t* written, int timeoutMs) {
  if (written) *written = 0;
  if (m_fd < 0) return Fail(EBADF);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(m_fd, bytes + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      if (written) *written = done;
      if (done == size) break;
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return Fail(errno);
    }
    // The bound holds for the whole write, however slowly the line drains.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      tcflush(m_fd, TCOFLUSH);  // what is still queued is cancelled with the write
      return Fail(ETIMEDOUT);
    }
    if (n > 0) continue;
    pollfd p{m_fd, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return Fail(errno);
  }
  return 0;
}

int CSerial::Read(void* data, size_t size, size_t* read) {
  if (read) *read = 0;
  if (m_fd < 0) return Fail(EBADF);
  const ssize_t n = ::read(m_fd, data, size);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return Fail(errno);
  }
  if (read) *read = static_cast<size_t>(n);
  return 0;
}

bool CSerial::GetDSR() const {
  if (m_fd < 0) return false;
  int lines = 0;
  if (::ioctl(m_fd, TIOCMGET, &lines) != 0) return false;
  return (lines & TIOCM_DSR) != 0;
}

int CSerial::Purge() {
  if (m_fd < 0) return Fail(EBADF);
  if (tcflush(m_fd, TCIOFLUSH) != 0) return Fail(errno);
  return 0;
}

int CSerial::PendingOutput() const {
  if (m_fd < 0) return -1;
  int pending = 0;
  return ::ioctl(m_fd, TIOCOUTQ, &pending) == 0 ? pending : -1;
}

int CSerial::Close() {
  if (m_fd < 0) return 0;
  ::ioctl(m_fd, TIOCNXCL);
  const int result = ::close(m_fd);
  m_fd = -1;
  return result == 0 ? 0 : Fail(errno);
}
