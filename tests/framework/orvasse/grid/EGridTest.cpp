// The editable grid: the order of its callbacks for cells and rows, the
// refusals that keep a cell or a row in edition, new rows at the end and
// between two lines, lookup choices delivered again, deletions, heights.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/ELoc.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "tests/fixtures/FrenchFormats.h"
#include "tests/framework/orvasse/grid/GridFixture.h"

namespace {

using Log = std::vector<std::string>;

TEST_F(GridTest, EnteringEditingAndLeavingACellAndARowCallBackInOrder) {
  AddLines(3);
  Open();
  ASSERT_EQ(m_grid.GetFocusRow(), 0);
  const long first = m_grid.GetLine(0), second = m_grid.GetLine(1);

  // A key typed on the focused cell puts it into edition.
  QTest::keyClicks(&m_window, "7");
  ASSERT_NE(m_grid.GetEditor(), nullptr);
  EXPECT_EQ(m_msg.log, (Log{"IsEditCol 304", "OnSetFocuscontrol", "GetControl 304", "SetModifyLine 1",
                            "OnModifyControl 304"}));
  EXPECT_EQ(Price(m_grid.GetBuffer()), "7.00");  // in the buffer at once
  EXPECT_EQ(StoredPrice(10), "2.50");                                 // not yet written

  m_msg.log.clear();
  Key(Qt::Key_Tab);
  EXPECT_EQ(m_msg.log, (Log{"BeforeWriteCol 304", "AfterWriteCol 304", "OnSetFocusCol 303"}));
  EXPECT_EQ(m_grid.GetEditor(), nullptr);
  EXPECT_EQ(m_grid.GetFocusCol(), colQty);
  EXPECT_EQ(StoredPrice(10), "2.50");

  m_msg.log.clear();
  Key(Qt::Key_Down);
  EXPECT_EQ(m_msg.log, (Log{"BeforeWriteLine 10", "AfterWriteLine 10", "OnSetFocusLine " + std::to_string(second) + " 303",
                            "OnSetFocusCol 303"}));
  EXPECT_EQ(StoredPrice(10), "7.00");
  // The record as it was before the edit, before and after its write.
  EXPECT_EQ(m_msg.oldPrice, "2.50");
  EXPECT_EQ(m_msg.oldPriceAfter, "2.50");
  EXPECT_EQ(m_grid.GetFocusLine(), second);
  EXPECT_FALSE(m_lines->IsInTransaction());

  // An unchanged row is left without a write.
  m_msg.log.clear();
  Key(Qt::Key_Up);
  EXPECT_EQ(m_msg.log, (Log{"OnSetFocusLine " + std::to_string(first) + " 303", "OnSetFocusCol 303"}));
}

TEST_F(GridTest, ARefusedCellKeepsItsEditorAndARefusedRowStaysInEdition) {
  AddLines(3);
  Open();
  m_msg.refuseCol = colPrice;
  Type("9");
  m_msg.log.clear();
  Key(Qt::Key_Tab);
  EXPECT_EQ(m_msg.log, (Log{"BeforeWriteCol 304"}));
  EXPECT_NE(m_grid.GetEditor(), nullptr);
  EXPECT_EQ(m_grid.GetFocusCol(), colPrice);
  // Nor can the row be left while its cell is refused.
  Key(Qt::Key_Down);
  EXPECT_EQ(m_grid.GetFocusRow(), 0);

  m_msg.refuseCol = 0;
  m_msg.refuseLine = true;
  m_msg.log.clear();
  Key(Qt::Key_Down);
  EXPECT_EQ(m_msg.log, (Log{"BeforeWriteCol 304", "AfterWriteCol 304", "BeforeWriteLine 10"}));
  EXPECT_EQ(m_grid.GetFocusRow(), 0);
  EXPECT_EQ(m_window.currentIndex().row(), 0);
  EXPECT_TRUE(m_grid.IsModifyLineState());
  EXPECT_EQ(Price(m_grid.GetBuffer()), "9.00");
  EXPECT_EQ(StoredPrice(10), "2.50");
  // A click on another row is refused the same way.
  QTest::mouseClick(m_window.viewport(), Qt::LeftButton, {}, m_window.visualRect(m_window.model()->index(2, 0)).center());
  EXPECT_EQ(m_grid.GetFocusRow(), 0);
  EXPECT_FALSE(m_lines->IsInTransaction());

  m_msg.refuseLine = false;
  Key(Qt::Key_Down);
  EXPECT_EQ(m_grid.GetFocusRow(), 1);
  EXPECT_EQ(StoredPrice(10), "9.00");
}

TEST_F(GridTest, EscapeGivesBackTheCellThenTheRow) {
  AddLines(2);
  Open();
  Type("5");
  Key(Qt::Key_Tab);
  Type("3.25");
  m_msg.log.clear();
  Key(Qt::Key_Escape);  // the price is given back, the quantity stays
  EXPECT_EQ(m_msg.log, (Log{"OnCancel 0"}));
  EXPECT_EQ(Price(m_grid.GetBuffer()), "5.00");
  EXPECT_EQ(m_grid.GetEditor(), nullptr);
  m_msg.log.clear();
  Key(Qt::Key_Escape);  // the whole record
  EXPECT_EQ(m_msg.log, (Log{"SetModifyLine 0", "OnCancel 1"}));
  EXPECT_EQ(Price(m_grid.GetBuffer()), "2.50");
  Key(Qt::Key_Down);
  EXPECT_EQ(StoredPrice(10), "2.50");
}

TEST_F(GridTest, NewRowsAtTheEndAndBetweenTwoLinesAreFilledFromTheirNeighbours) {
  AddLines(3);
  Open();
  ASSERT_EQ(Numbers(), (std::vector<int16_t>{10, 20, 30, -1}));

  // -1: the new-line row after the last line; its record is prepared when
  // the user starts on it, from the last line alone.
  m_grid.OnMoveFocus(EGrid::moveNewLine);
  EXPECT_EQ(m_grid.GetFocusLine(), EGrid::lineNew);
  m_msg.log.clear();
  Type("4");
  EXPECT_EQ(m_msg.log.front(), "BeforeInsertLine");
  EXPECT_EQ(m_msg.insertPrevious, 30);
  EXPECT_EQ(m_msg.insertNext, 0);
  Key(Qt::Key_Tab);
  Type("2");
  Key(Qt::Key_Down);  // written, and a new new-line row opened below it, from its first cell
  EXPECT_EQ(m_grid.GetFocusCol(), colPrice);
  EXPECT_EQ(StoredPrice(40), "4.00");
  EXPECT_EQ(m_msg.oldNumber, 0);  // zeroed for a new record
  EXPECT_EQ(m_msg.oldPrice, "0.00");
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 20, 30, 40, -1}));
  EXPECT_EQ(m_grid.GetFocusLine(), EGrid::lineNew);

  // -2: a row opened before the focused line, between it and the one above.
  ASSERT_TRUE(m_grid.SetFocus(1));
  m_msg.log.clear();
  Key(Qt::Key_Insert);
  EXPECT_EQ(m_grid.GetFocusLine(), EGrid::lineInserted);
  EXPECT_EQ(m_grid.GetFocusRow(), 1);
  EXPECT_EQ(m_msg.insertPrevious, 10);
  EXPECT_EQ(m_msg.insertNext, 20);
  Type("2");
  Key(Qt::Key_Down);
  EXPECT_EQ(StoredPrice(15), "2.00");
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 15, 20, 30, 40, -1}));

  // A new row left untouched goes away; Escape removes one too.
  ASSERT_TRUE(m_grid.SetFocus(0));
  Key(Qt::Key_Insert);
  EXPECT_EQ(m_msg.insertPrevious, 0);
  EXPECT_EQ(m_msg.insertNext, 10);
  Key(Qt::Key_Down);
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 15, 20, 30, 40, -1}));
  EXPECT_EQ(m_grid.GetFocusRow(), 0);
  Key(Qt::Key_Insert);
  Type("8");
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 15, 20, 30, 40, -1}));
  EXPECT_FALSE(Stored(5));
}

