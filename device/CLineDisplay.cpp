#include "device/CLineDisplay.h"

#include "device/DeviceKey.h"

CLineDisplay::CLineDisplay(const Chaine& name) : CDevice(name) { SetDeviceClass(kDeviceClassLineDisplay); }

CLineDisplay::~CLineDisplay() = default;

namespace {

bool SameBytes(const PTableau<unsigned char>& a, const PTableau<unsigned char>& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (int i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Without the line breaks at its end: the last row needs no move.
void DropTrailingBreaks(PTableau<unsigned char>& bytes) {
  int size = bytes.GetSize();
  while (size > 0 && (bytes[size - 1] == '\r' || bytes[size - 1] == '\n')) --size;
  if (size < bytes.GetSize()) bytes.SetSize(size);
}

}  // namespace

Chaine CLineDisplay::DisplayText(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data,
                                 bool remember) {
  request->multiLine = kMultiLineRows;
  PTableau<unsigned char> bytes = BuildOutput(request, print, data, 0);
  DropTrailingBreaks(bytes);
  // The screen and the payment dialogs ask again for what is shown.
  if (m_shownValid && SameBytes(bytes, m_shown) && (m_shownRemembered || !remember)) return Chaine();
  m_shownValid = DisplayBytes(bytes, remember);
  m_shown = bytes;
  m_shownRemembered = remember;
  return Chaine();
}

PTableau<unsigned char> CLineDisplay::RowBytes(const Chaine& text) {
  PTableau<unsigned char> bytes;
  for (int i = 0; i < text.GetLength(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') continue;
    if (c == '\n') bytes.Add('\r');
    bytes.Add(c);
  }
  DropTrailingBreaks(bytes);
  return bytes;
}
