#pragma once
// The cash drawer role.
#include "device/CDevice.h"

class CCashDrawer : public CDevice {
 public:
  virtual void OpenDrawer() = 0;

 protected:
  explicit CCashDrawer(const Chaine& name);
  ~CCashDrawer() override;
};
