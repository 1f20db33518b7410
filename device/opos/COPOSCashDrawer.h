#pragma once
// COPOSCashDrawer: the cash drawer through the OPOS CashDrawer control (ours
// sends the kick command of the printer that drives the drawer).
#include "device/CCashDrawer.h"
#include "device/opos/TOPOSAdapter.h"

class COPOSCashDrawer : public TOPOSAdapter<IOPOSCashDrawer, CCashDrawer> {
 public:
  explicit COPOSCashDrawer(const Chaine& name);
  ~COPOSCashDrawer() override;

  bool Open(CDevicesConfiguration* configuration) override;
  // OpenDrawer on the control; its result is not looked at.
  void OpenDrawer() override;
};
