#pragma once
// COPOSScanner: the barcode scanner through the OPOS Scanner control. Each
// label read while data events are on is sent as notification 4; the
// scanner is re-armed after every read, whether or not it was passed on.
#include "device/CScanner.h"
#include "device/opos/TOPOSAdapter.h"

class COPOSScanner : public TOPOSAdapter<IOPOSScanner, CScanner> {
 public:
  explicit COPOSScanner(const Chaine& name);
  ~COPOSScanner() override;

  // Creates and opens the control; then DecodeData true, AutoDisable false
  // and DataEventEnabled true, and data events on.
  bool Open(CDevicesConfiguration* configuration) override;
  bool EnableDataEvents(bool enable, bool apply) override;
  void ClearInput() override;
  // The control's DataEvent.
  void OnDataEvent(int32_t status);

  bool AreDataEventsOff() const { return m_dataEventsOff; }

 private:
  bool m_dataEventsOff = true;
};
