#pragma once
// CPortCOM: the one channel through which the serial devices reach their
// hardware, shared by every device configured on the same port and owned by
// the port factory. One class serves a serial line (set up from the "Ports
// COM" settings of the configuration), a print queue (one raw job per
// BeginWrite/EndWrite pair, named after the caller) and a printer device
// file. Reference-counted: Open takes one reference (releasing the caller's
// previous one first), each BeginWrite one more until its EndWrite, and the
// port closes when the count falls to 0. Used on the user-interface thread
// and by the print queue's thread, one sequence of calls at a time under
// Mutex().
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include "base/Chaine.h"
#include "base/PTableau.h"
#include "device/ports/CPortSource.h"
#include "device/ports/CSerial.h"
#include "device/ports/SCOMCommand.h"

class CDevicesConfiguration;

class CPortCOM : public CSerial {
 public:
  // Bound of one serial write, in milliseconds.
  static constexpr int kWriteTimeoutMs = 5000;
  // The bound in force: kWriteTimeoutMs, unless a test set another one
  // (0: back to kWriteTimeoutMs).
  static int WriteTimeoutMs();
  static void SetWriteTimeoutMs(int ms);

  CPortCOM() = default;
  // Closes the port whatever its count.
  ~CPortCOM() override;

  virtual bool Open(const Chaine& portName, bool force, CDevicesConfiguration* configuration);
  virtual bool ClosePort(bool force);
  virtual bool BeginWrite(const Chaine& documentName);
  virtual bool EndWrite();
  // Finds the port of that display name (no case; "COM1" to "COM4" name
  // /dev/ttyS0 to /dev/ttyS3) in the enumeration, else takes a path typed
  // by hand that names a terminal device (a serial line the enumeration
  // does not know: a pseudo-terminal, a link to a line); false otherwise.
  virtual bool Describe(const Chaine& portName);
  virtual bool WriteBytes(const PTableau<unsigned char>& bytes);
  // Sends the command and reads its answer; `status` is set when the status
  // byte has a bit of the mask. False when the port was never ready.
  virtual bool SendAndReadStatus(const SCOMCommand& command, bool& status);
  virtual bool IsReady();
  virtual bool ReadByte(char* out);
  virtual void Purge();
  // Closes and opens again the line or device file of an open port, with
  // the settings it was opened with, keeping its references: a line that
  // hung up (the device unplugged, then back behind the same path) serves
  // again. False when it does not open again (the port then fails its
  // writes until a later reopen succeeds).
  virtual bool Reopen();
  // Waits up to `timeoutMs` for the bytes written to leave the line's
  // output queue; how many are left (0 when all left, or when the port
  // cannot tell).
  virtual int WaitSent(int timeoutMs);

  // The error of the last write that failed (an errno value, ETIMEDOUT
  // when the bound passed, ENODEV when the port could not be opened for
  // it); 0 after a write that succeeded.
  int GetWriteError() const { return m_writeError; }
  // Whether the last write failed because the line or the device went
  // away (not because it held the bytes back past the bound).
  bool IsLineLost() const;
  // Held for each sequence of calls (open, write, read) on the port.
  std::recursive_mutex& Mutex() { return m_mutex; }
  // The path of a terminal device (a character device); what Describe
  // takes when the enumeration does not list a name.
  static bool IsTerminalPath(const Chaine& path);
  // The description Describe finds for a port name; empty when none.
  static SPortInfo FindPort(const Chaine& portName);

  // The serial line an older configuration's "COM1" to "COM4" (any case)
  // stands for, /dev/ttyS0 to /dev/ttyS3; empty for any other name.
  static Chaine LegacyComPath(const Chaine& name);
  // The ports of the workstation: serial lines, printer device files, print
  // queues, then "Debug" when the option bits ask for it.
  static std::vector<SPortInfo> GetPhysicalPorts();
  // The configuration read when none is given (the device configuration
  // installs the store it opens); null: none.
  static void SetDefaultConfiguration(CDevicesConfiguration* configuration);
  static CDevicesConfiguration* GetDefaultConfiguration();
  // Runs `read` over `given`, else over the default configuration, else
  // over the workstation's configuration file read for it: a device the
  // program opens without a store still finds its line's settings and its
  // driver.
  static void WithConfiguration(CDevicesConfiguration* given, const std::function<void(CDevicesConfiguration*)>& read);

  const SPortInfo& GetInfo() const { return m_info; }
  const Chaine& GetName() const { return m_info.name; }
  int32_t GetRefCount() const { return m_refCount; }

 protected:
  // Takes one reference, opening the port when it is the first.
  bool OpenSerialPort(CDevicesConfiguration* configuration);
  void Release(bool force);

  SPortInfo m_info;
  Chaine m_documentName;
  int32_t m_refCount = 0;
  bool m_writing = false;  // between BeginWrite and EndWrite

 private:
  bool WriteSome(const char* data, size_t size, size_t* written);
  void CloseHandles();

  int m_fd = -1;                         // printer device file
  std::unique_ptr<CRawPrintJob> m_job;   // print queue
  bool m_jobStarted = false;
  bool m_failedWrite = false;            // a write of the current job failed
  int m_writeError = 0;
  // The line settings the serial line was opened with, for Reopen.
  struct SLine {
    bool known = false;
    long rate = 0;
    int bits = 0, parity = 0, stop = 0, handshake = 0;
  } m_line;
  std::recursive_mutex m_mutex;
};
