#pragma once
// COPOSLineDisplay: the customer display through the OPOS LineDisplay
// control. The template's display commands set the attribute of the texts
// that follow (normal, blinking, reverse, both), which stays until another
// one is rendered; every command gives no bytes.
#include "device/CLineDisplay.h"
#include "device/opos/TOPOSAdapter.h"

class COPOSLineDisplay : public TOPOSAdapter<IOPOSLineDisplay, CLineDisplay> {
 public:
  explicit COPOSLineDisplay(const Chaine& name);
  ~COPOSLineDisplay() override;

  // Creates and opens the control, then writes CharacterSet 858.
  bool Open(CDevicesConfiguration* configuration) override;
  // ClearText, then DisplayText with the current attribute; true when
  // ResultCode is then 0. With `remember`, the text and the attribute are
  // kept for RedisplayLast.
  bool DisplayBytes(const PTableau<unsigned char>& bytes, bool remember) override;
  int32_t RedisplayLast() override;

  bool IsCommandSupported(const Chaine&, int32_t) override { return true; }
  PTableau<unsigned char> TranslateCommand(const Chaine& command, int32_t station) override;
  PTableau<unsigned char> TranslateSpan(const Chaine&, const Chaine&, int32_t) override { return {}; }

  int32_t GetAttribute() const { return m_attribute; }

 private:
  int32_t m_attribute = DISP_DT_NORMAL;
  int32_t m_rememberedAttribute = DISP_DT_NORMAL;
  Chaine m_rememberedText;
};
