#pragma once
// The output side of a device that prints or shows ticket templates (the POS
// printer and the customer display): the template is rendered (CDeviceReport)
// and its text becomes device bytes: plain text in the OEM code page, the
// device commands "{(name)}" as the driver translates them.
#include <cstdint>
#include <string>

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

 // Appends `length` bytes of Windows-1252 text as OEM code page 850 bytes,
  // the euro sign as 0xD5 (its place in page 858); a character that page
  // 850 lacks becomes "?".
  static void AppendOemText(std::string& bytes, const char* text, int length);

 protected:
  // The device bytes of a request, rendered through the two callbacks for
  // `station`; no bytes when nothing could be built. A missing template
  // file is told through the message function, and no callback is called.
  virtual PTableau<unsigned char> BuildOutput(SDeviceReportBase* request, DeviceReportCallback print,
                                              DeviceReportCallback data, int32_t station);
  // The device bytes of a rendered text, read once from the front: its
  // plain text converted (AppendOemText), each command the device supports
  // translated, those it does not support left out. A supported command
  // "Debut<name>" opens a span, which the next command closes: "Fin<name>"
  // gives the span's bytes (TranslateSpan, or the text alone when the
  // device does not support it), any other command drops the span, its text
  // kept as plain text. Command names compare without case.
  PTableau<unsigned char> TranslateText(const Chaine& text, int32_t station);
};
