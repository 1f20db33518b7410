#include "management/recordviews/PhoneAction.h"

#include <utility>

namespace {
PhoneAction& Installed() {
  static PhoneAction action;
  return action;
}
}  // namespace

void SetPhoneAction(PhoneAction action) { Installed() = std::move(action); }

bool RunPhoneAction(QWidget* button, const SPhoneCall& call) {
  if (!Installed()) return false;
  Installed()(button, call);
  return true;
}
