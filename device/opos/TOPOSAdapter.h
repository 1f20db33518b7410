#pragma once
// What the six OPOS adapters share: the control part first, the role class
// second, the OPOS kind in the device type, and the operations of CDevice
// that every OPOS device provides the same way.
#include "device/CDevice.h"
#include "device/config/CDeviceConfigOPOS.h"
#include "device/opos/COPOSDevice.h"

class CDevicesConfiguration;

// EnableDataEvents of the scanner and the stripe reader: `dataEventsOff`
// is the adapter's flag. With `apply`, input queued while the control's
// events were off is dropped (`clearInput`) before they are turned on, and
// the control is told. Returns whether events were on before.
template <class Control, class ClearInput>
bool EnableOposDataEvents(Control* control, bool& dataEventsOff, bool enable, bool apply, ClearInput clearInput) {
  const bool wasOff = dataEventsOff;
  if (apply && control) {
    if (enable && !control->GetDataEventEnabled()) clearInput();
    control->SetDataEventEnabled(enable);
  }
  dataEventsOff = !enable;
  return !wasOff;
}

template <class Control, class Role>
class TOPOSAdapter : public COPOSDevice<Control>, public Role {
 public:
  // Touches no control: it is created by Open.
  TOPOSAdapter(EOposClass oposClass, const Chaine& name) : COPOSDevice<Control>(oposClass), Role(name) {
    this->SetDriverKind(0x80000000u);
  }

  // The standard's interactive health check; its text is not shown.
  void Test() override { this->RunHealthCheck(OPOS_CH_INTERACTIVE); }
  // The OPOS page (without a store, outside the sheet, the wizard's); none
  // while no service object serves the class, so that the sheet keeps the
  // device as the file holds it.
  CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration* store, bool inSheet) override {
    if (!this->IsOposControlRegistered()) return nullptr;
    return new CDeviceConfigOPOS(this->GetDeviceType(), this->GetDeviceName(), inSheet, store);
  }
  // The OPOS logical device name: the configured name.
  Chaine GetDriverName() override { return this->GetDeviceName(); }
  bool IsDriverInstalled() override { return this->IsOposControlRegistered(); }
};
