#pragma once
// EMulvane: the accountant-exchange product as the accounting transfer
// sees it. No such product exists on this system: the installation check
// says it is not installed, and every command that would hand it a
// transfer ends there. Any thread.
#include <functional>

class EMulvane {
 public:
  // Whether the product is installed; when it is not, `dire` is given the
  // text that says so (the caller shows it).
  static bool ShowInstallationMsg(const std::function<void(const char* texte)>& dire);
  // The text of the check.
  static const char* TexteNonInstalle();
};
