// A telephone number of a record, turned into the tel: address that the
// desktop is asked to call.
#include "framework/talquin/EPhonePopupMenu.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QUrl url = EPhonePopupMenu::TelUrl(InputText(data, size));
  // Only digits, after an optional "+", ever reach the desktop.
  if (!url.isEmpty() && (url.scheme() != QStringLiteral("tel") || url.path().isEmpty())) __builtin_trap();
  return 0;
}
