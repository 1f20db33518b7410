#pragma once
// CSerial: a serial line over the POSIX terminal interface. The device is
// opened for reading and writing, exclusively (no other process may open it
// while we hold it) and without becoming the controlling terminal; reads
// never block; writes are bounded by a time-out. Codes of the line settings
// are those of the driver files: parity 0 none, 1 odd, 2 even, 3 mark,
// 4 space; stop bits 0 one, 1 one and a half, 2 two; flow control 0 none,
// 1 hardware (RTS/CTS), 2 software (XON/XOFF). Errors are errno values.
#include <cstddef>

class CSerial {
 public:
  CSerial() = default;
  CSerial(const CSerial&) = delete;
  CSerial& operator=(const CSerial&) = delete;
  virtual ~CSerial();

  // 0 on success, else the error (the line is then closed).
  int Open(const char* device);
  // EINVAL for a code or rate the line does not know.
  int Setup(long baudRate, int dataBits, int parity, int stopBits);
  int SetupHandshaking(int mode);
  // Writes up to `size` bytes within `timeoutMs`; `written` gets the count.
  // ETIMEDOUT when the bytes could not all leave in time.
  int Write(const void* data, size_t size, size_t* written, int timeoutMs);
  // Reads what is there, up to `size` bytes, without waiting.
  int Read(void* data, size_t size, size_t* read);
  // Whether the DSR line is on; false when it cannot be told.
  bool GetDSR() const;
  // Discards the pending input and output.
  int Purge();
  // How many written bytes are still in the line's output queue, not sent
  // yet; -1 when the line cannot tell.
  int PendingOutput() const;
  int Close();
  bool IsOpen() const { return m_fd >= 0; }
  int GetLastError() const { return m_lastError; }

 private:
  int Fail(int error);
  int m_fd = -1;
  int m_lastError = 0;
};
