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

  // Renders the customer-display template of `request`, each line of its
  // section to its row of the display (a carriage return and a line feed
  // between two lines, none after the last), and shows it (DisplayBytes):
  // once, a text the display shows already is not sent again. Always
  // returns the empty text; failures of the display reach the user through
  // its error events.
  Chaine DisplayText(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data,
                     bool remember);
  // Changes nothing on the display.
  void ClearText() const {}
  // The display shows something else than its last text (it showed its
  // remembered one again): the next text is sent whatever it is.
  void ForgetShown() { m_shownValid = false; }

  // The bytes of a text whose lines are separated by "\n" or "\r\n", each
  // to its row: carriage return and line feed between two lines, the
  // line breaks at the end dropped.
  static PTableau<unsigned char> RowBytes(const Chaine& text);

 protected:
  explicit CLineDisplay(const Chaine& name);
  ~CLineDisplay() override;

 private:
  PTableau<unsigned char> m_shown;  // what DisplayText last showed
  bool m_shownValid = false;
  bool m_shownRemembered = false;
};
