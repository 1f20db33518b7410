#pragma once
// The page of a device driven by an OPOS control: the user picks, among
// the OPOS devices that service objects registered on the workstation for
// the device's category, the one to use; a POS printer is also said to be
// shared with other workstations or not. The page's device name is the
// OPOS device name; it changes only when the user picks an entry, never
// when the page opens. User-interface thread.
#include <utility>
#include <vector>

#include "device/config/CDeviceConfigPage.h"

class QCheckBox;
class QLabel;

class CDeviceConfigOPOS : public CDeviceConfigPage {
  Q_OBJECT
 public:
  enum { kTemplate = 8850, kIdList = 25003, kIdDescription = 25013, kIdShared = 25033 };

  CDeviceConfigOPOS(int64_t type, const Chaine& name, bool classPrefix, CDevicesConfiguration* store);

  bool Save(CDevicesConfiguration* store) override;
  // Nothing: the page reads the registered devices when it opens.
  void Load() override {}
  Chaine GetDisplayName() const override { return GetDeviceName(); }

  // The OPOS category of a device class: the first class bit set names
  // it; empty without one.
  static Chaine GetCategory(int64_t type);
  // A POS printer driven by an OPOS control.
  bool IsPosPrinter() const;
  bool IsShared() const { return m_shared; }

  void UpdateWizardButtons();
  void OnSetActive() override;
  // The entry chosen and the share box taken, then Finish goes on.
  bool OnWizardFinish() override;
  void OnSelection();
  void OnShared();

  QComboBox* GetList() const { return m_list; }
  QCheckBox* GetSharedBox() const { return m_sharedBox; }
  QLabel* GetDescription() const { return m_description; }

 protected:
  bool OnInitDialog() override;

 private:
  void ShowDescription();

  std::vector<std::pair<Chaine, Chaine>> m_devices;
  bool m_shared = false;
  QComboBox* m_list = nullptr;
  QCheckBox* m_sharedBox = nullptr;
  QLabel* m_description = nullptr;
};
