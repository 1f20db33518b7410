#pragma once
// EPhonePopupMenu: the menu of a telephone number: "Appeler" hands a tel:
// address to the desktop (its telephony application), "Envoyer un SMS..."
// asks for the text and sends it through the current SMS provider; without
// a provider the SMS entry is disabled. User-interface thread.
#include <QMenu>
#include <QUrl>
#include <functional>

#include "base/Chaine.h"

class QAction;

class EPhonePopupMenu : public QMenu {
 public:
  // The number, the ISO code of its country and the name it is shown by.
  EPhonePopupMenu(const Chaine& number, const Chaine& country, const Chaine& name, int options);

  // Shows the menu at the screen point `at` over `parent` (may be null)
  // and runs the entry chosen; with `wait`, returns once the menu closed.
  void Show(const QPoint& at, QWidget* parent, bool wait);

  // The call: the tel: address of the number, opened by the desktop.
  virtual void OnCall();
  // The text asked, then sent; a failure is said.
  virtual void OnSendSMS();

  // The tel: address of `number`: digits, with an optional leading "+";
  // blanks, dots, dashes and brackets are dropped. Empty for anything else.
  static QUrl TelUrl(const Chaine& number);
  // Replaces the desktop's opener (tests); null puts it back.
  static void SetUrlOpener(std::function<void(const QUrl&)> opener);

  QAction* GetCallAction() const { return m_call; }
  QAction* GetSmsAction() const { return m_sms; }

 private:
  Chaine m_number;
  Chaine m_country;
  Chaine m_name;
  int m_options;
  QAction* m_call;
  QAction* m_sms;
};
