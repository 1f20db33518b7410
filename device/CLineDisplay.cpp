#include "device/CLineDisplay.h"

#include "device/DeviceKey.h"

CLineDisplay::CLineDisplay(const Chaine& name) : CDevice(name) { SetDeviceClass(kDeviceClassLineDisplay); }

CLineDisplay::~CLineDisplay() = default;

Chaine CLineDisplay::DisplayText(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data,
                                 bool remember) {
  request->multiLine = 0;
  const PTableau<unsigned char> bytes = BuildOutput(request, print, data, 0);
  DisplayBytes(bytes, remember);
  return Chaine();
}
