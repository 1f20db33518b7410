#include "device/config/CWizNewDevice.h"

#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/DeviceKey.h"
#include "device/DeviceResources.h"
#include "device/config/CDeviceConfigPage.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/qt/QtText.h"

CWizNewDevice::CWizNewDevice(int64_t deviceClass, QWidget* parent)
    : CWizPropertySheet(0, parent), m_class(static_cast<int64_t>(DeviceClassOf(deviceClass))) {
  setObjectName(QStringLiteral("CWizNewDevice"));
  // The library's own text: other modules use the number for another one.
  setWindowTitle(ToQString(DeviceText(kCaption)));
  // The pages have no help of their own: no Help button.
  setOption(QWizard::HaveHelpButton, false);
  setButtonLayout({QWizard::Stretch, QWizard::CustomButton1, QWizard::CustomButton2, QWizard::CustomButton3,
                   QWizard::CancelButton});
  m_typePage = new CDeviceConfigType(m_class);
  AddPage(m_typePage);
  connect(m_typePage, &CDeviceConfigType::typeSelected, this, [this] { OnDeviceTypeSelected(); });
}

CWizNewDevice::~CWizNewDevice() { DropDevicePage(); }

void CWizNewDevice::DropDevicePage() {
  if (!m_devicePage) return;
  RemovePage(m_devicePage);
  // The device page always follows the type page, so it could go.
  delete m_devicePage;
  m_devicePage = nullptr;
}

void CWizNewDevice::OnDeviceTypeSelected() {
  DropDevicePage();
  if (const int64_t kind = m_typePage->GetChosenType()) {
    CDeviceFactory& factory = *CDeviceFactory::GetFactory().Get();
    CDevice* device = factory.GetDevice(m_class | kind, Chaine(), false, false, true, nullptr, false);
    if (device) {
      m_devicePage = device->CreateConfigPage(nullptr, false);
      if (m_devicePage) AddPage(m_devicePage);
      CDevicesConfiguration::GiveBackDevice(factory, device);
    }
  }
  m_typePage->UpdateWizardButtons();
}

void CWizNewDevice::reject() {
  DropDevicePage();
  CWizPropertySheet::reject();
}
