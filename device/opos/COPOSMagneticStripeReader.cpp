#include "device/opos/COPOSMagneticStripeReader.h"

#include <cstring>

COPOSMagneticStripeReader::COPOSMagneticStripeReader(const Chaine& name)
    : TOPOSAdapter(EOposClass::MSR, name) {
  MapEvent(OPOS_EVENT_DATA, 1, [this](const std::vector<int32_t>& arguments) { OnDataEvent(arguments[0]); });
}

COPOSMagneticStripeReader::~COPOSMagneticStripeReader() = default;

void COPOSMagneticStripeReader::Wipe(Chaine& text) {
  if (text.IsEmpty()) return;
  // A shared block would be copied by the write, leaving the data in it.
  if (text.GetRefCount() == 1) {
    volatile char* bytes = text.LockBuffer();
    for (int i = 0; i < text.GetLength(); ++i) bytes[i] = 0;
    text.ReleaseBuffer(0);
  }
  text.Empty();
}

bool COPOSMagneticStripeReader::Open(CDevicesConfiguration*) {
  const bool opened = CreateAndOpen(GetDeviceName());
  m_dataEventsOff = !opened;
  if (!opened) return false;
  m_control->SetTracksToRead(2);
  m_control->SetDataEventEnabled(true);
  return true;
}

void COPOSMagneticStripeReader::ClearInput() {
  if (m_control) m_control->ClearInput();
}

Chaine COPOSMagneticStripeReader::GetTrackData() {
  if (!m_control) return Chaine();
  Chaine (IOPOSMSR::*const kReads[])() = {&IOPOSMSR::GetAccountNumber, &IOPOSMSR::GetTrack2Data,
                                          &IOPOSMSR::GetTrack1Data, &IOPOSMSR::GetTrack3Data,
                                          &IOPOSMSR::GetTrack4Data};
  for (auto read : kReads) {
    Chaine data = (m_control.get()->*read)();
    if (!data.IsEmpty()) return data;
  }
  return Chaine();
}

bool COPOSMagneticStripeReader::EnableDataEvents(bool enable, bool apply) {
  return EnableOposDataEvents(m_control.get(), m_dataEventsOff, enable, apply, [this] { ClearInput(); });
}

void COPOSMagneticStripeReader::OnDataEvent(int32_t) {
  if (!m_control) return;
  if (m_dataEventsOff) {
    m_control->SetDataEventEnabled(true);
    return;
  }
  Chaine data = GetTrackData();
  m_control->SetDataEventEnabled(true);
  if (!data.IsEmpty()) SendNotification(kDeviceNotifyCardData, data);
  Wipe(data);
}
