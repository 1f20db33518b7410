#include "device/COutputDevice.h"

COutputDevice::~COutputDevice() = default;

// The library has no template renderer yet: a request builds no bytes, and
// the print and display calls report that nothing was printed.
PTableau<unsigned char> COutputDevice::BuildOutput(SDeviceReportBase*, DeviceReportCallback, DeviceReportCallback,
                                                   int32_t) {
  return {};
}