TEST_F(GridTest, InsertionSwitchedOffTakesAwayTheFocusedNewRow) {
  AddLines(2);
  Open();
  for (const bool inseree : {false, true}) {
    m_grid.SetModeInsert(true);
    if (inseree) {
      ASSERT_TRUE(m_grid.SetFocus(1));
      Key(Qt::Key_Insert);
      ASSERT_EQ(m_grid.GetFocusLine(), EGrid::lineInserted);
    } else {
      m_grid.OnMoveFocus(EGrid::moveNewLine);
      ASSERT_EQ(m_grid.GetFocusLine(), EGrid::lineNew);
    }
    m_grid.SetModeInsert(false);
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 20})) << inseree;
    EXPECT_EQ(m_grid.GetFocusRow(), -1) << inseree;
    m_grid.Reset();
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 20})) << inseree;
  }
}

TEST_F(GridTest, ARecordThatCannotBeWrittenStaysInEdition) {
  AddLines(2);
  Open();
  m_grid.OnMoveFocus(EGrid::moveNewLine);
  Type("1");
  // The number the new line was given belongs to another line already.
  Put<int16_t>(m_grid.GetBuffer(), line::number, 10);
  m_msg.log.clear();
  Key(Qt::Key_Up);
  EXPECT_EQ(m_msg.log, (Log{"BeforeWriteCol 304", "AfterWriteCol 304", "BeforeWriteLine 10"}));
  EXPECT_EQ(m_grid.GetFocusLine(), EGrid::lineNew);
  EXPECT_TRUE(m_grid.IsModifyLineState());
  EXPECT_FALSE(m_lines->IsInTransaction());
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 20, -1}));
  Put<int16_t>(m_grid.GetBuffer(), line::number, 25);
  Key(Qt::Key_Up);
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 20, 25, -1}));
}

TEST_F(GridTest, CellsRefuseWhatTheirFieldCannotHold) {
  AddLines(1);
  Open();
  m_msg.readOnly = {colQty};
  // Digits, a sign and the field's decimals only; a comma is a point. A
  // key refused shows as a frame on the cell until a key it takes.
  Type("-1x");
  auto* edit = qobject_cast<QLineEdit*>(m_grid.GetEditor());
  ASSERT_TRUE(edit);
  EXPECT_TRUE(edit->property(EGridWnd::kRefusedKey).toBool());
  EXPECT_FALSE(edit->styleSheet().isEmpty());
  Type("2,5");
  EXPECT_FALSE(edit->property(EGridWnd::kRefusedKey).toBool());
  EXPECT_TRUE(edit->styleSheet().isEmpty());
  EXPECT_EQ(edit->text(), QStringLiteral("-12.5"));
  Key(Qt::Key_Tab);
  // A column refused by IsEditCol opens no editor.
  EXPECT_FALSE(m_grid.EditCurrent());
  Key(Qt::Key_Tab);
  Type("le 32");
  Key(Qt::Key_Tab);  // no date: the cell stays to be put right
  EXPECT_EQ(m_grid.GetFocusCol(), colSince);
  qobject_cast<QLineEdit*>(m_grid.GetEditor())->clear();
  Type("29/02/2024");
  Key(Qt::Key_Tab);
  EXPECT_EQ(m_grid.GetFocusCol(), colCount);
  Key(Qt::Key_Space);  // ticked in place
  Key(Qt::Key_Down);
  std::vector<uint8_t> record;
  ASSERT_TRUE(Stored(10, &record));
  EXPECT_EQ(Price(record.data()), "-12.50");
  EXPECT_EQ(Get<int32_t>(record.data(), line::count), 0);  // the default -7 counted as ticked
  const Chaine date = m_grid.GetCellText(0, 2);
  EXPECT_TRUE(date.Find("29") >= 0 && date.Find("2024") >= 0) << date.GetString();
}

