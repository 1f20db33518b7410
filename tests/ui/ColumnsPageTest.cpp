// The columns page rewrites a layout's column entries in the new order,
// each field keeping its width.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdlib.h>

#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/grid/EPropFields.h"
#include "ui/layout/GLayoutSettings.h"

namespace {

class ColumnsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
  }
  void TearDown() override {
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  std::string m_root = "/tmp/columns-test-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
};

TEST_F(ColumnsPage, AMovedColumnKeepsItsWidthANewOneGetsZero) {
  GLayoutSettings layout(Chaine("Grilles/Essai"));
  const std::vector<uint32_t> viaLink = {7};  // field 105 through link 7
  for (int n = 1; n <= 5; ++n) layout.WriteColumn(n, 100 + n, 10 * n, 1, n == 5 ? &viaLink : nullptr);
  layout.SetColumnCount(5);
  std::vector<EPropFields::Column> columns = EPropFields::ReadColumns(layout);
  ASSERT_EQ(columns.size(), 5u);
  EXPECT_EQ(columns[4].Key(), (std::pair<uint32_t, uint32_t>{105, 7}));
  // The fifth first, the second removed, field 200 added.
  std::rotate(columns.begin(), columns.begin() + 4, columns.end());
  columns.erase(columns.begin() + 2);
  columns.push_back({200, {}});
  EPropFields::RewriteColumns(layout, columns);
  ASSERT_EQ(layout.GetColumnCount(), 5);
  const struct {
    uint32_t field;
    int width, links;
  } expected[] = {{105, 50, 1}, {101, 10, 0}, {103, 30, 0}, {104, 40, 0}, {200, 0, 0}};
  for (int n = 1; n <= 5; ++n) {
    uint32_t field = 0, flags = 9;
    int width = -1, links = -1;
    ASSERT_TRUE(layout.ReadColumn(n, field, flags, width, links, false)) << n;
    EXPECT_EQ(field, expected[n - 1].field) << n;
    EXPECT_EQ(width, expected[n - 1].width) << n;
    EXPECT_EQ(links, expected[n - 1].links) << n;
    EXPECT_EQ(flags, 0u);
  }
  // The same field through a link and without one: two keys.
  EXPECT_NE((EPropFields::Column{105, {7}}.Key()), (EPropFields::Column{105, {}}.Key()));
  EXPECT_NE((EPropFields::Column{70005, {}}.Key()), (EPropFields::Column{5, {7}}.Key()));
  // Removing every column leaves none.
  EPropFields::RewriteColumns(layout, {});
  EXPECT_EQ(layout.GetColumnCount(), 0);
  EXPECT_TRUE(EPropFields::ReadColumns(layout).empty());
}

}  // namespace

#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EStyle.h"
#include "ui/grid/EPropEGridMotif.h"

namespace {

TEST_F(ColumnsPage, TheHorizontalPatternIsStoredAsItself) {
  EnsureQt();
  ASSERT_EQ(EPropEGridMotif::Labels().size(), EPropEGridMotif::kEntries);
  EXPECT_EQ(EPropEGridMotif::Labels()[3], "Horizontal");
  for (int entry = 0; entry < EPropEGridMotif::kEntries; ++entry) {
    const int hatch = EPropEGridMotif::HatchOfEntry(entry);
    EXPECT_EQ(EPropEGridMotif::EntryOfHatch(hatch), entry) << entry;
  }
  EXPECT_NE(EPropEGridMotif::HatchOfEntry(3), EPropEGridMotif::HatchOfEntry(0));
  // Stored and read back, then applied: a horizontal hatch, not the plain
  // background.
  GLayoutSettings layout(Chaine("Grilles/Motif"));
  layout.WriteBrush(0xFFFFFF, 0x0000FF, EPropEGridMotif::HatchOfEntry(3));
  uint32_t back = 0, pattern = 0;
  int hatch = -1;
  ASSERT_TRUE(layout.ReadBrush(back, pattern, hatch));
  EXPECT_EQ(EPropEGridMotif::EntryOfHatch(hatch), 3);
  EGrid grid;
  GLayoutSettings::ApplyBrush(&grid, back, pattern, hatch);
  EXPECT_EQ(grid.GetStyle(EGrid::zoneGrid, 0)->GetBrush().style(), Qt::HorPattern);
  GLayoutSettings::ApplyBrush(&grid, back, pattern, 0);
  EXPECT_EQ(grid.GetStyle(EGrid::zoneGrid, 0)->GetBrush().style(), Qt::SolidPattern);
}

}  // namespace
