#pragma once
// The customer display on a serial driver. Each text is one write framed by
// the driver's "DebutAfficheur", "EffacementAfficheur" ... "FinAfficheur";
// the last text shown with the remember flag can be shown again.
#include "device/CCOMDevice.h"
#include "device/CLineDisplay.h"

class CCOMLineDisplay : public CLineDisplay, public CCOMDevice {
 public:
  explicit CCOMLineDisplay(const Chaine& name);
  ~CCOMLineDisplay() override;

  bool Open(CDevicesConfiguration* configuration) override;
  // Shows "Test n ligne 1" and "Test n ligne 2", n counting the tests of
  // every serial display of the process from 1; a failure is shown in a
  // message box.
  void Test() override;
  CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration* configuration, bool flag) override;
  Chaine GetDriverName() override;
  bool IsDriverInstalled() override;

  // False, and told through kDeviceNotifyError, when the write fails.
  bool DisplayBytes(const PTableau<unsigned char>& bytes, bool remember) override;
  // Shows the remembered text (nothing but the clearing before the first),
  // leaving it as it is; 1 when it was written, else 0.
  int32_t RedisplayLast() override;

  bool IsCommandSupported(const Chaine& command, int32_t station) override;
  PTableau<unsigned char> TranslateSpan(const Chaine& command, const Chaine& text, int32_t station) override;
  PTableau<unsigned char> TranslateCommand(const Chaine& command, int32_t station) override;

  const PTableau<unsigned char>& GetLastBytes() const { return m_lastBytes; }

 private:
  // One framed write of the bytes.
  bool Show(const PTableau<unsigned char>& bytes);

  PTableau<unsigned char> m_lastBytes;
};
