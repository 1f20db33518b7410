#include "device/opos/COPOSScanner.h"

COPOSScanner::COPOSScanner(const Chaine& name) : TOPOSAdapter(EOposClass::Scanner, name) {
  MapEvent(OPOS_EVENT_DATA, 1, [this](const std::vector<int32_t>& arguments) { OnDataEvent(arguments[0]); });
}

COPOSScanner::~COPOSScanner() = default;

bool COPOSScanner::Open(CDevicesConfiguration*) {
  if (!CreateAndOpen(GetDeviceName())) {
    m_dataEventsOff = true;
    return false;
  }
  m_control->SetDecodeData(true);
  m_control->SetAutoDisable(false);
  m_control->SetDataEventEnabled(true);
  m_dataEventsOff = false;
  return true;
}

bool COPOSScanner::EnableDataEvents(bool enable, bool apply) {
  return EnableOposDataEvents(m_control.get(), m_dataEventsOff, enable, apply, [this] { ClearInput(); });
}

void COPOSScanner::ClearInput() {
  if (m_control) m_control->ClearInput();
}

void COPOSScanner::OnDataEvent(int32_t) {
  if (!m_control) return;
  if (!m_dataEventsOff) {
    const Chaine label = m_control->GetScanDataLabel();
    if (!label.IsEmpty()) SendNotification(kDeviceNotifyScanData, label);
  }
  m_control->SetDeviceEnabled(true);
  m_control->SetDataEventEnabled(true);
}
