#pragma once
// CWizNewDevice: the wizard that adds a device of a class. Its first page
// chooses the driver kind (CDeviceConfigType); each choice asks a device
// of that kind for its configuration page, shown as the second page in
// place of the previous one. The wizard owns that page: the caller takes
// what it needs of it (GetDevicePage) before the wizard goes. Devices are
// only borrowed from the factory while a choice is made. User-interface
// thread.
#include <cstdint>

#include "framework/qt/CWizPropertySheet.h"

class CDeviceConfigPage;
class CDeviceConfigType;

class CWizNewDevice : public CWizPropertySheet {
 public:
  enum : unsigned { kCaption = 8874 };
  explicit CWizNewDevice(int64_t deviceClass, QWidget* parent = nullptr);
  ~CWizNewDevice() override;

  int64_t GetDeviceClass() const { return m_class; }
  CDeviceConfigType* GetTypePage() const { return m_typePage; }
  // The page of the chosen kind; null before a choice, or when the
  // factory gives no device or page for it.
  CDeviceConfigPage* GetDevicePage() const { return m_devicePage; }
  // The chosen kind changed: the device page is replaced.
  void OnDeviceTypeSelected();

  // Cancel deletes the device page at once.
  void reject() override;

 private:
  void DropDevicePage();

  int64_t m_class;
  CDeviceConfigType* m_typePage;
  CDeviceConfigPage* m_devicePage = nullptr;
};
