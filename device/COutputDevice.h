#pragma once
// The output side of a device that prints or shows ticket templates (the POS
// printer and the customer display): the driver translates the device
// commands of the rendered text into device bytes.
#include <cstdint>

#include "base/Chaine.h"
#include "base/PTableau.h"
#include "device/SDeviceReportBase.h"

class COutputDevice {
 public:
  COutputDevice() = default;
  virtual ~COutputDevice();

  // Whether the device knows the command; `station` is the printer station
  // (0 for a display).
  virtual bool IsCommandSupported(const Chaine& command, int32_t station) = 0;
  // The bytes of a whole span: `command` closes it, `text` is what lay
  // between its opening and closing commands.
  virtual PTableau<unsigned char> TranslateSpan(const Chaine& command, const Chaine& text, int32_t station) = 0;
  // The bytes of one command.
  virtual PTableau<unsigned char> TranslateCommand(const Chaine& command, int32_t station) = 0;

 protected:
  // The device bytes of a request, rendered through the two callbacks for
  // `station`; no bytes when nothing could be built.
  virtual PTableau<unsigned char> BuildOutput(SDeviceReportBase* request, DeviceReportCallback print,
                                              DeviceReportCallback data, int32_t station);
};
