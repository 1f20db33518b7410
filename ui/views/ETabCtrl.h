#pragma once
// ETabCtrl: the tab strip of the record views and dialogs. Each tab the user
// picks, the current one again included, is posted to the parent as
// message 2125 (wParam the control's number, lParam the tab's index).
#include <QTabBar>

class ETabCtrl : public QTabBar {
 public:
  enum { WM_TAB_CHANGED = 2125 };
  ETabCtrl(int id, QWidget* parent);
  int GetPreviousSelection() const { return m_previous; }

 private:
  int m_id;
  int m_previous = -1;
};
