#pragma once
// Lists whose items the user puts in order by dragging them: a two-pixel
// insertion line, automatic scrolling while the pointer is above or below
// the list (faster the further it is), and the item moved (text, data,
// check state) when the button is released inside the list.
//
// CDragReorder does the dragging for one QListWidget; GDragListBox is the
// editable list of the layout pages with it, telling its parent 2374
// after every button release.
#include <QListWidget>
#include <QObject>
#include <QTimer>
#include <functional>

#include "ui/controls/EListBox.h"

class CDragReorder : public QObject {
 public:
  enum { kTimerDown = 100, kTimerUp = 101 };
  static constexpr int kScrollBase = 250;

  // Watches the list's viewport; `control` is the window the parent is
  // told about (the control id and LBN_SELCHANGE after each drop).
  CDragReorder(QListWidget* list, QWidget* control);

  // The scroll interval, in milliseconds, for a pointer `distance` pixels
  // beyond the list with items `itemHeight` high.
  static int ScrollInterval(int distance, int itemHeight);

  // The handlers, with points in the viewport's coordinates.
  void OnButtonDown(QPoint point);
  void OnMouseMove(QPoint point, bool leftDown);
  void OnButtonUp(QPoint point);
  void OnTimer(int id);
  // Moves item `source` before `target` (-1: after the last item).
  void MoveItem(int source, int target);

  int Source() const { return m_source; }
  int Target() const { return m_target; }
  bool Dragging() const { return m_dragging; }
  int Interval() const { return m_interval; }
  int ScrollTimer() const { return m_timerId; }
  // The insertion line: hidden, or where it is drawn.
  const QWidget* Mark() const { return m_mark; }

  // Runs after every button release (the control's own notification).
  std::function<void()> afterRelease;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AutoScroll(int y);
  void KillTimers();
  void ShowMark(int target);

  QListWidget* m_list;
  QWidget* m_control;
  QWidget* m_mark;
  QTimer m_timer;
  int m_timerId = 0;
  int m_source = -1;
  int m_target = -1;
  bool m_dragging = false;
  int m_interval = 0;
};

class GDragListBox : public EListBox {
 public:
  enum { NOTIFY_DROP = 2374 };
  GDragListBox(int id, QWidget* parent);
  CDragReorder& Drag() { return m_drag; }

 private:
  CDragReorder m_drag;
};
