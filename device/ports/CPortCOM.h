#pragma once
// CPortCOM: the one channel through which the serial devices reach their
// hardware, shared by every device configured on the same port and owned by
// the port factory. One class serves a serial line (set up from the "Ports
// COM" settings of the configuration), a print queue (one raw job per
// BeginWrite/EndWrite pair, named after the caller) and a printer device
// file. Reference-counted: Open takes one reference (releasing the caller's
// previous one first), each BeginWrite one more until its EndWrite, and the
// port closes when the count falls to 0. Used on the user-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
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

  CPortCOM() = default;
  // Closes the port whatever its count.
  ~CPortCOM() override;

  virtual bool Open(const Chaine& portName, bool force, CDevicesConfiguration* configuration);
  virtual bool ClosePort(bool force);
  virtual bool BeginWrite(const Chaine& documentName);
  virtual bool EndWrite();
  // Finds the port of that display name (no case; "COM1" to "COM4" name
  // /dev/ttyS0 to /dev/ttyS3) in the enumeration; false when it is not there.
  virtual bool Describe(const Chaine& portName);
  virtual bool WriteBytes(const PTableau<unsigned char>& bytes);
  // Sends the command and reads its answer; `status` is set when the status
  // byte has a bit of the mask. False when the port was never ready.
  virtual bool SendAndReadStatus(const SCOMCommand& command, bool& status);
  virtual bool IsReady();
  virtual bool ReadByte(char* out);
  virtual void Purge();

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
};