// A value typed into a cell replaces the one it showed; one outside the
// column's bounds, or a date that reads as none, is refused with its
// message, the cell kept in edition with its text selected to be typed
// over; the bounds themselves are taken.
std::vector<std::string> g_shown;
TEST_F(GridTest, ATypedValueReplacesTheCellsAndOneOutOfBoundsOrNoDateIsRefused) {
  auto* qty = const_cast<DVariable*>(m_lines->GetRubric()->FindVariable(colQty));
  ASSERT_NE(qty, nullptr);
  qty->SetMinMax(0, 100);
  g_shown.clear();
  SetFieldMessage([](QWidget*, const Chaine& text) { g_shown.emplace_back(text.GetString()); });
  AddLines(1);
  Open();
  ASSERT_TRUE(m_grid.EditCurrent());
  auto* edit = qobject_cast<QLineEdit*>(m_grid.GetEditor());
  ASSERT_NE(edit, nullptr);
  ASSERT_FALSE(edit->text().isEmpty());
  QTest::keyClicks(edit, "10");
  EXPECT_EQ(edit->text(), QStringLiteral("10"));
  EXPECT_EQ(Price(m_grid.GetBuffer()), "10.00");
  Key(Qt::Key_Tab);
  struct Case {
    uint32_t col;
    const char* typed;
    Chaine message;  // empty: taken
  };
  const Case cases[] = {{colQty, "150", ELoc::GetMessage(1)}, {colQty, "-1", ELoc::GetMessage(1)},
                        {colQty, "100", Chaine()},           {colSince, "57.2640", ELoc::GetMessage(0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_EQ(m_grid.GetFocusCol(), c.col);
    g_shown.clear();
    if (!m_grid.GetEditor()) m_grid.EditCurrent();
    edit = qobject_cast<QLineEdit*>(m_grid.GetEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->selectedText(), edit->text());
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
    Key(Qt::Key_Tab);
    if (c.message.IsEmpty()) {
      EXPECT_TRUE(g_shown.empty());
      EXPECT_NE(m_grid.GetFocusCol(), c.col);
      continue;
    }
    EXPECT_FALSE(c.message.IsEmpty());
    EXPECT_EQ(g_shown, (std::vector<std::string>{c.message.GetString()}));
    EXPECT_EQ(m_grid.GetFocusCol(), c.col);
    ASSERT_EQ(m_grid.GetEditor(), edit);
    EXPECT_EQ(edit->selectedText(), edit->text());
  }
  EXPECT_DOUBLE_EQ(Get<double>(m_grid.GetBuffer(), line::qty), 100);
  SetFieldMessage(nullptr);
  qty->ClearMinMax();
}

// Columns added together reach the view in one insertion, with the same
// widths, titles and cells as one at a time; a column refused in between
// (one there already) is left out, and one added after joins as before.
TEST_F(GridTest, ColumnsAddedTogetherReachTheViewOnceAsTheyWouldOneByOne) {
  AddLines(2);
  ASSERT_TRUE(m_grid.Init(&m_window, &m_msg, m_lines.get()));
  int insertions = 0;
  QObject::connect(m_window.model(), &QAbstractItemModel::columnsInserted, &m_window, [&] { ++insertions; });
  m_grid.BeginAddCols();
  ASSERT_TRUE(m_grid.AddCol(colPrice, "Prix", 60));
  ASSERT_TRUE(m_grid.AddCol(colQty, "Quantite", 70));
  EXPECT_FALSE(m_grid.AddCol(colPrice, "Prix", 60));
  EXPECT_EQ(m_window.model()->columnCount(), 0);
  m_grid.EndAddCols();
  EXPECT_EQ(insertions, 1);
  ASSERT_TRUE(m_grid.AddCol(colCount, "Compte", 80));
  EXPECT_EQ(insertions, 2);
  m_grid.Reset();
  ASSERT_EQ(m_window.model()->columnCount(), 3);
  for (int col = 0; col < 3; ++col) EXPECT_EQ(m_window.horizontalHeader()->sectionSize(col), 60 + 10 * col) << col;
  EXPECT_EQ(m_window.model()->headerData(1, Qt::Horizontal).toString(), QString("Quantite"));
  EXPECT_EQ(m_window.model()->data(m_window.model()->index(1, 1)).toString().toStdString(),
            std::string(m_grid.GetCellText(1, 1).GetString()));
  // Nothing added: nothing told.
  m_grid.BeginAddCols();
  m_grid.EndAddCols();
  EXPECT_EQ(insertions, 2);
}

// An integer typed past its field's type (the 32-bit count here) is refused
// as a value out of bounds, never stored wrapped: the cell keeps its old
// value and stays in edition; the type's limit itself is taken and stored.
TEST_F(GridTest, AnIntegerPastItsFieldsTypeIsRefusedAndTheCellKeepsItsValue) {
  SetFieldMessage([](QWidget*, const Chaine& text) { g_shown.emplace_back(text.GetString()); });
  AddLines(2);
  m_window.resize(640, 400);
  ASSERT_TRUE(m_grid.Init(&m_window, &m_msg, m_lines.get()));
  ASSERT_TRUE(m_grid.AddCol(colPrice, "Prix", 60));
  ASSERT_TRUE(m_grid.AddCol(colCount, "Compte", 80));
  m_grid.SetModeEdit(true);
  m_window.show();
  m_grid.Reset();
  ASSERT_TRUE(m_grid.SetFocusCol(colCount));
  const int32_t old = Get<int32_t>(m_grid.GetBuffer(), line::count);
  for (const char* typed : {"2147483648", "-2147483649", "99999999999999999999"}) {
    SCOPED_TRACE(typed);
    g_shown.clear();
    if (!m_grid.GetEditor()) {
      ASSERT_TRUE(m_grid.EditCurrent());
    }
    auto* edit = qobject_cast<QLineEdit*>(m_grid.GetEditor());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    EXPECT_EQ(edit->text(), QString::fromUtf8(typed));
    EXPECT_EQ(Get<int32_t>(m_grid.GetBuffer(), line::count), old);
    Key(Qt::Key_Tab);
    EXPECT_EQ(g_shown, (std::vector<std::string>{ELoc::GetMessage(1).GetString()}));
    EXPECT_EQ(m_grid.GetFocusCol(), colCount);
    EXPECT_EQ(m_grid.GetEditor(), edit);
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_EQ(Get<int32_t>(m_grid.GetBuffer(), line::count), old);
  }
  g_shown.clear();
  Type("-2147483648");  // over the refused text, selected
  EXPECT_EQ(Get<int32_t>(m_grid.GetBuffer(), line::count), INT32_MIN);
  Key(Qt::Key_Tab);
  EXPECT_TRUE(g_shown.empty());
  EXPECT_NE(m_grid.GetFocusCol(), colCount);
  if (m_grid.GetFocusRow() == 0) Key(Qt::Key_Down);
  std::vector<uint8_t> record;
  ASSERT_TRUE(Stored(10, &record));
  EXPECT_EQ(Get<int32_t>(record.data(), line::count), INT32_MIN);
  SetFieldMessage(nullptr);
}

TEST_F(GridTest, AChoiceInALookupCellIsDeliveredAgainByMessage2132) {
  AddLines(1);
  Open();
  ASSERT_TRUE(m_grid.AddCol(colFamily, "Famille", 60));
  ASSERT_EQ(m_grid.GetColKind(colFamily), EGrid::kindCombo);
  m_grid.OnMoveFocus(EGrid::moveNewLine);
  ASSERT_TRUE(m_grid.SetFocusCol(colFamily));
  ASSERT_TRUE(m_grid.EditCurrent());
  auto* combo = dynamic_cast<EEditCombo*>(m_grid.GetEditor());
  ASSERT_NE(combo, nullptr);
  m_msg.log.clear();
  combo->SetData(combo->GetData()->GetLast(0));  // "G" chosen in the list
  EXPECT_EQ(m_msg.log, (Log{"OnSetData 301"}));
  EXPECT_EQ(GetText(m_grid.GetBuffer(), line::family, 6), "G");

  m_msg.log.clear();
  PostWindowMessage(&m_window, EEditCombo::WM_VALUE_FROM_TABLE, colFamily, reinterpret_cast<intptr_t>(combo));
  EXPECT_TRUE(m_msg.log.empty());  // posted: on the next turn of the loop
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(m_msg.log, (Log{"OnSetData 301"}));
}

// Message 2130 from a cell's control (its number) refuses the cell; posted
// by the list window that closed (the control itself), it only gives the
// cell its focus back, and once the cell was left it names no cell.
TEST_F(GridTest, Message2130RefusesACellOnlyFromItsControl) {
  AddLines(1);
  Open();
  m_window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
  ASSERT_TRUE(m_grid.AddCol(colFamily, "Famille", 60));
  m_grid.OnMoveFocus(EGrid::moveNewLine);
  const auto editFamily = [this] {
    EXPECT_TRUE(m_grid.SetFocusCol(colFamily));
    Type("G");
    return dynamic_cast<EEditCombo*>(m_grid.GetEditor());
  };

  // The list chosen from closes: the cell has the focus and is left.
  EEditCombo* combo = editFamily();
  ASSERT_NE(combo, nullptr);
  m_window.setFocus();
  PostWindowMessage(combo->parentWidget(), EGrid::kCellRefused, reinterpret_cast<intptr_t>(combo), 0);
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(m_grid.GetEditor(), combo);
  EXPECT_EQ(QApplication::focusWidget(), combo);
  Key(Qt::Key_Backtab);
  EXPECT_NE(m_grid.GetFocusCol(), colFamily) << "the cell was held as refused";

  // Its control refuses: the cell stays in edition.
  combo = editFamily();
  ASSERT_NE(combo, nullptr);
  SendWindowMessage(combo->parentWidget(), EGrid::kCellRefused, GetControlId(combo), 0);
  Key(Qt::Key_Backtab);
  EXPECT_EQ(m_grid.GetFocusCol(), colFamily);
  EXPECT_EQ(m_grid.GetEditor(), combo);
  m_grid.CancelCurrent();

  // The list's message comes after its cell was left for another one: the
  // price cell now in edition is not refused.
  combo = editFamily();
  ASSERT_NE(combo, nullptr);
  QWidget* area = combo->parentWidget();
  const auto closed = reinterpret_cast<intptr_t>(combo);
  Key(Qt::Key_Backtab);
  ASSERT_TRUE(m_grid.SetFocusCol(colPrice));
  Type("3");
  PostWindowMessage(area, EGrid::kCellRefused, closed, 0);
  QCoreApplication::sendPostedEvents();
  Key(Qt::Key_Tab);
  EXPECT_NE(m_grid.GetFocusCol(), colPrice) << "the price cell was held as refused";
}

// The owner sends a cell about to be edited to another one: only that
// one's editor opens and holds the focus, whether the cell was entered
// (its editor opening with the focus) or a key was typed on it, which
// goes to the other cell.
TEST_F(GridTest, ACellSentElsewhereAsItOpensLeavesNoEditorBehind) {
  AddLines(1);
  Open();
  m_window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
  m_msg.startOn = colPrice;
  const auto editors = [this] {
    int shown = 0;
    for (QWidget* w : m_window.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible()) ++shown;
    return shown;
  };
  for (const bool onFocus : {true, false}) {
    m_grid.SetModeEdit(true, onFocus);
    ASSERT_TRUE(m_grid.SetFocusCol(colQty)) << onFocus;
    if (!onFocus) QTest::keyClicks(&m_window, "7");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_grid.GetFocusCol(), colPrice) << onFocus;
    ASSERT_NE(m_grid.GetEditor(), nullptr) << onFocus;
    EXPECT_EQ(QApplication::focusWidget(), m_grid.GetEditor()) << onFocus;
    EXPECT_EQ(editors(), 1) << onFocus;
    if (!onFocus) { EXPECT_EQ(Price(m_grid.GetBuffer()), "7.00"); }
    m_grid.CancelCurrent();
  }
  EXPECT_DOUBLE_EQ(Get<double>(m_grid.GetBuffer(), line::qty), 1);
}

// A cell whose owner saves it once the user went elsewhere (a field of
// another page, clicked; the page change saves the grid) leaves the focus
// where the user put it, its value taken; Escape in the cell gives the
// focus back to the grid.
TEST_F(GridTest, ACellSavedAfterTheUserWentElsewhereLeavesTheFocusThere) {
  AddLines(1);
  Open();
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  auto* field = new QLineEdit;
  layout->addWidget(field);
  layout->addWidget(&m_window);
  struct GiveBack {
    EGridWnd& window;
    ~GiveBack() { window.setParent(nullptr); }
  } giveBack{m_window};
  host.resize(640, 400);
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "another field clicked");
    ASSERT_TRUE(m_grid.SetFocusCol(colPrice));
    Type(escape ? "7" : "5");
    ASSERT_NE(m_grid.GetEditor(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), m_grid.GetEditor());
    if (escape) {
      Key(Qt::Key_Escape);
      EXPECT_EQ(QApplication::focusWidget(), &m_window);
    } else {
      QTest::mouseClick(field, Qt::LeftButton);
      ASSERT_EQ(QApplication::focusWidget(), field);
      EXPECT_TRUE(m_grid.SaveCurrent());
      EXPECT_EQ(QApplication::focusWidget(), field);
    }
    EXPECT_EQ(Price(m_grid.GetBuffer()), "5.00");
    EXPECT_EQ(m_grid.GetEditor(), nullptr);
  }
}

