#pragma once
// EListBox: the editable list of the settings pages, with New, Delete,
// Move up and Move down buttons (ids 10033, 10035, 10036, 10037) and an
// item limit (256 unless the page sets another). The parent is told of a
// deletion (2350, wParam the selection afterwards) and of moves (2352 up,
// 2351 down), posted.
#include <QListWidget>

class QToolButton;

class EListBox : public QWidget {
 public:
  enum { kNew = 10033, kDelete = 10035, kUp = 10036, kDown = 10037 };
  enum { WM_ITEM_DELETED = 2350, WM_ITEM_DOWN = 2351, WM_ITEM_UP = 2352 };

  EListBox(int id, QWidget* parent);

  void SetItemLimit(int limit) { m_limit = limit; }
  int GetItemLimit() const { return m_limit; }
  void EnableNew(bool on);
  void EnableDelete(bool on);
  QListWidget* GetList() const { return m_list; }
  QToolButton* GetButton(int id) const;

  // The buttons' actions.
  void OnNew();
  void OnDelete();
  void OnMove(bool up);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool CanAdd() const { return m_newAllowed && m_list->count() < m_limit; }

  QListWidget* m_list;
  int m_limit = 256;
  bool m_newAllowed = true;
  bool m_deleteAllowed = true;
};
