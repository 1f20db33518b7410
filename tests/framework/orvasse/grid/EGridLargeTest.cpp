// A grid of a thousand lines: a full pass of edits, one cell of each line
// typed then written by moving down, within a time a user would not notice
// per line.
#include <gtest/gtest.h>

#include <chrono>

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

}  // namespace