// A cell whose editor opened with the focus shows its value; the user's
// first click into it selects that value, so that what is typed replaces
// it; a later click places the cursor.
TEST_F(GridTest, AFirstClickIntoAnEditorOpenedWithTheFocusSelectsItsValue) {
  AddLines(1);
  Open();
  m_window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
  m_grid.SetModeEdit(true, true);
  ASSERT_TRUE(m_grid.SetFocusCol(colPrice));
  Type("12");
  Key(Qt::Key_Tab);
  ASSERT_TRUE(m_grid.SetFocusCol(colPrice));
  auto* line = qobject_cast<QLineEdit*>(m_grid.GetEditor());
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(Price(m_grid.GetBuffer()), "12.00");
  const QPoint end(line->width() - 3, line->height() / 2);
  QTest::mouseClick(line, Qt::LeftButton, {}, end);
  EXPECT_EQ(line->selectedText(), line->text());
  QTest::keyClick(line, '3');
  EXPECT_EQ(Price(m_grid.GetBuffer()), "3.00");
  QTest::mouseClick(line, Qt::LeftButton, {}, end);
  EXPECT_FALSE(line->hasSelectedText());
  QTest::keyClick(line, '1');
  EXPECT_EQ(Price(m_grid.GetBuffer()), "31.00");
}

