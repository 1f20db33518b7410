#include "framework/orvasse/grid/EGridWnd.h"

#include <QApplication>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"

namespace {

// The line edit of a cell editor: itself, or an editable combo's.
QLineEdit* LineOf(QWidget* editor) {
  if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->isEditable()) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(editor);
}

// Cell editors come from the grid; their values go into the grid's buffer
// as they change, so the delegate only hands their keys to the grid and
// keeps them open when the focus goes elsewhere.
class EGridDelegate : public QStyledItemDelegate {
 public:
  explicit EGridDelegate(EGridWnd* window) : QStyledItemDelegate(window), m_window(window) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    EGrid* grid = m_window->GetGrid();
    QWidget* editor = grid ? grid->CreateEditor(parent) : nullptr;
    if (editor) {
      QObject::connect(editor, &QObject::destroyed, m_window, [window = m_window, editor] {
        if (EGrid* g = window->GetGrid()) g->OnEditorGone(editor);
      });
      // A key the cell refuses (a letter in a number) is refused in sight:
      // a beep, and the cell framed in red until a key it takes.
      if (QLineEdit* line = LineOf(editor)) {
        QObject::connect(line, &QLineEdit::inputRejected, line, [line] {
          QApplication::beep();
          if (line->property(EGridWnd::kRefusedKey).toBool()) return;
          line->setProperty(EGridWnd::kRefusedKey, true);
          line->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #d00000; }"));
        });
        QObject::connect(line, &QLineEdit::textEdited, line, [line] {
          if (!line->property(EGridWnd::kRefusedKey).toBool()) return;
          line->setProperty(EGridWnd::kRefusedKey, false);
          line->setStyleSheet(QString());
        });
      }
    }
    return editor;
  }
  void setEditorData(QWidget* editor, const QModelIndex&) const override {
    // Shown once: later changes of the row must not retype under the user.
    if (editor->property(kShown).toBool()) return;
    editor->setProperty(kShown, true);
    if (EControl* control = EControl::Of(editor)) control->UpdateFromRecord();
    // A character typed into the cell replaces what it shows.
    if (QLineEdit* line = LineOf(editor)) line->selectAll();
  }
  // Editors the view lets go of by itself (its rows reset or removed) are
  // gone for the grid too, which must not close them again.
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (EGrid* grid = m_window->GetGrid()) grid->OnEditorGone(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
  }
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    EGrid* grid = m_window->GetGrid();
    if (!editor || !grid) return false;
    if (event->type() == QEvent::KeyPress) return grid->HandleKey(static_cast<QKeyEvent*>(event), true);
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // The first click into an editor the user has not typed in selects
      // its whole value, as a click on a cell does: what is typed next
      // replaces it. Later clicks place the cursor.
      QLineEdit* line = LineOf(editor);
      if (line && line == object && !line->isModified() && !line->property(kClicked).toBool()) {
        line->setProperty(kClicked, true);
        line->selectAll();
        return true;
      }
    }
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
      // Back in a cell it had not changed, the user types over its value.
      if (QLineEdit* line = LineOf(editor); line && !line->isModified()) line->selectAll();
    }
    if (event->type() == QEvent::ShortcutOverride) {
      // Keys the grid moves with must reach the filter, not a shortcut.
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) event->accept();
      return false;
    }
    return false;
  }

 private:
  static constexpr const char* kShown = "egridShown";
  static constexpr const char* kClicked = "egridClicked";
  EGridWnd* m_window;
};

}  // namespace

EGridWnd::EGridWnd(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new EGridDelegate(this));
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setTabKeyNavigation(false);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& point) {
    if (m_grid) m_grid->OnMenu(1, horizontalHeader()->mapTo(this, point));
  });
  connect(verticalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& point) {
    if (m_grid) m_grid->OnMenu(2, verticalHeader()->mapTo(this, point));
  });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
    if (m_grid) m_grid->OnColumnResized(col, width);
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int height) {
    if (m_grid) m_grid->OnRowResized(row, height);
  });
  connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) {
    if (m_grid) m_grid->OnSelectorClicked(row);
  });
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int logical, int from, int to) {
    if (!m_grid || m_grid->OnColumnMoved(from, to)) return;
    QHeaderView* header = horizontalHeader();
    const QSignalBlocker blocker(header);
    header->moveSection(header->visualIndex(logical), from);
  });
}

