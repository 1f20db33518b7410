#include "tests/e2e/screen/Person.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <cstdlib>

#include "tests/e2e/Driver.h"

namespace e2e::screen {

namespace {

// Clicks at `local` of the top-level window `top`, through its window.
void ClickWindow(QWidget* top, QPoint local) {
  QWindow* handle = top->windowHandle();
  QTest::mouseMove(handle, local);
  QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, local);
  Settle();
}

}  // namespace

QWidget* At(QPoint global) { return QApplication::widgetAt(global); }

bool Click(QWidget* widget, QPoint at) {
  if (!widget) {
    ADD_FAILURE() << "nothing to click";
    return false;
  }
  if (at.isNull()) at = widget->rect().center();
  const QPoint global = widget->mapToGlobal(at);
  const QRect screen = widget->screen()->geometry();
  if (!screen.contains(global)) {
    ADD_FAILURE() << Describe(widget).toStdString() << " shows off the screen, at " << global.x() << "," << global.y();
    return false;
  }
  QWidget* under = At(global);
  if (under != widget && !widget->isAncestorOf(under) && !(under && under->isAncestorOf(widget) && under == widget->parentWidget())) {
    // A widget's own children (a line edit's button, a combo's edit) take
    // the click as its parts.
    if (!under || !(under->focusProxy() == widget || widget->focusProxy() == under)) {
      ADD_FAILURE() << Describe(widget).toStdString() << " is covered by "
                    << (under ? Describe(under).toStdString() : std::string("nothing"));
      return false;
    }
  }
  QWidget* top = widget->window();
  ClickWindow(top, top->mapFromGlobal(global));
  return true;
}

bool ClickCell(QAbstractItemView* grid, int row, int column) {
  const QRect cell = grid->visualRect(grid->model()->index(row, column));
  if (cell.isEmpty()) {
    ADD_FAILURE() << "cell " << row << "," << column << " is not shown";
    return false;
  }
  return Click(grid->viewport(), cell.center());
}

bool ClickClose(QMdiSubWindow* window) {
  QStyleOptionTitleBar option;
  option.initFrom(window);
  option.subControls = QStyle::SC_All;
  option.titleBarFlags = window->windowFlags();
  option.titleBarState = window->windowState() | Qt::WindowActive;
  option.state |= QStyle::State_Active;
  option.text = window->windowTitle();
  const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
  option.rect = QRect(0, 0, window->width(), height);
  const QRect close = window->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window);
  if (close.isEmpty()) {
    ADD_FAILURE() << "the window " << window->windowTitle().toStdString() << " has no close button";
    return false;
  }
  const QPoint global = window->mapToGlobal(close.center());
  if (!window->screen()->geometry().contains(global)) {
    ADD_FAILURE() << "the close button of " << window->windowTitle().toStdString() << " is off the screen";
    return false;
  }
  QWidget* top = window->window();
  ClickWindow(top, top->mapFromGlobal(global));
  return true;
}

void Keys(const QString& text) {
  for (const QChar ch : text) {
    QWindow* focus = QGuiApplication::focusWindow();
    if (!focus) {
      ADD_FAILURE() << "no window has the focus for \"" << text.toStdString() << "\"";
      return;
    }
    if (ch == u'\t') QTest::keyClick(focus, Qt::Key_Tab);
    else QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, ch, Qt::NoModifier);
    Settle();
  }
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWindow* focus = QGuiApplication::focusWindow();
  if (!focus) {
    ADD_FAILURE() << "no window has the focus";
    return;
  }
  QTest::keyClick(focus, key, modifiers);
  Settle();
}

QStringList VisibleTitles(QAbstractItemView* view) {
  QStringList titles;
  auto* table = qobject_cast<QTableView*>(view);
  QHeaderView* header = table ? table->horizontalHeader() : nullptr;
  if (!header || !header->isVisible() || header->height() < header->fontMetrics().height()) return titles;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0) continue;
    const int x = header->sectionViewportPosition(logical);
    if (x + header->sectionSize(logical) <= 0 || x >= header->viewport()->width()) continue;
    // Only a title the strip draws counts: some of its pixels stand out
    // from the strip's background.
    const QRect place(x, 0, header->sectionSize(logical), header->height());
    const QImage image = header->grab(place.intersected(header->rect())).toImage();
    const QColor background = image.pixelColor(1, 1);
    int ink = 0;
    for (int py = 0; py < image.height(); ++py)
      for (int px = 2; px < image.width() - 2; ++px)
        if (std::abs(image.pixelColor(px, py).lightness() - background.lightness()) > 80) ++ink;
    if (ink < 6) continue;
    titles << Plain(header->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  return titles;
}

}  // namespace e2e::screen