TEST_F(GridTest, ATextTypedInALookupCellIsTakenOnLeavingIt) {
  AddLines(1);
  Open();
  ASSERT_TRUE(m_grid.AddCol(colFamily, "Famille", 60));
  m_grid.OnMoveFocus(EGrid::moveNewLine);
  const auto logged = [this](const std::string& entry) {
    return std::find(m_msg.log.begin(), m_msg.log.end(), entry) != m_msg.log.end();
  };
  // A code of the table: its record, as if chosen in the list (the cell
  // left to the one before it).
  ASSERT_TRUE(m_grid.SetFocusCol(colFamily));
  Type("G");
  m_msg.log.clear();
  Key(Qt::Key_Backtab);
  EXPECT_TRUE(logged("OnSetData 301"));
  EXPECT_FALSE(logged("OnOpenList 301"));
  EXPECT_EQ(GetText(m_grid.GetBuffer(), line::family, 6), "G");
  EXPECT_NE(m_grid.GetFocusCol(), colFamily);

  // A text that names nothing, in a cell that does not read such texts:
  // left as typed, for the owner's checks of the column.
  ASSERT_TRUE(m_grid.SetFocusCol(colFamily));
  Type("X2");
  m_msg.log.clear();
  Key(Qt::Key_Backtab);
  EXPECT_FALSE(logged("OnOpenList 301"));
  EXPECT_NE(m_grid.GetFocusCol(), colFamily);

  // In a cell that reads them, the owner is asked, and the cell stays in
  // edition while it leaves the text as typed...
  ASSERT_TRUE(m_grid.SetFocusCol(colFamily));
  Type("X1");
  auto* combo = dynamic_cast<EEditCombo*>(m_grid.GetEditor());
  ASSERT_NE(combo, nullptr);
  combo->SetListOnUnknownText(true);
  m_msg.log.clear();
  Key(Qt::Key_Backtab);
  EXPECT_TRUE(logged("OnOpenList 301"));
  EXPECT_EQ(m_grid.GetFocusCol(), colFamily);
  ASSERT_NE(m_grid.GetEditor(), nullptr);
  // ... and is left once the owner made a code of it, shown in the cell.
  m_msg.readsText = "F";
  Key(Qt::Key_Backtab);
  EXPECT_EQ(GetText(m_grid.GetBuffer(), line::family, 6), "F");
  EXPECT_NE(m_grid.GetFocusCol(), colFamily);
}

