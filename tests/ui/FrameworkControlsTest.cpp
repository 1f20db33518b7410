// The framework controls of the forms: link button, button edits, title
// statics, and the date field as a grid's cell editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <cstring>
#include <string>
#include <vector>

#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GControls.h"

namespace {

// A window recording the numbered messages it receives.
class Recorder : public QWidget {
 public:
  bool event(QEvent* event) override {
    if (auto* message = EWindowMessage::From(event)) {
      got.push_back({message->message, message->wParam, message->lParam});
      return true;
    }
    return QWidget::event(event);
  }
  struct Got {
    int message;
    intptr_t wParam, lParam;
  };
  std::vector<Got> got;
};

TEST(FrameworkControls, ALinkButtonNeverStartsAProgramAndItsClickReachesTheParent) {
  EnsureQt();
  QWidget form;
  GURLButton link(900, &form);
  bool parentHeard = false;
  QObject::connect(&link, &QPushButton::clicked, &form, [&] { parentHeard = true; });
  link.SetURL(Chaine("/bin/sh"));
  link.click();
  EXPECT_EQ(link.GetLastResult(), 5);
  EXPECT_TRUE(parentHeard);
  link.SetURL(Chaine("file:///bin/sh"));
  link.click();
  EXPECT_LE(link.GetLastResult(), 32);
}

// A group box frames controls and handles nothing: what is typed in an
// edit drawn in one, or in a box within a box, reaches the window the boxes
// stand in, as it does beside them; an owner set by hand still wins.
TEST(FrameworkControls, WhatIsTypedInAGroupBoxReachesTheWindowAroundIt) {
  EnsureQt();
  Recorder form, other;
  auto* outer = new QGroupBox(QStringLiteral("Carte"), &form);
  auto* inner = new QGroupBox(QStringLiteral("Gain"), outer);
  (new QVBoxLayout(outer))->addWidget(inner);
  auto* beside = new EEdit(920, &form);
  auto* framed = new EEdit(921, outer);
  auto* nested = new EEdit(922, inner);
  (new QVBoxLayout(inner))->addWidget(nested);
  auto* owned = new EEdit(923, inner);
  SetOwnerWindow(owned, &other);
  for (EEdit* edit : {beside, framed, nested, owned}) QTest::keyClicks(edit, QStringLiteral("5"));
  std::vector<intptr_t> heard;
  for (const Recorder::Got& got : form.got)
    if (got.message == EControl::WM_CONTROL_MODIFIED) heard.push_back(got.wParam);
  EXPECT_EQ(heard, (std::vector<intptr_t>{920, 921, 922}));
  ASSERT_FALSE(other.got.empty());
  EXPECT_EQ(other.got.back().wParam, 923);
}

TEST(FrameworkControls, ButtonEditsAskTheirParentAndStaticsTakeTheirFonts) {
  EnsureQt();
  Recorder form;
  GEditTime time(910, &form);
  GFileNameEdit file(911, &form);
  time.GetButton()->trigger();
  file.GetButton()->trigger();
  ASSERT_EQ(form.got.size(), 2u);
  EXPECT_EQ(form.got[0].message, 2128);
  EXPECT_EQ(form.got[0].wParam, 910);
  EXPECT_EQ(form.got[0].lParam, reinterpret_cast<intptr_t>(&time));
  EXPECT_EQ(form.got[1].wParam, 911);
  EXPECT_EQ(time.GetImage(), 4784);
  EXPECT_EQ(file.GetImage(), 4736);

  GStatic title(912, &form), bold(913, &form);
  title.SetTitleFont();
  bold.SetBoldFont();
  EXPECT_EQ(title.font().family(), QStringLiteral("Verdana"));
  EXPECT_EQ(title.font().pixelSize(), 18);
  EXPECT_EQ(title.font().weight(), QFont::ExtraBold);
  EXPECT_EQ(bold.font().weight(), QFont::Bold);
}

TEST(FrameworkControls, ADateCellEditorTellsItsGridWhenLeftOrRefused) {
  EnsureQt();
  Recorder grid;
  GDateEdit date(920, &grid);
  QWidget inGrid(&grid), outside;
  date.SetInGrid(true);
  date.SetLimits(EDate(2024, 1, 1), EDate(2024, 12, 31));
  date.SetDate(EDate(2024, 6, 1));
  // Inside the grid, in range: nothing to tell.
  date.OnKillFocus(&inGrid);
  EXPECT_TRUE(grid.got.empty());
  // Leaving the grid: 2131.
  date.OnKillFocus(&outside);
  ASSERT_EQ(grid.got.size(), 1u);
  EXPECT_EQ(grid.got[0].message, 2131);
  // Out of range: refused, with the control number; the date stays.
  grid.got.clear();
  date.SetDate(EDate(2025, 1, 1));
  date.OnKillFocus(&inGrid);
  ASSERT_EQ(grid.got.size(), 1u);
  EXPECT_EQ(grid.got[0].message, 2130);
  EXPECT_EQ(grid.got[0].wParam, 920);
  EXPECT_EQ(date.GetDate(), EDate(2025, 1, 1));
  // While skipping, leaving checks nothing.
  grid.got.clear();
  date.SetSkipKillFocus(true);
  date.OnKillFocus(&outside);
  EXPECT_TRUE(grid.got.empty());
}

}  // namespace

