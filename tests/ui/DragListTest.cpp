// Lists put in order by dragging: the move of an item, the automatic
// scrolling beyond the list, and what the parent is told.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/ui/CommandPage.h"
#include "ui/controls/ECommandMessage.h"
#include "ui/controls/GDragListBox.h"

namespace {

using Page = CommandPage;

QStringList Texts(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

TEST(DragList, TheScrollIntervalShortensWithTheDistance) {
  const int h = 17;
  EXPECT_EQ(CDragReorder::ScrollInterval(0, h), 250);
  EXPECT_EQ(CDragReorder::ScrollInterval(h - 1, h), 250);
  EXPECT_EQ(CDragReorder::ScrollInterval(3 * h, h), 62);
  EXPECT_EQ(CDragReorder::ScrollInterval(10 * h, h), 22);
}

TEST(DragList, AnItemMovesWhereItIsDropped) {
  EnsureQt();
  const struct {
    int source, target;
    QStringList after;
    int selected;
  } cases[] = {
      {1, 1, {"a", "b", "c", "d"}, 1},   // onto itself: no change
      {0, 2, {"b", "a", "c", "d"}, 1},   // down: before the target
      {3, 1, {"a", "d", "b", "c"}, 1},   // up
      {1, -1, {"a", "c", "d", "b"}, 3},  // below the last item
  };
  for (const auto& c : cases) {
    Page page;
    GDragListBox box(1900, &page);
    QListWidget* list = box.GetList();
    for (const char* t : {"a", "b", "c", "d"}) {
      auto* item = new QListWidgetItem(t, list);
      item->setData(Qt::UserRole, QString(t).toUpper());
    }
    list->setCurrentRow(c.source);
    box.Drag().MoveItem(c.source, c.target);
    EXPECT_EQ(Texts(list), c.after) << c.source << " " << c.target;
    EXPECT_EQ(list->currentRow(), c.selected);
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toString(), list->currentItem()->text().toUpper());
    ASSERT_EQ(page.commands.size(), 1u);
    EXPECT_EQ(page.commands[0], CommandWParam(1900, 1));  // LBN_SELCHANGE
  }
}

TEST(DragList, HoldingThePointerBelowScrollsAndReleasingOutsideMovesNothing) {
  EnsureQt();
  Page page;
  GDragListBox box(1901, &page);
  QListWidget* list = box.GetList();
  for (int i = 0; i < 30; ++i) list->addItem(QString::number(i));
  page.resize(200, 200);
  box.resize(180, 160);
  page.show();
  const int h = list->visualItemRect(list->item(0)).height();
  const int bottom = list->viewport()->height();
  CDragReorder& drag = box.Drag();
  drag.OnButtonDown(list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(drag.Source(), 1);
  drag.OnMouseMove(list->visualItemRect(list->item(2)).center(), true);
  EXPECT_TRUE(drag.Dragging());
  EXPECT_EQ(drag.Target(), 2);
  EXPECT_TRUE(drag.Mark()->isVisible());
  drag.OnMouseMove(QPoint(5, bottom + 3 * h), true);
  EXPECT_EQ(drag.ScrollTimer(), int(CDragReorder::kTimerDown));
  EXPECT_EQ(drag.Interval(), 62);
  EXPECT_EQ(drag.Target(), 3);  // one step at once
  drag.OnMouseMove(QPoint(5, bottom + 10 * h), true);
  EXPECT_EQ(drag.Interval(), 22);
  drag.OnMouseMove(QPoint(5, -3 * h), true);
  EXPECT_EQ(drag.ScrollTimer(), int(CDragReorder::kTimerUp));
  EXPECT_EQ(drag.Interval(), 62);
  drag.OnButtonUp(QPoint(5, bottom + 5 * h));
  EXPECT_EQ(Texts(list).first(), "0");
  EXPECT_EQ(list->item(1)->text(), "1");
  EXPECT_FALSE(drag.Dragging());
  EXPECT_EQ(drag.ScrollTimer(), 0);
  EXPECT_FALSE(drag.Mark()->isVisible());
  EXPECT_EQ(drag.Source(), -1);
  // Only the drop notification: nothing moved, no selection change.
  ASSERT_EQ(page.commands.size(), 1u);
  EXPECT_EQ(page.commands[0], CommandWParam(1901, GDragListBox::NOTIFY_DROP));
}

}  // namespace
