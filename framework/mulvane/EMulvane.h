#pragma once
// EMulvane: the accountant-exchange product as the accounting transfer
// sees it. No such product exists on this system: the installation check
// tells the user it is not installed, and every command that would hand
// it a transfer ends there. User-interface thread.
class QWidget;

class EMulvane {
 public:
  // Whether the product is installed; when it is not, says so over
  // `parent` (nothing shown in a batch run without a window).
  static bool ShowInstallationMsg(QWidget* parent);
  // The text the check shows.
  static const char* TexteNonInstalle();
};
