#include "device/opos/COPOSLineDisplay.h"

#include "device/DeviceResources.h"
#include "device/opos/OposPortChannel.h"

COPOSLineDisplay::COPOSLineDisplay(const Chaine& name) : TOPOSAdapter(EOposClass::LineDisplay, name) {
  MapEvent(OPOS_EVENT_STATUSUPDATE, 1, [](const std::vector<int32_t>&) {});
}

COPOSLineDisplay::~COPOSLineDisplay() = default;

bool COPOSLineDisplay::Open(CDevicesConfiguration*) {
  // A display on a serial line reaches it as the printer and the drawer do,
  // whether or not one of them was opened before.
  InstallOposPortChannels();
  if (!CreateAndOpen(GetDeviceName())) return false;
  m_control->SetCharacterSet(858);
  return true;
}

bool COPOSLineDisplay::DisplayBytes(const PTableau<unsigned char>& bytes, bool remember) {
  Chaine text;
  for (int i = 0; i < bytes.GetSize(); ++i) text += static_cast<char>(bytes[i]);
  if (remember) {
    m_rememberedText = text;
    m_rememberedAttribute = m_attribute;
  }
  if (!m_control) return false;
  m_control->ClearText();
  m_control->DisplayText(text, m_attribute);
  return m_control->GetResultCode() == OPOS_SUCCESS;
}

int32_t COPOSLineDisplay::RedisplayLast() {
  m_attribute = m_rememberedAttribute;
  const Chaine text = m_rememberedText;
  PTableau<unsigned char> bytes;
  for (int i = 0; i < text.GetLength(); ++i) bytes.Add(static_cast<unsigned char>(text[i]));
  return DisplayBytes(bytes, true) ? 1 : 0;
}

PTableau<unsigned char> COPOSLineDisplay::TranslateCommand(const Chaine& command, int32_t) {
  static constexpr struct {
    unsigned id;
    int32_t attribute;
  } kAttributes[] = {{8931, DISP_DT_NORMAL}, {8930, DISP_DT_BLINK}, {8929, DISP_DT_REVERSE},
                     {8937, DISP_DT_BLINK_REVERSE}};
  const Chaine name = command.BeforeFirst(";");
  for (const auto& entry : kAttributes)
    if (name.EqualsNoCase(DeviceText(entry.id))) m_attribute = entry.attribute;
  return {};
}
