#pragma once
// CVerificationMailsDlg: the small window "Vérification des e-mails..."
// shown while the exchange mailbox is read in the background. It is a tool
// window above the others, shown without being activated and never taking
// the focus, so that the user goes on typing where he was. It closes on
// the message 1124 (kCloseMessage), posted when the check is over, and is
// deleted once closed. User-interface thread.
#include <QDialog>

#include "base/Chaine.h"

class CVerificationMailsDlg : public QDialog {
 public:
  enum { IDD = 4505, kCloseMessage = 1024 + 100 };

  // `title`: the caption, the application's title.
  explicit CVerificationMailsDlg(const Chaine& title);
  // Shows it above the other windows, in the middle of the screen, without
  // activating it, and paints it at once.
  void ShowInactive();

 protected:
  bool event(QEvent* event) override;
};
