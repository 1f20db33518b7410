#include "device/CMagneticStripeReader.h"

#include "device/DeviceKey.h"

CMagneticStripeReader::CMagneticStripeReader(const Chaine& name) : CDevice(name) {
  SetDeviceClass(kDeviceClassStripeReader);
}

CMagneticStripeReader::~CMagneticStripeReader() = default;
