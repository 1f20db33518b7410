#include "management/app/CPhoneButtonAction.h"

#include <QCursor>
#include <QWidget>

#include "management/recordviews/PhoneAction.h"

namespace {

QRect ScreenRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

}  // namespace

void CPhoneButtonAction::ShowMenu(const QPoint& at, QWidget* parent) {
  CGPhonePopupMenu menu(m_recipient);
  menu.Show(at, parent, true);
}

QPoint CPhoneButtonAction::ButtonPoint(const QRect& button, const QPoint& cursor) {
  return button.contains(cursor) ? cursor : button.topLeft();
}

QPoint CPhoneButtonAction::WindowPoint(const QRect* window, const QPoint& cursor) {
  if (!window || window->contains(cursor)) return cursor;
  // The rectangle's edges as the window system gives them: right and bottom
  // just outside.
  const int right = window->left() + window->width();
  const int bottom = window->top() + window->height();
  return QPoint((window->left() + right) / 2, (window->top() + bottom) / 2);
}

void CPhoneButtonAction::TrackMenu(QWidget* button, const QPoint& cursor) {
  ShowMenu(button ? ButtonPoint(ScreenRect(button), cursor) : cursor, button);
}

void CPhoneButtonAction::TrackMenuInWindow(QWidget* window, const QPoint& cursor) {
  if (!window) {
    ShowMenu(cursor, nullptr);
    return;
  }
  const QRect rect = ScreenRect(window);
  ShowMenu(WindowPoint(&rect, cursor), window);
}

void InstallPhoneButtonAction() {
  SetPhoneAction([](QWidget* button, const SPhoneCall& call) {
    STQSMSParty party;
    party.partyName = call.partyName;
    party.countryId = call.countryId;
    CPhoneButtonAction action(CTQSMSRecipient(party, call.contactName, nullptr, call.number));
    action.TrackMenu(button, QCursor::pos());
  });
}