namespace {

// A combo of the forms: the record's value shown, the user's choice taken,
// an unchanged selection taking nothing when the focus goes, and a cell
// editor telling its grid when left.
TEST(FrameworkControls, AComboShowsAndTakesItsFieldAndLeavesAnUnchangedValueAlone) {
  EnsureQt();
  Recorder grid;
  GComboBox combo(930, &grid);
  combo.addItems({QStringLiteral("Nord"), QStringLiteral("Sud")});
  char record[12] = "Sud";
  EFieldDesc field;
  field.width = 10;
  combo.Bind(field);
  EControl::SetOrigin(&combo, record);
  EXPECT_EQ(combo.currentText(), QStringLiteral("Sud"));
  EXPECT_TRUE(grid.got.empty());  // showing is no change

  QWidget inGrid(&grid), outside;
  combo.OnKillFocus(&inGrid);
  combo.OnKillFocus(&outside);
  EXPECT_TRUE(grid.got.empty());  // not a cell editor, nothing changed

  combo.setCurrentIndex(0);
  emit combo.activated(0);  // the user's pick
  EXPECT_STREQ(record, "Nord");
  ASSERT_EQ(grid.got.size(), 1u);
  EXPECT_EQ(grid.got[0].message, int(EControl::WM_CONTROL_MODIFIED));
  EXPECT_EQ(grid.got[0].wParam, 930);

  combo.SetInGrid(true);
  grid.got.clear();
  combo.OnKillFocus(&outside);
  ASSERT_EQ(grid.got.size(), 1u);  // the grid is told it was left, nothing more
  EXPECT_EQ(grid.got[0].message, int(GComboBox::WM_CELL_LEFT_GRID));
  EXPECT_STREQ(record, "Nord");

  // A selection made without the value being taken is taken as the focus goes.
  grid.got.clear();
  combo.setCurrentIndex(1);
  EXPECT_STREQ(record, "Nord");
  combo.OnKillFocus(&inGrid);
  EXPECT_STREQ(record, "Sud");
  ASSERT_EQ(grid.got.size(), 1u);
  EXPECT_EQ(grid.got[0].message, int(EControl::WM_CONTROL_MODIFIED));

  // A field of raw bytes shows nothing.
  field.type = -1;
  combo.Bind(field);
  std::strcpy(record, "Nord");
  combo.UpdateFromRecord();
  EXPECT_EQ(combo.currentText(), QStringLiteral("Sud"));
}

}  // namespace
