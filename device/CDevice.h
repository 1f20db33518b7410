#pragma once
// The common base of every peripheral: its type and configured name, and the
// connection on which it sends its events (errors, card data, scanned codes).
//
// Callers receive devices from the device factory as CDevice* and cast them
// to the class of their role (CPOSPrinter, CCashDrawer, CLineDisplay,
// CScanner, CMagneticStripeReader, CCreditAuthorizationTerminal); devices
// are deleted through this class. Devices are used from the user-interface
// thread and take no lock.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "device/CDeviceNotifyConnection.h"

class CDeviceConfigPage;
class CDevicesConfiguration;

class CDevice {
 public:
  // Empty event connection, type 0, the name.
  explicit CDevice(const Chaine& name);
  // Releases the device and its port or control object.
  virtual ~CDevice();
  CDevice(const CDevice&) = delete;
  CDevice& operator=(const CDevice&) = delete;

  // Reads the device's settings from `configuration` (null: the default
  // store), connects to the device and makes it ready. Reports problems to
  // the user itself (notification kDeviceNotifyError); true when the device
  // can be used.
  virtual bool Open(CDevicesConfiguration* configuration) = 0;
  // Exercises the device from its configuration page and shows the outcome.
  virtual void Test() = 0;
  // The configuration page of the driver for this device's type and name;
  // the caller owns it.
  virtual CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration* configuration, bool flag) = 0;
  // The name of what drives the device (driver file, control's device name).
  virtual Chaine GetDriverName() = 0;
  // Whether the driver the device needs is present on the workstation.
  virtual bool IsDriverInstalled() = 0;

  // Low 32 bits the device class, high 32 bits the driver kind.
  int64_t GetDeviceType() const { return m_deviceType; }
  Chaine GetDeviceName() const { return m_deviceName; }
  CDeviceNotifyConnection& GetNotifyConnection() { return m_notifyConnection; }

  // Sends an event to the subscribers of its code, with `text` and this
  // device. An error (kDeviceNotifyError) then goes to the message function,
  // followed by "\n", with an OK button, whether or not anybody subscribed,
  // as ErrorText tells it (or to the thread's error scope). The text is
  // never traced or logged here: card data travel this way.
  void SendNotification(uint32_t code, const Chaine& text, uint32_t flags = 0);

  // The device as its user knows it: its class and name, and where it is
  // connected (the port of a serial device, the "Connexion" setting of an
  // OPOS one), for the messages that concern it.
  Chaine DescribeForUser() const;
  // Where the device is connected; empty when nothing says.
  Chaine GetConnection() const;
  // An error of the device as the user reads it: which device on which
  // port, then `text`.
  Chaine ErrorText(const Chaine& text) const;
  // What to check when the device cannot be reached: its power, cable and
  // paper, then where its port or connection is set.
  Chaine ConnectionAdvice() const;
  static Chaine ConnectionAdvice(int64_t type, const Chaine& name);
  // The same for the device of that type and name, gone or not built.
  static Chaine ErrorTextFor(int64_t type, const Chaine& name, const Chaine& text);
  static Chaine DescribeForUser(int64_t type, const Chaine& name);

 protected:
  // Role constructors set the class (low half), concrete drivers the kind
  // (high half).
  void SetDeviceClass(uint32_t deviceClass);
  void SetDriverKind(uint32_t driverKind);

 private:
  CDeviceNotifyConnection m_notifyConnection;
  int64_t m_deviceType = 0;
  Chaine m_deviceName;
};

// While it lives, the errors the devices report on its thread (notification
// kDeviceNotifyError) still reach their subscribers but are kept here in
// place of being shown one box each: its owner tells them together, with
// what they stopped. Scopes nest; an error goes to the innermost one.
class CDeviceErrorScope {
 public:
  CDeviceErrorScope();
  ~CDeviceErrorScope();
  CDeviceErrorScope(const CDeviceErrorScope&) = delete;
  CDeviceErrorScope& operator=(const CDeviceErrorScope&) = delete;

  bool IsEmpty() const { return m_errors.empty(); }
  // The errors kept, in their order, one a line.
  Chaine Text() const;
  // The innermost scope of the calling thread; null when there is none.
  static CDeviceErrorScope* Current();
  void Add(const Chaine& text) { m_errors.push_back(text); }

 private:
  CDeviceErrorScope* m_outer;
  std::vector<Chaine> m_errors;
};
