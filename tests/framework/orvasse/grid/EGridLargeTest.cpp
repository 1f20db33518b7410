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

}  // namespace
