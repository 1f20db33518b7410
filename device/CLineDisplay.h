#pragma once
// The customer display role.
#include <cstdint>

#include "base/PTableau.h"
#include "device/CDevice.h"
#include "device/COutputDevice.h"

class CLineDisplay : public CDevice, public COutputDevice {
 public:
  // Shows the bytes; with `remember`, keeps them as the last text shown.
  virtual bool DisplayBytes(const PTableau<unsigned char>& bytes, bool remember) = 0;
  // Shows the last remembered text again.
  virtual int32_t RedisplayLast() = 0;

  // Renders the customer-display template of `request` without line breaks
  // and shows it (DisplayBytes). Always returns the empty text; failures of
  // the display reach the user through its error events.
  Chaine DisplayText(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data,
                     bool remember);
  // Changes nothing on the display.
  void ClearText() const {}

 protected:
  explicit CLineDisplay(const Chaine& name);
  ~CLineDisplay() override;
};
