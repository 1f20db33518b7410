#pragma once
// The numbered messages that the controls of a form, the pages holding
// them, list windows and record views exchange (a value changed, a list is
// asked for, a list closed, ...). A message is an event of one type carrying
// its number and two values; a window handles it in its event() and sets
// the result. Sent messages are handled before the call returns; posted
// ones when the event loop next runs. User-interface thread only.
#include <QEvent>
#include <cstdint>

class QObject;
class QWidget;

class EWindowMessage : public QEvent {
 public:
  EWindowMessage(int message, intptr_t wParam, intptr_t lParam);

  // The event type of every numbered message.
  static QEvent::Type Type();
  // The message when `event` is one, else null.
  static EWindowMessage* From(QEvent* event);

  int message;
  intptr_t wParam;
  intptr_t lParam;
  intptr_t result = 0;
};

// Sends `message` to `target` and returns the handler's result; 0 when the
// target is null or leaves the message unhandled.
intptr_t SendWindowMessage(QObject* target, int message, intptr_t wParam = 0, intptr_t lParam = 0);
// Queues `message` for `target`; nothing when the target is null.
void PostWindowMessage(QObject* target, int message, intptr_t wParam = 0, intptr_t lParam = 0);

// The number of a control (its object name "ctl<number>"); 0 for none.
int GetControlId(const QWidget* control);

// The window a control reports to: its owner when one was set, else its
// parent, group boxes passed (they frame controls, and handle nothing).
QWidget* GetOwnerWindow(const QWidget* control);
void SetOwnerWindow(QWidget* control, QWidget* owner);
// Frames that scroll a page and are no level of the windows' own carry
// this property, set to true (GScrollPage, and its viewport).
inline constexpr char kScrollFrame[] = "scrollFrame";
// The window `levels` parents above `window`, scroll frames not counted;
// null when the chain is shorter.
QWidget* GetAncestor(const QWidget* window, int levels);