TEST_F(GridTest, ADecimalFieldWithoutDecimalsInTheDictionaryTakesThemAll) {
  AddLines(1);
  Open();
  // The price column of a layout that gives the double no decimals.
  m_grid.RemoveAllCols();
  ASSERT_TRUE(m_grid.AddCol(colPrice, "Prix", EFieldDesc{2, line::price, 8, 0}, 60, 0, EGrid::kindNumber));
  m_grid.OnMoveFocus(EGrid::moveNewLine);
  ASSERT_TRUE(m_grid.SetFocusCol(colPrice));
  Type("21,71");
  EXPECT_EQ(qobject_cast<QLineEdit*>(m_grid.GetEditor())->text(), QStringLiteral("21.71"));
}

// Under the French formats a cell's editor shows the value as the cell
// does, with a comma, and takes a point typed for one; what is stored is
// the number typed.
TEST_F(GridTest, ANumberCellsEditorWritesTheDecimalSeparatorOfTheFormats) {
  const FrenchFormats french;
  AddLines(1);
  Open();
  m_grid.RemoveAllCols();
  ASSERT_TRUE(m_grid.AddCol(colPrice, "Prix", EFieldDesc{20, line::price, 8, 2}, 60, 0, EGrid::kindNumber));
  m_grid.OnMoveFocus(EGrid::moveNewLine);
  ASSERT_TRUE(m_grid.SetFocusCol(colPrice));
  const int row = m_grid.GetFocusRow();
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{"21.71", "21,71"}, Case{"3,5", "3,5"}, Case{"-0.25", "-0,25"}}) {
    SCOPED_TRACE(c.typed);
    if (!m_grid.GetEditor()) m_grid.EditCurrent();
    auto* edit = qobject_cast<QLineEdit*>(m_grid.GetEditor());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    Type(c.typed);
    EXPECT_EQ(edit->text().toStdString(), c.shown);
  }
  Key(Qt::Key_Down);
  EXPECT_STREQ(m_grid.GetCellText(row, 0).GetString(), "-0,25");
  // Opened again on a stored value: the comma the cell shows.
  ASSERT_TRUE(m_grid.SetFocus(0, colPrice));
  ASSERT_TRUE(m_grid.EditCurrent());
  auto* edit = qobject_cast<QLineEdit*>(m_grid.GetEditor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), m_grid.GetCellText(0, 0).GetString());
  EXPECT_TRUE(edit->text().contains(u',')) << edit->text().toStdString();
}

// Tab or Shift+Tab on a cell that opens no editor (its column refused)
// moves on to the next cell, as from an editor, rather than taking the
// focus out of the grid, where what is typed next would go nowhere.
TEST_F(GridTest, TabOnACellWithoutEditorMovesOnInTheGrid) {
  AddLines(1);
  Open();
  QLineEdit ailleurs(&m_window);  // another place the focus could go
  ailleurs.show();
  m_msg.readOnly = {colQty};
  ASSERT_TRUE(m_grid.SetFocus(0, colQty));
  EXPECT_FALSE(m_grid.EditCurrent());
  QTest::keyClick(&m_window, Qt::Key_Tab);
  EXPECT_EQ(m_grid.GetFocusCol(), colSince);
  EXPECT_FALSE(ailleurs.hasFocus());
  m_grid.CancelCurrent();
  ASSERT_TRUE(m_grid.SetFocus(0, colQty));
  QTest::keyClick(&m_window, Qt::Key_Backtab);
  EXPECT_EQ(m_grid.GetFocusCol(), colPrice);
  EXPECT_FALSE(ailleurs.hasFocus());
}

