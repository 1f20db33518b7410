// Saved layouts of windows and grids: the stored text forms, read back,
// the defaults of "Liste.ini", and damaged layouts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDialog>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/orvasse/grid/EGrid.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/layout/CListeIni.h"
#include "ui/layout/GGridWnd.h"
#include "ui/layout/GLayoutSettings.h"

namespace {

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    CListeIni::SetFolder(m_root.c_str());
  }
  void TearDown() override {
    CListeIni::SetFolder(Chaine());
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  std::string Stored(const char* name) {
    return ERegValue(ERegKey(kKey), name).Get(Chaine("<missing>")).GetString();
  }
  void Store(const char* name, const char* text) { ERegValue(ERegKey(kKey), name).Set(Chaine(text)); }
  void WriteListeIni(const std::string& text) { std::ofstream(m_root + "/Liste.ini") << text; }

  static constexpr const char* kKey = "Règlements Pièce/Client2";
  std::string m_root = "/tmp/layout-test-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  GLayoutSettings m_layout{kKey};
};

TEST_F(Layout, ColumnsAndLinksAreStoredInTheirTextFormsAndReadBack) {
  const std::vector<uint32_t> links = {1500, 1200};  // nearest first
  m_layout.WriteColumn(3, 1121, 80, 0, &links);
  EXPECT_EQ(Stored("Column3"), "1121,80,0,4294967295,2l");
  EXPECT_EQ(Stored("Link-0-1121"), "1200 ");
  EXPECT_EQ(Stored("Link-1-1121"), "1500 ");
  uint32_t field = 0, flags = 9;
  int width = 0, count = 0;
  ASSERT_TRUE(m_layout.ReadColumn(3, field, flags, width, count, false));
  EXPECT_EQ(field, 1121u);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(flags, 0u);
  std::vector<uint32_t> read;
  m_layout.ReadLinks(1121, read, count);
  EXPECT_EQ(read, (std::vector<uint32_t>{1200, 1500}));
  // A missing link entry leaves the column without links.
  ERegValue(ERegKey(kKey), "Link-1-1121").Delete();
  read.clear();
  m_layout.ReadLinks(1121, read, 2);
  EXPECT_TRUE(read.empty());
  // Field, width and flags 0 without links remove the entry.
  m_layout.WriteColumn(3, 0, 0, 0, nullptr);
  EXPECT_EQ(Stored("Column3"), "<missing>");
}

TEST_F(Layout, SaveGridWritesEveryColumnAndTheHeights) {
  GGridShape grid;
  grid.columns = {{1367, 60, 0, {}, 0}, {1000479, 200, 4, {}, 0}};
  grid.heightLines = 18;
  grid.lengthSelector = 12;
  grid.heightHeader = 22;
  const std::map<uint32_t, uint32_t> linkMap = {{1000479, 77}};
  m_layout.SaveGrid(grid, 1, &linkMap);
  EXPECT_EQ(Stored("Column1"), "1367,60,0,4294967295,0l");
  EXPECT_EQ(Stored("Column2"), "1000479,200,4,4294967295,1l");
  EXPECT_EQ(Stored("Link-0-1000479"), "77 ");
  EXPECT_EQ(m_layout.GetColumnCount(), 2);
  EXPECT_EQ(m_layout.GetHeightLines(), 18);
  EXPECT_EQ(m_layout.GetHeightSelector(), 12);
  EXPECT_EQ(m_layout.GetHeightHeader(), 22);
  EXPECT_EQ(m_layout.GetKeyIconActive(), 1);
  EXPECT_TRUE(m_layout.Load());
}

TEST_F(Layout, AddingColumnsSkipsMissingAndRepeatedEntriesAndRefusesADamagedCount) {
  Store("Column1", "1367,60,0,4294967295,0l");
  Store("Column3", "1367,90,0,4294967295,0l");  // the same field again
  Store("Column4", "1000479,120,0,4294967295,0l");
  m_layout.SetColumnCount(4);  // no entry 2
  std::vector<GLayoutColumn> columns;
  std::vector<uint32_t> sortFields;
  ASSERT_TRUE(m_layout.AddColumnsToGrid(columns, nullptr, false, nullptr, sortFields));
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].field, 1367u);
  EXPECT_EQ(columns[0].width, 60);
  EXPECT_EQ(columns[1].field, 1000479u);

  const struct {
    int count;
    bool accepted;
  } counts[] = {{100, true}, {101, false}, {150, false}};
  for (const auto& c : counts) {
    m_layout.SetColumnCount(c.count);
    columns.clear();
    EXPECT_EQ(m_layout.AddColumnsToGrid(columns, nullptr, false, nullptr, sortFields), c.accepted) << c.count;
    EXPECT_EQ(columns.empty(), !c.accepted) << c.count;
  }
}

