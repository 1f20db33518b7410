#pragma once
// CCOMDevice: what every serial device (drawer, payment terminal, display,
// printer) adds to its role class: its port, named by the device's
// configured name and taken from the port factory at each use, and the
// commands of its driver file, named without case.
#include <string>

#include "base/Chaine.h"
#include "base/FDictionnary.h"
#include "base/PTableau.h"
#include "device/CCOMDriver.h"
#include "device/ports/SCOMCommand.h"

class CDevicesConfiguration;

class CCOMDevice {
 public:
  CCOMDevice() = default;
  virtual ~CCOMDevice();

  // Opens the port and the driver and sends "Init" then "CodePage". A port
  // that does not open is reported (device notification 1); an "Init" that
  // cannot be sent asks the user: OK tries again, Cancel fails the open.
  bool OpenSerialDevice(CDevicesConfiguration* configuration);
  // Writes the bytes as one document named after the port; an empty array
  // is written without any transfer. A write that fails because the line
  // went away (not because the device held it back past the bound) opens
  // the line again once and writes the bytes again, all of them.
  bool SendBytes(const PTableau<unsigned char>& bytes);

  // What a write to a port came to.
  struct SSendResult {
    bool sent = false;
    int error = 0;         // the errno value of a failure; ETIMEDOUT past the bound
    int unsent = 0;        // bytes still in the line's queue past the bound
    bool reopenTried = false;  // the line went away: opening it again was tried
    bool reopened = false;     // and it opened, for a second write
  };
  // The write of SendBytes to the port of `portName`, from any thread: the
  // port factory and the port are locked for it. With `waitSent`, the
  // bytes must also leave the line's output queue within the write bound:
  // a receipt cut short there fails with the count left.
  static SSendResult SendBytesTo(const Chaine& portName, const std::string& bytes, bool waitSent);
  // The user's text of a failed send: what the line did.
  static Chaine SendFailureText(const SSendResult& result);
  bool ReadByte(char& out);
  // Sends a status command and reads its answer; false for a command the
  // driver does not define (nothing is sent then).
  bool QueryStatus(const Chaine& name, bool& status);
  // "CommandeDriver;X" (any case of the prefix) names the driver's own X.
  static Chaine NormalizeCommandName(const Chaine& name);
  bool IsCommandSupported(const Chaine& name);
  SCOMCommand GetCommand(const Chaine& name);
  PTableau<unsigned char> GetCommandBytes(const Chaine& name);
  PTableau<unsigned char> GetCommandBytesById(unsigned id);
  // The start command of the span ("Debut" + what follows "Fin" in the end
  // name), the content's bytes, then the end command.
  PTableau<unsigned char> GetSpanBytes(const Chaine& endName, const Chaine& content);
  // The driver's name, or the port's name when the driver does not open.
  Chaine GetDriverName();

  const Chaine& GetPortName() const { return m_portName; }

  // Appends `bytes` to `to`.
  static void AppendBytes(PTableau<unsigned char>& to, const PTableau<unsigned char>& bytes);

 protected:
  CCOMDriver m_driver;
  FDictionnaryNoCase<SCOMCommand> m_commands;
  Chaine m_portName;
  // The last send of SendBytes, for the text of its failure.
  SSendResult m_lastSend;

 private:
  Chaine DriverVariable(CDevicesConfiguration* configuration);
};
