#pragma once
// The barcode scanner role. A code read sends kDeviceNotifyScanData with the
// code.
#include "device/CDevice.h"

class CScanner : public CDevice {
 public:
  // Records whether scanned codes are sent as events, and passes it to the
  // device when `apply`; returns the previous setting.
  virtual bool EnableDataEvents(bool enable, bool apply) = 0;
  // Drops the codes waiting in the scanner.
  virtual void ClearInput() = 0;

 protected:
  explicit CScanner(const Chaine& name);
  ~CScanner() override;
};