TEST_F(Layout, NamesKeepTheirBlanksAndAtSigns) {
  GridStyleDef style = GLayoutSettings::DefaultStyle(GLayoutSettings::kindLineEven);
  style.font.faceName = "Mon  Arial@2 %40";
  m_layout.WriteStyle(GLayoutSettings::kindLineEven, style);
  EXPECT_EQ(Stored("StyleLineEven"), "0 0, 16241083 0, -11 0 0 0 400 0 0 0 0 0 0 0 0 Mon@@Arial%402@%2540");
  GridStyleDef read;
  ASSERT_TRUE(m_layout.ReadStyle(GLayoutSettings::kindLineEven, read));
  EXPECT_EQ(std::string(read.font.faceName), "Mon  Arial@2 %40");
  EXPECT_EQ(read.backColor, 16241083u);  // RGB(187, 209, 247)
  // A value stored with at signs for blanks reads as before.
  Store("StyleHeader", "0 0, 1 2, -11 0 0 0 700 1 0 0 0 3 2 1 18 MS@Sans@Serif");
  ASSERT_TRUE(m_layout.ReadStyle(GLayoutSettings::kindHeader, read));
  EXPECT_EQ(std::string(read.font.faceName), "MS Sans Serif");
  EXPECT_EQ(read.font.weight, 700);
  // An unreadable style falls back to the part's default.
  Store("StyleCurrentLine", "0 0, 1");
  EXPECT_EQ(m_layout.GetAppliedStyle(GLayoutSettings::kindCurrentLine).backColor, 0xCAFFFFu);

  m_layout.WriteBitmap("/images/fond d'écran@2.png", 1);
  EXPECT_EQ(Stored("Bitmap"), "1 /images/fond@d'écran%402.png");
  Chaine path;
  int flag = 0;
  ASSERT_TRUE(m_layout.ReadBitmap(path, flag));
  EXPECT_EQ(std::string(path), "/images/fond d'écran@2.png");
  EXPECT_EQ(flag, 1);

  m_layout.WriteBrush(0xFFFFFF, 0xFF, 3);
  EXPECT_EQ(Stored("Brush"), "16777215 255 3");
}

TEST_F(Layout, ListeIniGivesTheDefaultsOfWhatIsNotStored) {
  WriteListeIni("[Règlements Pièce/Client2]\nHeightLines=20\nHeightHeader= 2 4\nColumn2=150\n");
  EXPECT_EQ(m_layout.GetAppliedHeightLines(), 20);
  EXPECT_EQ(m_layout.GetAppliedHeightHeader(), 24);
  EXPECT_EQ(m_layout.GetAppliedHeightSelector(), 0);
  ERegValue(ERegKey(kKey), "HeightLines").Set(16u);
  EXPECT_EQ(m_layout.GetAppliedHeightLines(), 16);
  uint32_t field = 5, flags = 0;
  int width = 0, count = 0;
  EXPECT_TRUE(m_layout.ReadColumn(2, field, flags, width, count, false));
  EXPECT_EQ(width, 150);
  EXPECT_EQ(field, 5u);  // left as the caller set it
  EXPECT_FALSE(m_layout.ReadColumn(3, field, flags, width, count, false));
  EXPECT_TRUE(m_layout.ReadColumn(3, field, flags, width, count, true));
}

TEST_F(Layout, AGridTakesItsLayoutAndTakesItAgainWhenTheColoursChange) {
  ERegValue(ERegKey(kKey), "HeightLines").Set(22u);
  ERegValue(ERegKey(kKey), "HeightHeader").Set(24u);
  GridStyleDef current = GLayoutSettings::DefaultStyle(GLayoutSettings::kindCurrentLine);
  current.backColor = 0x0000FF;  // red
  m_layout.WriteStyle(GLayoutSettings::kindCurrentLine, current);
  m_layout.WriteBrush(0xFFFFFF, 0x00FF00, 4);

  char rows[2][8] = {"un", "deux"};
  GGridWnd window;
  EGrid grid;
  ASSERT_TRUE(grid.Init(&window, nullptr, rows, 8, 2));
  ASSERT_TRUE(grid.AddCol(1, "Nom", EFieldDesc{0, 0, 8, 0}, 60));
  grid.Reset();
  EXPECT_EQ(window.GetLayout(), nullptr);
  m_layout.Load(Chaine(), &grid);
  EXPECT_EQ(window.GetLayout(), &m_layout);
  EXPECT_EQ(grid.GetHeightLines(), 22);
  EXPECT_EQ(window.rowHeight(1), 22);
  EXPECT_EQ(grid.GetLengthTitle(EGrid::titleHeader), 24);
  EXPECT_EQ(grid.GetStyle(EGrid::zoneLines, EGrid::styleCurrentLine)->GetBackColor(), QColor(255, 0, 0));
  // Parts without a stored style take their defaults.
  EXPECT_EQ(grid.GetStyle(EGrid::zoneLines, EGrid::styleLineEven)->GetBackColor(), QColor(187, 209, 247));
  const EStyle* background = grid.GetStyle(EGrid::zoneGrid, 0);
  EXPECT_EQ(background->GetBrush().style(), Qt::CrossPattern);
  EXPECT_EQ(background->GetBrush().color(), QColor(0, 255, 0));

  current.backColor = 0xFF0000;  // blue, stored meanwhile
  m_layout.WriteStyle(GLayoutSettings::kindCurrentLine, current);
  // What the desktop tells the windows when its colour scheme changes.
  QEvent colours(QEvent::ApplicationPaletteChange);
  QCoreApplication::sendEvent(&window, &colours);
  EXPECT_EQ(grid.GetStyle(EGrid::zoneLines, EGrid::styleCurrentLine)->GetBackColor(), QColor(0, 0, 255));
}

TEST_F(Layout, PlacementIsKeptAndAHiddenWindowStaysHidden) {
  QDialog dialog;
  dialog.setGeometry(40, 50, 300, 200);
  dialog.show();
  m_layout.SaveWindowPlacement(&dialog, "4100");
  const std::string stored = Stored("4100");
  EXPECT_EQ(stored.substr(0, 16), "0,1,-1,-1,-1,-1,");
  Store("4101", "2,3,-1,-1,-1,-1,10,20,410,320");
  QWidget hidden;
  m_layout.RestoreWindowPlacement(&hidden, "4101");
  EXPECT_FALSE(hidden.isVisible());
  EXPECT_EQ(hidden.geometry(), QRect(10, 20, 400, 300));
  GLayoutSettings none;
  none.SaveWindowPlacement(&dialog);  // no key: nothing
  EXPECT_EQ(none.GetColumnCount(), 0);
}

}  // namespace
