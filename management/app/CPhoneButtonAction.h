#pragma once
// CPhoneButtonAction: one click on the button beside a telephone number
// (a record window) or on a list's dialling command: the menu that calls
// the number or sends it an SMS, placed where the click was, or where the
// button or list is when the command came from the keyboard.
#include <QPoint>
#include <QRect>

#include "framework/talquin/EPhonePopupMenu.h"
#include "management/app/CTQSMSRecipient.h"

class QWidget;

class CPhoneButtonAction {
 public:
  class CGPhonePopupMenu : public EPhonePopupMenu {
   public:
    explicit CGPhonePopupMenu(const ESMSRecipient& recipient)
        : EPhonePopupMenu(recipient.GetNumber(), recipient.GetCountry(), recipient.GetName(), 0) {}
  };

  explicit CPhoneButtonAction(const CTQSMSRecipient& recipient) : m_recipient(recipient) {}
  virtual ~CPhoneButtonAction() = default;

  // The menu at the screen point `at`, over `parent`; returns once it is
  // closed.
  void ShowMenu(const QPoint& at, QWidget* parent);
  // For the button of a record window: `cursor` is the screen point of
  // the click.
  void TrackMenu(QWidget* button, const QPoint& cursor);
  // For a list (`window` may be null).
  void TrackMenuInWindow(QWidget* window, const QPoint& cursor);

  // Where the menu opens: at the click when it is inside `button` (screen
  // rectangle), else at the button's top-left corner.
  static QPoint ButtonPoint(const QRect& button, const QPoint& cursor);
  // At the click when it is inside `window` (screen rectangle; none: the
  // click), else at the window's centre.
  static QPoint WindowPoint(const QRect* window, const QPoint& cursor);

  const CTQSMSRecipient& GetRecipient() const { return m_recipient; }

 private:
  CTQSMSRecipient m_recipient;
};

// The record windows' telephone buttons show this menu for the number and
// the party they give.
void InstallPhoneButtonAction();