TEST_F(GridTest, DeletingAsksEachLineAndRunsInOneTransaction) {
  AddLines(4);
  Open();
  m_msg.refuseDelete = true;
  ASSERT_TRUE(m_grid.SetFocus(1));
  EXPECT_FALSE(m_grid.OnDelete());
  EXPECT_TRUE(Stored(20));
  EXPECT_FALSE(m_lines->IsInTransaction());

  m_msg.refuseDelete = false;
  m_window.selectRow(1);
  m_window.selectionModel()->select(m_window.model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  m_msg.log.clear();
  Key(Qt::Key_Delete);
  EXPECT_EQ(m_msg.log, (Log{"BeforeDeleteLine 20", "BeforeDeleteLine 30", "AfterDeleteLine", "AfterDeleteLine",
                            "OnSetFocusLine " + std::to_string(m_grid.GetLine(1)) + " 304"}));
  EXPECT_EQ(m_msg.deleted, (std::vector<int16_t>{20, 30}));  // the buffer held each deleted record
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 40, -1}));
  EXPECT_FALSE(Stored(20));
  EXPECT_FALSE(m_lines->IsInTransaction());
}

TEST_F(GridTest, RowHeightsFollowEachLineOrTheGrid) {
  AddLines(3);
  Open();
  m_grid.SetHeightLines(0);
  // Each line is asked with its record in the buffer; new rows as -1.
  for (const auto& [line, number] : m_msg.heightAsks)
    if (line >= 0) {
      EXPECT_EQ(m_grid.GetRow(line), number / 10 - 1);
    }
  EXPECT_EQ(m_window.rowHeight(0), 21);
  EXPECT_EQ(m_window.rowHeight(2), 23);
  EXPECT_EQ(m_window.rowHeight(3), 30);
  EXPECT_EQ(Get<int16_t>(m_grid.GetBuffer(), line::number), 10);  // the row in edition is back

  m_window.verticalHeader()->resizeSection(2, 40);
  ASSERT_EQ(m_msg.heightSets.size(), 1u);
  EXPECT_EQ(m_msg.heightSets[0], (std::pair<long, int>{m_grid.GetLine(2), 40}));

  m_grid.SetHeightLines(25);
  for (int row = 0; row < m_grid.GetNbRows(); ++row) EXPECT_EQ(m_window.rowHeight(row), 25);
  EXPECT_EQ(m_msg.heightSets.size(), 1u);  // the grid's own sizing is no user's
}

TEST_F(GridTest, MenusTellTheirZoneAndAColumnMoveCanBeRefused) {
  AddLines(1);
  Open();
  QHeaderView* titles = m_window.horizontalHeader();
  for (QWidget* zone : {titles->viewport(), m_window.viewport(), m_window.verticalHeader()->viewport()}) {
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), zone->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(zone, &menu);
  }
  EXPECT_EQ(m_msg.log, (Log{"OnMenu 1", "OnMenu 0", "OnMenu 2"}));

  m_msg.log.clear();
  m_msg.refuseMove = true;
  titles->moveSection(0, 2);
  EXPECT_EQ(m_msg.log, (Log{"BeforeMoveCol 304 0 2"}));
  EXPECT_EQ(m_grid.GetColId(0), colPrice);
  m_msg.refuseMove = false;
  titles->moveSection(0, 2);
  EXPECT_EQ(m_grid.GetColId(2), colPrice);
  EXPECT_EQ(m_grid.GetColId(0), colQty);
  uint32_t field = 0, flags = 0;
  int width = 0;
  ASSERT_TRUE(m_grid.GetColumnInfo(2, field, width, flags));
  EXPECT_EQ(field, colPrice);
  EXPECT_EQ(width, 60);
  // Tab follows the columns as shown.
  ASSERT_TRUE(m_grid.SetFocus(0, colQty));
  Key(Qt::Key_Tab);
  EXPECT_EQ(m_grid.GetFocusCol(), colSince);
}

TEST_F(GridTest, PreparedRecordsAreInsertedAfterTheFocusedLineOrRefused) {
  AddLines(2);
  Open();
  std::vector<uint8_t> record(line::size, 0);
  PutText(record.data(), line::family, 6, "F");
  Put<int16_t>(record.data(), line::number, 12);
  m_msg.refuseLine = true;
  EXPECT_EQ(m_grid.NewData(record.data(), true), -1);
  EXPECT_FALSE(Stored(12));
  EXPECT_EQ(m_grid.GetFocusRow(), 0);
  EXPECT_EQ(Get<int16_t>(m_grid.GetBuffer(), line::number), 10);  // the focused line's record is back
  m_msg.refuseLine = false;
  const long position = m_grid.NewData(record.data(), true);
  ASSERT_GE(position, 0);
  EXPECT_EQ(m_grid.GetFocusLine(), position);
  Put<int16_t>(record.data(), line::number, 14);
  ASSERT_GE(m_grid.NewData(record.data(), true), 0);  // after the one just inserted
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 12, 14, 20, -1}));
  EXPECT_FALSE(m_lines->IsInTransaction());

  EXPECT_TRUE(m_grid.DeleteAllLines());
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{-1}));
  EXPECT_FALSE(Stored(10));
  EXPECT_EQ(m_grid.GetFocusLine(), EGrid::lineNew);
  EXPECT_FALSE(m_lines->IsInTransaction());
}

