// The editable list of the settings pages: its item limit, its switches and
// what it tells its page.
#include <gtest/gtest.h>

#include <QToolButton>
#include <QtTest/QTest>
#include <vector>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/EListBox.h"

namespace list_box_test {

namespace {

class Page : public QWidget {
 public:
  std::vector<std::pair<int, intptr_t>> received;

 protected:
  bool event(QEvent* event) override {
    if (EWindowMessage* message = EWindowMessage::From(event)) {
      received.emplace_back(message->message, message->wParam);
      return true;
    }
    return QWidget::event(event);
  }
};

TEST(ListBox, NoNewItemAtTheLimitOrWhenSwitchedOff) {
  EnsureQt();
  const struct {
    int limit, items;
    bool allowed;
    int after;  // count after Insert and New
  } cases[] = {
      {256, 255, true, 257 - 1},  // one below the limit: one more, then full
      {256, 256, true, 256},
      {15, 15, true, 15},
      {15, 3, false, 3},
  };
  for (const auto& c : cases) {
    Page page;
    EListBox box(200, &page);
    box.SetItemLimit(c.limit);
    for (int i = 0; i < c.items; ++i) box.GetList()->addItem(QString::number(i));
    box.EnableNew(c.allowed);
    QTest::keyClick(box.GetList(), Qt::Key_Insert);
    box.GetButton(EListBox::kNew)->click();
    EXPECT_EQ(box.GetList()->count(), c.after) << c.limit << " " << c.items;
  }
}

TEST(ListBox, DeletionsAndMovesAreToldToThePage) {
  EnsureQt();
  Page page;
  EListBox box(200, &page);
  box.GetList()->addItems({QStringLiteral("M."), QStringLiteral("Mme"), QStringLiteral("Mlle")});
  box.GetList()->setCurrentRow(0);
  box.GetButton(EListBox::kDown)->click();
  box.GetButton(EListBox::kUp)->click();
  box.GetList()->setCurrentRow(2);
  box.GetButton(EListBox::kDelete)->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(page.received.size(), 3u);
  EXPECT_EQ(page.received[0].first, int(EListBox::WM_ITEM_DOWN));
  EXPECT_EQ(page.received[1].first, int(EListBox::WM_ITEM_UP));
  EXPECT_EQ(page.received[2].first, int(EListBox::WM_ITEM_DELETED));
  EXPECT_EQ(page.received[2].second, box.GetList()->currentRow());
  EXPECT_EQ(box.GetList()->count(), 2);
  box.EnableDelete(false);
  box.OnDelete();
  EXPECT_EQ(box.GetList()->count(), 2);
}

}  // namespace

}  // namespace list_box_test