EGridWnd::~EGridWnd() {
  // The editors still open go with the base class, after this window has
  // stopped being an EGridWnd: their end must not call back into it.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, &QObject::destroyed, this, nullptr);
  if (m_grid) m_grid->OnWindowGone();
}

bool EGridWnd::EditCell(const QModelIndex& index) { return edit(index, QAbstractItemView::AllEditTriggers, nullptr); }

void EGridWnd::CloseCellEditor(QWidget* editor) {
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool EGridWnd::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!m_grid || !index.isValid()) return false;
  if (trigger == QAbstractItemView::CurrentChanged || trigger == QAbstractItemView::SelectedClicked) return false;
  if (trigger != QAbstractItemView::AllEditTriggers && trigger != QAbstractItemView::NoEditTriggers) {
    if (!(editTriggers() & trigger)) return false;
  }
  if (index.row() != m_grid->GetFocusRow() || index.column() != m_grid->GetFocusModelCol()) return false;
  const int row = m_grid->GetFocusRow(), col = m_grid->GetFocusModelCol();
  if (!m_grid->BeginCellEdit()) {
    // Sent to another cell: the key that was to open this one goes there.
    const bool moved = m_grid->GetFocusRow() != row || m_grid->GetFocusModelCol() != col;
    if (!moved || !event || event->type() != QEvent::KeyPress) return false;
    if (!m_grid->GetEditor()) m_grid->EditCurrent();
    QWidget* editor = m_grid->GetEditor();
    if (!editor) return false;
    editor->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* line = LineOf(editor); line && !line->isModified()) line->selectAll();
    QCoreApplication::sendEvent(editor, event);
    return true;
  }
  return QTableView::edit(index, trigger, event);
}

void EGridWnd::keyPressEvent(QKeyEvent* event) {
  if (m_grid && m_grid->HandleKey(event, false)) return;
  // The cell is in edition but the grid has the focus (its editor opened
  // as the focus came to the cell, or a click took the focus back): a
  // typed character goes to the editor over its text, as the key that
  // opens an editor does, rather than to the view, which would drop it.
  QWidget* editor = m_grid ? m_grid->GetEditor() : nullptr;
  const bool typed = !event->text().isEmpty() && event->text().front().isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (editor && typed && editor->isVisible() && editor->isEnabled()) {
    editor->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* line = LineOf(editor); line && !line->isModified()) line->selectAll();
    QCoreApplication::sendEvent(editor, event);
    return;
  }
  QTableView::keyPressEvent(event);
}

void EGridWnd::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  setFocus();
  if (!m_grid || !index.isValid()) return;
  if (event->button() == Qt::LeftButton) m_grid->OnCellPressed(index.row(), index.column());
}

void EGridWnd::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (m_grid && index.isValid() && event->button() == Qt::LeftButton) m_grid->OnCellDoubleClicked(index.row());
}

void EGridWnd::contextMenuEvent(QContextMenuEvent* event) {
  if (m_grid) m_grid->OnMenu(0, viewport()->mapTo(this, event->pos()));
}

void EGridWnd::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Moves that did not come through the grid (a selector clicked, keys
  // left to the view) are asked of the grid like the others; a refused
  // one puts the view back on the grid's focus.
  if (!m_grid || !current.isValid() || m_grid->IsSyncing()) return;
  if (current.row() == m_grid->GetFocusRow() && current.column() == m_grid->GetFocusModelCol()) return;
  if (!m_grid->MoveTo(current.row(), current.column())) m_grid->SyncView();
}

// Tab with the focus on the grid itself (a cell that opened no editor)
// moves between the cells as it does from an editor; the toolkit would
// take the focus to the next widget first.
bool EGridWnd::focusNextPrevChild(bool next) {
  const QWidget* focus = QApplication::focusWidget();
  if (m_grid && (!focus || focus == this || focus == viewport())) {
    QKeyEvent key(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
    if (m_grid->HandleKey(&key, false)) return true;
  }
  return QTableView::focusNextPrevChild(next);
}

bool EGridWnd::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (m_grid && m_grid->OnWindowMessage(message)) return true;
  }
  return QTableView::event(event);
}

bool EGridWnd::viewportEvent(QEvent* event) {
  // Cell controls live on the viewport and tell their parent.
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (m_grid && m_grid->OnWindowMessage(message)) return true;
  }
  return QTableView::viewportEvent(event);
}
