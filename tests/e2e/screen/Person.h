#pragma once
// A person at the screen: a click lands where a widget shows, through its
// top-level window as the window system hands it over (the widget under
// the pointer takes it, whatever covers it), and keys go to whatever holds
// the focus. Nothing gives the focus or selects a text in code.
#include <QPoint>
#include <QString>
#include <Qt>

class QAbstractItemView;
class QMdiSubWindow;
class QWidget;

namespace e2e::screen {

// A left click at `at` in `widget` (its middle when null); false, with a
// failure, when the place is not on the screen or another widget shows
// there.
bool Click(QWidget* widget, QPoint at = {});
// A left click in the middle of the cell (`row`, `column`) of `grid`.
bool ClickCell(QAbstractItemView* grid, int row, int column);
// A click on the close button of the document window's title bar.
bool ClickClose(QMdiSubWindow* window);
// `text` typed key by key into whatever holds the focus ("\t" is Tab).
void Keys(const QString& text);
// One key, with `modifiers`, into whatever holds the focus.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The widget that shows at the global point `global`, as the pointer finds
// it; null when none.
QWidget* At(QPoint global);
// The column titles that `grid`'s header draws, left to right, for the
// visible sections; empty when the header is hidden or has no height.
QStringList VisibleTitles(QAbstractItemView* grid);

}  // namespace e2e::screen
