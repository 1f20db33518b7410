#pragma once
// The magnetic stripe reader role. A card read with data sends
// kDeviceNotifyCardData with the card's data.
#include "device/CDevice.h"

class CMagneticStripeReader : public CDevice {
 public:
  // Drops the card data waiting in the reader.
  virtual void ClearInput() = 0;
  // The data of the last card read.
  virtual Chaine GetTrackData() = 0;
  // Records whether card data are sent as events, and passes it to the
  // device when `apply`; returns the previous setting.
  virtual bool EnableDataEvents(bool enable, bool apply) = 0;

 protected:
  explicit CMagneticStripeReader(const Chaine& name);
  ~CMagneticStripeReader() override;
};
