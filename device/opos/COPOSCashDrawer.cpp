#include "device/opos/COPOSCashDrawer.h"

#include "device/opos/OposPortChannel.h"

COPOSCashDrawer::COPOSCashDrawer(const Chaine& name) : TOPOSAdapter(EOposClass::CashDrawer, name) {}

COPOSCashDrawer::~COPOSCashDrawer() = default;

bool COPOSCashDrawer::Open(CDevicesConfiguration*) {
  InstallOposPortChannels();
  return CreateAndOpen(GetDeviceName());
}

void COPOSCashDrawer::OpenDrawer() {
  if (m_control) m_control->OpenDrawer();
}