TEST_F(GridTest, RowsOfMemoryAreEditedInPlace) {
  struct Row {
    char name[16];
    int32_t choice;
  } rows[3] = {{"Un", 1}, {"Deux", 2}, {"Trois", 3}};
  LoggingMsg msg;  // outlives the grid, which tells it when it goes
  msg.withPrices = false;
  EGridWnd window;
  EGrid grid;
  ASSERT_TRUE(grid.Init(&window, &msg, rows, sizeof(Row), 3));
  ASSERT_TRUE(grid.AddCol(1, "Nom", EFieldDesc{0, 0, 16, 0}, 80));
  ASSERT_TRUE(grid.AddCol(2, "Choix", EFieldDesc{1, 16, 4, 0}, 40, 0, EGrid::kindNumber));
  EXPECT_FALSE(grid.AddCol(3, "Trop loin", EFieldDesc{1, 20, 4, 0}, 40));
  grid.SetModeEdit(true);
  grid.SetModeInsert(true);  // rows of memory take none
  grid.Reset();
  EXPECT_EQ(grid.GetNbRows(), 3);
  window.show();
  ASSERT_TRUE(grid.SetFocus(1, 2));
  ASSERT_TRUE(grid.EditCurrent());
  qobject_cast<QLineEdit*>(grid.GetEditor())->clear();
  QTest::keyClicks(grid.GetEditor(), "5");
  EXPECT_EQ(rows[1].choice, 2);
  ASSERT_TRUE(grid.SaveCurrent(true));
  EXPECT_EQ(rows[1].choice, 5);
  EXPECT_EQ(grid.GetFocusRow(), 1);
  EXPECT_EQ(grid.GetCellText(1, 0), Chaine("Deux"));
}

// Default columns widened to their headings from the place asked on: a
// column before it keeps its width however narrow, as do a short heading
// and a column already wider.
TEST_F(GridTest, DefaultColumnsAreWidenedToTheirHeadingsFromThePlaceAsked) {
  char rows[1][16] = {};
  LoggingMsg msg;
  msg.withPrices = false;
  EGridWnd window;
  EGrid grid;
  ASSERT_TRUE(grid.Init(&window, &msg, rows, sizeof rows[0], 1));
  const char* const longer = "Quantit\xc3\xa9 command\xc3\xa9" "e au fournisseur";
  ASSERT_TRUE(grid.AddCol(1, longer, EFieldDesc{0, 0, 16, 0}, 30));
  ASSERT_TRUE(grid.AddCol(2, longer, EFieldDesc{0, 0, 16, 0}, 30));
  ASSERT_TRUE(grid.AddCol(3, "Nb", EFieldDesc{0, 0, 16, 0}, 90));
  ASSERT_TRUE(grid.AddCol(4, longer, EFieldDesc{0, 0, 16, 0}, 600));
  grid.WidenToHeadings(1);
  const QHeaderView* header = window.horizontalHeader();
  EXPECT_EQ(header->sectionSize(0), 30);
  EXPECT_GE(header->sectionSize(1), header->fontMetrics().horizontalAdvance(QString::fromUtf8(longer)));
  EXPECT_EQ(header->sectionSize(1), header->sectionSizeHint(1));
  EXPECT_EQ(header->sectionSize(2), 90);
  EXPECT_EQ(header->sectionSize(3), 600);
}

// A grid whose editor opens with the focus on a cell: while the grid
// itself holds the focus (given to it, or taken back by a click on the
// cell in edition) the characters typed go into that editor, over the
// value it shows; a shortcut does not.
TEST_F(GridTest, CharactersTypedOnTheGridGoToTheEditorOpenedWithTheFocus) {
  AddLines(2);
  Open();
  m_window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
  m_grid.SetModeEdit(true, true);
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "the cell clicked" : "the grid focused");
    ASSERT_TRUE(m_grid.OnMoveFocus(click ? EGrid::moveUp : EGrid::moveDown));
    QWidget* editor = m_grid.GetEditor();
    ASSERT_NE(editor, nullptr);
    if (click)
      QTest::mouseClick(m_window.viewport(), Qt::LeftButton, {},
                        m_window.visualRect(m_window.model()->index(m_grid.GetFocusRow(), 0)).center());
    else
      m_window.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &m_window);
    QTest::keyClick(&m_window, 'c', Qt::ControlModifier);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), QString::fromStdString(Price(m_grid.GetBuffer())));
    QTest::keyClick(&m_window, '1');
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, '2');
    EXPECT_EQ(Price(m_grid.GetBuffer()), "12.00");
    EXPECT_EQ(m_grid.GetEditor(), editor);
    Key(Qt::Key_Escape);
  }
}

// The drop-down list of a cell's editor is never higher than the grid's
// list height; a short one keeps its own height.
TEST_F(GridTest, ACellsDropDownListIsAtMostTheGridsListHeight) {
  AddLines(1);
  Open();
  for (const int items : {60, 2}) {
    SCOPED_TRACE(items);
    m_msg.listItems = items;
    ASSERT_TRUE(m_grid.SetFocus(0, colPrice));
    m_grid.EditCurrent();
    auto* list = qobject_cast<QComboBox*>(m_grid.GetEditor());
    ASSERT_NE(list, nullptr);
    list->showPopup();
    QApplication::processEvents();
    QWidget* popup = list->view()->window();
    ASSERT_TRUE(popup->isVisible());
    if (items > 2)
      EXPECT_EQ(popup->height(), EGrid::kListHeight);
    else
      EXPECT_LT(popup->height(), EGrid::kListHeight);
    list->hidePopup();
    Key(Qt::Key_Escape);
  }
}

}  // namespace
