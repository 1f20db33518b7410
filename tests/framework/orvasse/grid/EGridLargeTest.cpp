// A grid of a thousand lines: a full pass of edits, one cell of each line
// typed then written by moving down, within a time a user would not notice
// per line.
#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include "tests/framework/orvasse/grid/GridFixture.h"

namespace {

TEST_F(GridTest, AThousandLinesAreEditedOneAfterTheOtherWithoutLag) {
  constexpr int kLines = 1000;
  AddLines(kLines);
  Open(false);
  ASSERT_EQ(m_grid.GetNbRows(), kLines);
  const auto start = std::chrono::steady_clock::now();
  for (int row = 0; row < kLines; ++row) {
    ASSERT_EQ(m_grid.GetFocusRow(), row);
    Type("3,5");
    Key(Qt::Key_Down);
  }
  // Down on the last line stays there: it is written by SaveCurrent.
  ASSERT_TRUE(m_grid.SaveCurrent());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("pass_ms", static_cast<int>(ms));
  std::printf("full pass of %d edits: %.0f ms (%.2f ms a line)\n", kLines, ms, ms / kLines);
  EXPECT_LT(ms / kLines, 50.0);
  EXPECT_EQ(StoredPrice(10), "3.50");
  EXPECT_EQ(StoredPrice(kLines * 10), "3.50");
  EXPECT_EQ(std::count(m_msg.log.begin(), m_msg.log.end(), std::string("BeforeWriteLine 5000")), 1);
  EXPECT_FALSE(m_lines->IsInTransaction());
}

// A hundred lines deleted among three hundred: each row left shows its own
// record, before and after the grid reads its lines again.
TEST_F(GridTest, RowsLeftAfterAHundredDeletionsKeepTheirOwnRecords) {
  constexpr int kLines = 300;
  AddLines(kLines);
  Open(false);
  m_window.clearSelection();
  for (int row = 0; row < kLines; row += 3)
    m_window.selectionModel()->select(m_window.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_TRUE(m_grid.OnDelete());
  std::vector<int16_t> left;
  for (int i = 1; i <= kLines; ++i)
    if ((i - 1) % 3 != 0) left.push_back(static_cast<int16_t>(i * 10));
  const auto shown = [this] {
    std::vector<int16_t> numbers;
    for (int row = 0; row < m_grid.GetNbRows(); ++row)
      numbers.push_back(Get<int16_t>(m_grid.GetRowRecord(row), line::number));
    return numbers;
  };
  EXPECT_EQ(Numbers(), left);
  EXPECT_EQ(shown(), left);
  m_grid.Reset();
  EXPECT_EQ(shown(), left);
}

// Lines read by a grid as stored: every tenth line filtered out on a
// stored field, the count computed at each read (the number + 1).
class StoredLines : public EDataTable {
 public:
  explicit StoredLines(ESchema* schema) : EDataTable(line::id, schema) {}
  bool IsInFilter() override { return Get<int16_t>(GetBuffer(), line::number) % 100 != 0; }
  bool ExtensionsSkippable() const override { return true; }
  void CalcExtensions() override {
    Put<int32_t>(GetBuffer(), line::count, Get<int16_t>(GetBuffer(), line::number) + 1);
  }
};

// The same, counting the records computed.
class CountedLines : public StoredLines {
 public:
  using StoredLines::StoredLines;
  void CalcExtensions() override {
    ++computed;
    StoredLines::CalcExtensions();
  }
  int computed = 0;
};

// The cells of the columns said to show stored fields, and the rows'
// styles and titles, are drawn from the stored records without computing
// a row (a column added after it was said follows it too); a cell of
// another column, the row's record asked for or the row entered computes
// it once; every cell shows what it shows when each row is computed.
TEST_F(GridTest, CellsOfStoredColumnsAreDrawnWithoutComputingTheirRows) {
  AddLines(120);
  CountedLines lines(m_dossier.Schema());
  lines.SetKeyRange(0, nullptr, 0, nullptr, 0);
  ASSERT_TRUE(m_grid.Init(&m_window, &m_msg, &lines));
  m_grid.SetFieldsWhenShown(true);
  m_grid.SetRecordsWhenShown(true);
  m_grid.SetRowsFromEnd(true);
  m_grid.SetEarlierRowsLater(true);
  m_grid.SetStoredCols({colNumber, colQty}, true);
  ASSERT_TRUE(m_grid.AddCol(colNumber, "Numéro", 60));
  ASSERT_TRUE(m_grid.AddCol(colQty, "Qté", 60));
  ASSERT_TRUE(m_grid.AddCol(colCount, "Compte", 60));
  const auto cells = [this](int row) {
    std::vector<Chaine> texts;
    for (int col = 0; col < m_grid.GetNbCols(); ++col) texts.push_back(m_grid.GetCellText(row, col));
    return texts;
  };
  m_grid.Reset();
  const int rows = m_grid.GetNbRows();
  ASSERT_GT(rows, 20);
  ASSERT_EQ(m_grid.GetFocusRow(), rows - 1);
  const int computed = lines.computed;
  std::vector<std::pair<Chaine, Chaine>> stored;
  for (int row = 0; row < rows - 1; ++row) {
    stored.emplace_back(m_grid.GetCellText(row, 0), m_grid.GetCellText(row, 1));
    m_grid.GetCellStyle(row, 0);
    m_grid.GetRowTitle(row);
  }
  EXPECT_EQ(lines.computed, computed);
  const auto number = [this](int row) { return Get<int16_t>(m_grid.GetRowStoredRecord(row), line::number); };
  EXPECT_EQ(stored[5].first, Chaine(std::to_string(number(5)).c_str()));
  // The computed column.
  EXPECT_EQ(m_grid.GetCellText(5, 2), Chaine(std::to_string(number(5) + 1).c_str()));
  EXPECT_EQ(lines.computed, computed + 1);
  m_grid.GetCellText(5, 2);
  EXPECT_EQ(Get<int32_t>(m_grid.GetRowRecord(6), line::count), number(6) + 1);
  EXPECT_EQ(lines.computed, computed + 2);
  const int16_t seventh = number(7);
  ASSERT_TRUE(m_grid.SetFocus(7, colQty));
  EXPECT_EQ(Get<int32_t>(m_grid.GetBuffer(), line::count), seventh + 1);
  EXPECT_EQ(lines.computed, computed + 3);
  // As a grid computing each row shows them.
  std::vector<std::vector<Chaine>> drawn;
  for (int row = 0; row < rows - 1; ++row) drawn.push_back(cells(row));
  m_grid.SetStoredCols({}, false);
  m_grid.Reset();
  ASSERT_EQ(m_grid.GetNbRows(), rows);
  for (int row = 0; row < rows - 1; ++row) {
    SCOPED_TRACE(row);
    const std::vector<Chaine> computedCells = cells(row);
    EXPECT_EQ(drawn[row], computedCells);
    EXPECT_EQ(stored[row].first, computedCells[0]);
    EXPECT_EQ(stored[row].second, computedCells[1]);
  }
}

// A grid reading only the places of its rows, each record when the row is
// first asked for, shows what a grid reading every record shows, cell for
// cell and byte for byte; a line rewritten or deleted elsewhere before its
// row is drawn shows as stored then (empty when gone), and a row written
// through the grid shows as written.
TEST_F(GridTest, RowsReadWhenShownAreThoseReadWithTheWalk) {
  constexpr int kLines = 300;
  AddLines(kLines);
  StoredLines lines(m_dossier.Schema());
  lines.SetKeyRange(0, nullptr, 0, nullptr, 0);
  m_window.resize(640, 400);
  ASSERT_TRUE(m_grid.Init(&m_window, &m_msg, &lines));
  ASSERT_TRUE(m_grid.AddCol(colNumber, "Numéro", 60));
  ASSERT_TRUE(m_grid.AddCol(colQty, "Qté", 60));
  ASSERT_TRUE(m_grid.AddCol(colCount, "Compte", 60));
  ASSERT_TRUE(m_grid.AddCol(colPrice, "Prix", 60));
  m_grid.SetModeEdit(true);
  m_grid.SetModeInsert(true);
  m_grid.SetFieldsWhenShown(true);
  m_window.show();
  const auto shown = [this] {
    std::vector<std::pair<std::vector<Chaine>, std::vector<uint8_t>>> rows;
    for (int row = 0; row < m_grid.GetNbRows(); ++row) {
      std::vector<Chaine> cells;
      for (int col = 0; col < m_grid.GetNbCols(); ++col) cells.push_back(m_grid.GetCellText(row, col));
      const auto* r = static_cast<const uint8_t*>(m_grid.GetRowRecord(row));
      rows.emplace_back(cells, r ? std::vector<uint8_t>(r, r + line::size) : std::vector<uint8_t>());
    }
    return rows;
  };
  m_grid.Reset();
  auto eager = shown();
  ASSERT_EQ(eager.size(), static_cast<size_t>(kLines - kLines / 10 + 1));
  m_grid.SetRecordsWhenShown(true);
  m_grid.Reset();
  EXPECT_EQ(shown(), eager);
  // Counted, the last screen's places alone read; the rows before read
  // as they are scrolled up to, or all at once.
  m_grid.SetRowsFromEnd(true);
  m_grid.Reset();
  ASSERT_EQ(m_grid.GetNbRows(), static_cast<int>(eager.size()));
  {
    auto backwards = eager;
    for (int row = m_grid.GetNbRows() - 1; row >= 0; --row) {
      std::vector<Chaine> cells;
      for (int col = 0; col < m_grid.GetNbCols(); ++col) cells.push_back(m_grid.GetCellText(row, col));
      backwards[row].first = cells;
      const auto* r = static_cast<const uint8_t*>(m_grid.GetRowRecord(row));
      backwards[row].second = r ? std::vector<uint8_t>(r, r + line::size) : std::vector<uint8_t>();
    }
    EXPECT_EQ(backwards, eager);
  }
  m_grid.Reset();
  EXPECT_EQ(shown(), eager);
  // A line counted and deleted elsewhere before its place is read leaves
  // the grid (the focus on the new line, as a window opens).
  ASSERT_TRUE(m_grid.SetFocus(m_grid.GetNbRows() - 1, colPrice));
  m_grid.Reset();
  {
    EDataTable other(line::id, m_dossier.Schema());
    ASSERT_GE(other.GetFirst(0), 0);
    ASSERT_EQ(Get<int16_t>(other.GetBuffer(), line::number), 10);
    ASSERT_TRUE(other.DeleteOne());
  }
  EXPECT_EQ(Get<int16_t>(m_grid.GetRowRecord(0), line::number), 20);
  EXPECT_EQ(m_grid.GetNbRows(), static_cast<int>(eager.size()) - 1);
  m_grid.SetRowsFromEnd(false);
  eager.erase(eager.begin());
  // The stored record until the computed fields are asked for.
  m_grid.Reset();
  // (a row in the middle, which the window does not draw)
  ASSERT_NE(m_grid.GetFocusRow(), 100);
  std::vector<uint8_t> stored(line::size);
  ASSERT_TRUE(lines.ReadStoredAt(m_grid.GetLine(100), stored.data()));
  EXPECT_EQ(std::memcmp(m_grid.GetRowStoredRecord(100), stored.data(), line::size), 0);
  const int32_t computed = Get<int16_t>(stored.data(), line::number) + 1;
  EXPECT_NE(Get<int32_t>(stored.data(), line::count), computed);
  EXPECT_EQ(Get<int32_t>(m_grid.GetRowRecord(100), line::count), computed);
  // Written and deleted elsewhere before their rows are drawn.
  m_grid.Reset();
  const long rewritten = m_grid.GetLine(10), gone = m_grid.GetLine(11);
  {
    EDataTable other(line::id, m_dossier.Schema());
    ASSERT_EQ(other.RePos(rewritten), rewritten);
    Put<int32_t>(other.GetBuffer(), line::since, 99);
    ASSERT_GE(other.Update(), 0);
    ASSERT_TRUE(other.DeleteOne(gone));
  }
  const auto record = [this](int row) { return static_cast<const uint8_t*>(m_grid.GetRowRecord(row)); };
  EXPECT_EQ(Get<int32_t>(record(10), line::since), 99);
  EXPECT_EQ(Get<int32_t>(record(10), line::count), 131);
  EXPECT_EQ(Get<int16_t>(record(11), line::number), 0);
  EXPECT_EQ(Get<int16_t>(record(12), line::number), 150);
  // A row written through the grid.
  ASSERT_TRUE(m_grid.SetFocus(20, colPrice));
  Type("7");
  ASSERT_TRUE(m_grid.SaveCurrent());
  ASSERT_TRUE(m_grid.SetFocus(0, colPrice));
  EXPECT_EQ(Price(record(20)), "7.00");
  // Read again, the row gone elsewhere no longer there.
  m_grid.Reset();
  EXPECT_EQ(Get<int16_t>(record(19), line::number), 240);
  EXPECT_EQ(Price(record(19)), "7.00");
  EXPECT_EQ(m_grid.GetNbRows(), static_cast<int>(eager.size()) - 1);
}

}  // namespace
