#pragma once
// EGridWnd: the window of an editable grid (EGrid): a table view whose
// moves, keys, clicks and cell editors all go through its grid, so that
// the grid's callbacks see every step. Numbered messages (EWindowMessage)
// sent or posted to it, or to its cells' area by the cell controls, go to
// the grid: 2125 a cell changed, 2128 a cell's list asked for, 2130 a
// cell's value refused, 2132 a record chosen in a cell's lookup combo
// (wParam the column, lParam the combo).
#include <QTableView>

class EGrid;

class EGridWnd : public QTableView {
 public:
  explicit EGridWnd(QWidget* parent = nullptr);
  ~EGridWnd() override;

  using QTableView::edit;

  EGrid* GetGrid() const { return m_grid; }
  void SetGrid(EGrid* grid) { m_grid = grid; }
  // Puts the cell at `index` into edition, as the grid allows; false when
  // it does not.
  bool EditCell(const QModelIndex& index);
  // Closes the cell editor without any other step.
  void CloseCellEditor(QWidget* editor);
  // The scroll bars' ranges made from the rows now, at once.
  void UpdateGeometries() { updateGeometries(); }
  // The property a cell editor's line holds true while the last key typed
  // was refused (the cell then shows a red frame).
  static constexpr const char* kRefusedKey = "egridRefusedKey";

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  EGrid* m_grid = nullptr;
};
