#pragma once
// The page of a device driven by our own serial drivers: which driver file
// describes its commands, which port it is on (its name is the port's),
// the port's settings (speed, data bits, parity, stop bits, flow control)
// and the payment terminal's exchange settings (seven time-outs and
// "Retour caisse"). A port's settings are shared by every device on it, in
// the store's group "Ports COM"; a printer queue or a printer device file
// has none. Three variants differ in the driver files they offer: a cash
// drawer also takes the printer drivers that open a drawer, a customer
// display those that drive a display attached to the printer. The page
// keeps its values in its fields, which the lists only mirror.
// User-interface thread.
#include <QString>
#include <vector>

#include "device/config/CDeviceConfigPage.h"
#include "device/ports/CPortSource.h"

class CCOMDriver;
class QCheckBox;
class QComboBox;

class CDeviceConfigCOM : public CDeviceConfigPage {
  Q_OBJECT
 public:
  enum {
    kTemplate = 8851,
    kIdDriverButton = 27320,
    kIdDriver = 25004,
    kIdPort = 25005,
    kIdSpeed = 25006,
    kIdBits = 25007,
    kIdParity = 25008,
    kIdStopBits = 25009,
    kIdFlow = 25010,
    kIdRegisterReturn = 25034,
  };
  enum : unsigned { kTextConflict = 8885 };
  static constexpr int kSettings = 5;
  static constexpr int kTimeouts = 7;
  // The time-out variables of the port's element, in order.
  static const char* const kTimeoutNames[kTimeouts];
  // The most entries of the drivers folder looked at.
  static constexpr int kMaxDriverFiles = 10000;

  // Loads the page's device from its store (from "device.xml" without one).
  CDeviceConfigCOM(int64_t type, const Chaine& name, bool classPrefix, CDevicesConfiguration* store);

  bool Save(CDevicesConfiguration* store) override;
  void Load() override;
  // The driver's name; without one, the driver file's title.
  Chaine GetDisplayName() const override;
  // Whether the driver file is offered for the page's device: its type is
  // the page's.
  virtual bool IsDriverSuitable(const CCOMDriver& driver) const;

  void UpdateWizardButtons();
  void OnSetActive() override;
  // Finish only once the driver, the port and the five settings are chosen.
  bool OnWizardFinish() override;

  // What the user does on the page.
  void OnDriverChosen();
  void OnPortChosen();
  // A port typed in the port list: a terminal device's path (a line the
  // machine's list does not show, a link to one); anything else is no port.
  void OnPortTyped();
  void OnSettingChosen(int which);
  void OnRegisterReturn();
  // "Driver :": the driver file editor on the page's driver.
  void OnDriverButton();

  const SPortInfo& GetPort() const { return m_port; }
  const Chaine& GetDriverPath() const { return m_driverPath; }
  // 0 speed, 1 data bits, 2 parity, 3 stop bits, 4 flow control; -1 none.
  int GetSetting(int which) const { return m_settings[which]; }
  int GetTimeout(int which) const { return m_timeouts[which]; }
  bool GetRegisterReturn() const { return m_registerReturn; }
  QComboBox* GetDriverList() const { return m_driverList; }
  QComboBox* GetPortList() const { return m_portList; }
  QComboBox* GetSettingList(int which) const { return m_settingLists[which]; }
  QCheckBox* GetRegisterReturnBox() const { return m_registerReturnBox; }
  QPushButton* GetDriverButton() const { return m_driverButton; }

 protected:
  bool OnInitDialog() override;

 private:
  // The driver file of `path` read into the settings, or the fallback
  // values when it does not open.
  void TakeDriver(const Chaine& path);
  void FillDrivers();
  void FillPorts();
  // Each list shows the entry of its field's value.
  void SelectAll();
  void DefaultTimeouts();
  bool IsComplete() const;

  SPortInfo m_port;
  Chaine m_driverPath;
  Chaine m_driverName;
  int m_settings[kSettings] = {-1, -1, -1, -1, -1};
  int m_timeouts[kTimeouts];
  bool m_registerReturn = true;
  // The port's settings were read from the store: the device keeps them
  // while its port is missing from the machine.
  bool m_storedPort = false;
  std::vector<SPortInfo> m_ports;
  std::vector<Chaine> m_driverPaths;

  QPushButton* m_driverButton = nullptr;
  QComboBox* m_driverList = nullptr;
  QComboBox* m_portList = nullptr;
  QComboBox* m_settingLists[kSettings] = {};
  QCheckBox* m_registerReturnBox = nullptr;
};

class CDeviceConfigCashDrawerCOM : public CDeviceConfigCOM {
  Q_OBJECT
 public:
  using CDeviceConfigCOM::CDeviceConfigCOM;
  // Also a POS printer's driver whose "Tiroir" command has bytes.
  bool IsDriverSuitable(const CCOMDriver& driver) const override;
};

class CDeviceConfigLineDisplayCOM : public CDeviceConfigCOM {
  Q_OBJECT
 public:
  using CDeviceConfigCOM::CDeviceConfigCOM;
  // Also a POS printer's driver with the three display commands and at
  // least one command that has bytes.
  bool IsDriverSuitable(const CCOMDriver& driver) const override;
};
