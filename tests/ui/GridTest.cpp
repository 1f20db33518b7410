// The list grid over the depot table: rows read a step at a time with
// placeholder rows above a list opened in the middle, refused columns, the
// highlight that wins, sorting by heading, the keys and clicks its owner
// receives, the context menu, the stored layout and highlights, and the
// display-properties sheet; the headings measured as Qt measures them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "data/EFilters.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridLayout.h"
#include "ui/grid/CGridProperty.h"
#include "ui/layout/CListeIni.h"

namespace {

constexpr uint32_t kCode = 1367, kLibelle = 1000479, kCP = 1000482;

struct Owner : IGridOwner {
  Kind kind = ownerView;
  std::vector<std::string> seen;
  Kind GetGridOwnerKind() const override { return kind; }
  void OnGridCommand(int command) override { seen.push_back("cmd " + std::to_string(command)); }
  void OnGridMessage(int message, long first, long second) override {
    if (message == CGridCtrl::msgPainted || message == CGridCtrl::msgRowChanged) return;
    seen.push_back("msg " + std::to_string(message) + " " + std::to_string(first) + " " + std::to_string(second));
  }
  void OnGridKey(int key) override { seen.push_back(key == Qt::Key_Tab ? "key tab" : "key back"); }
  void OnGridClose() override { seen.push_back("close"); }
};

class Grid : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    CListeIni::SetFolder(m_root.c_str());
    CGridHighlightStore::SetFolder(m_root.c_str());
  }
  void TearDown() override {
    CListeIni::SetFolder(Chaine());
    CGridHighlightStore::SetFolder(Chaine());
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  // Depots "00000".. (from number `from` on) of libellé "Dépôt n" and
  // postcode `cp(n)`.
  void AddDepots(int count, const std::function<std::string(int)>& cp = nullptr, int from = 0) {
    CDepot depots;
    depots.StartTransaction();
    for (int n = from; n < from + count; ++n) {
      depots.InitBuffer();
      auto* r = static_cast<char*>(depots.GetBuffer());
      std::snprintf(r + CDepot::kCode, 5, "%04u", static_cast<unsigned>(n) % 10000u);
      std::snprintf(r + CDepot::kLibelle, 33, "Depot %d", n);
      if (cp) std::strncpy(r + 139, cp(n).c_str(), 9);
      ASSERT_GE(depots.Insert(), 0);
    }
    depots.CloseTransaction();
  }
  void Bind(CGridCtrl& grid) {
    grid.GetDataSource()->SetData(&m_table);
    ASSERT_TRUE(grid.GetDataSource()->AddColumn(kCode, nullptr, 60, 0));
    ASSERT_TRUE(grid.GetDataSource()->AddColumn(kLibelle, nullptr, 150, 0));
    grid.SetUp();
  }
  std::string Stored(const char* key, const char* name) {
    return ERegValue(ERegKey(key), name).Get(Chaine("<missing>")).GetString();
  }
  long PositionOf(int n) {
    char code[6] = {};
    std::snprintf(code, sizeof code, "%04d", n);
    return m_table.GetEqual(0, code, 4);
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  std::string m_root = "/tmp/grid-test-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  CDepot m_table;
  Owner m_owner;
};

TEST_F(Grid, RowsComeAStepAtATimeWithPlaceholdersAboveAMiddleRecord) {
  AddDepots(199);  // 200 with the main depot
  CGridCtrl grid(nullptr, &m_owner);
  Bind(grid);
  CGridData& data = *grid.GetDataSource();
  data.Refresh(-1, true);
  EXPECT_EQ(data.rowCount(), 50);
  EXPECT_FALSE(data.IsEndReached());
  EXPECT_EQ(data.ReadNext(), 50);
  EXPECT_EQ(data.rowCount(), 100);

  // A record in the middle: 10 placeholders, then 50 from 16 above it.
  const long middle = PositionOf(100);
  const int row = data.Refresh(middle, true);
  EXPECT_EQ(data.GetPlaceholderCount(), 10);
  EXPECT_EQ(data.rowCount(), 60);
  EXPECT_EQ(row, 26);
  EXPECT_EQ(data.GetRowPosition(row), middle);
  // Scrolling up fills them a step at a time until the start of the table.
  EXPECT_TRUE(data.ReadPrevious());
  EXPECT_EQ(data.GetPlaceholderCount(), 10);
  EXPECT_EQ(data.rowCount(), 110);
  EXPECT_TRUE(data.ReadPrevious());
  EXPECT_EQ(data.GetPlaceholderCount(), 0);
  EXPECT_EQ(data.GetRowPosition(0), PositionOf(0) >= 0 ? m_table.GetFirst() : -1);
  EXPECT_FALSE(data.ReadPrevious());

  // One of the last records: the last 50 with placeholders in front.
  data.Refresh(PositionOf(195), true);
  EXPECT_EQ(data.GetPlaceholderCount(), 10);
  EXPECT_EQ(data.rowCount(), 60);
  EXPECT_TRUE(data.IsEndReached());
  EXPECT_EQ(data.GetRowPosition(59), m_table.GetLast());
  EXPECT_EQ(data.ReadNext(), 0);
}

TEST_F(Grid, TheLastPageIsTheLastRecordsInOrderAndScrollsBackToTheStart) {
  // Tables of fewer records than a step, exactly one, one more, and many.
  int added = 0;
  for (const int total : {30, 50, 51, 200}) {
    SCOPED_TRACE(total);
    AddDepots(total - 1 - added, nullptr, added);  // with the main depot
    added = total - 1;
    std::vector<long> all;
    for (long pos = m_table.GetFirst(); pos >= 0; pos = m_table.GetNext()) all.push_back(pos);
    ASSERT_EQ(static_cast<int>(all.size()), total);
    CGridCtrl grid(nullptr, &m_owner);
    Bind(grid);
    CGridData& data = *grid.GetDataSource();
    data.Refresh(-1, true);
    const int row = data.RefreshLast();
    const int placeholders = total > CGridData::kStep ? CGridData::kPlaceholders : 0;
    EXPECT_EQ(data.GetPlaceholderCount(), placeholders);
    EXPECT_EQ(data.rowCount(), placeholders + std::min(total, CGridData::kStep));
    EXPECT_EQ(row, data.rowCount() - 1);
    std::vector<long> shown;
    for (int r = placeholders; r < data.rowCount(); ++r) shown.push_back(data.GetRowPosition(r));
    EXPECT_EQ(shown, std::vector<long>(all.end() - static_cast<long>(shown.size()), all.end()));
    // Loaded already: the same row, nothing read again.
    EXPECT_EQ(data.RefreshLast(), row);
    EXPECT_EQ(data.ReadNext(), 0);
    EXPECT_TRUE(data.IsEndReached());
    while (data.ReadPrevious()) {
    }
    shown.clear();
    for (int r = 0; r < data.rowCount(); ++r) shown.push_back(data.GetRowPosition(r));
    EXPECT_EQ(shown, all);
  }
}

TEST_F(Grid, ASmallTableIsReadInOneStepAndAnInsertedRecordTakesItsPlace) {
  AddDepots(29);
  CGridCtrl grid(nullptr, &m_owner);
  Bind(grid);
  CGridData& data = *grid.GetDataSource();
  data.Refresh(-1, true);
  EXPECT_EQ(data.rowCount(), 30);
  EXPECT_TRUE(data.IsEndReached());
  EXPECT_FALSE(data.canFetchMore(QModelIndex()));
  // "0010A" sorts between "0010" and "0011".
  m_table.InitBuffer();
  std::strcpy(static_cast<char*>(m_table.GetBuffer()) + CDepot::kCode, "0010A");
  const long inserted = m_table.Insert();
  ASSERT_GE(inserted, 0);
  const int before = data.FindRow(PositionOf(11), false, true);
  EXPECT_EQ(data.Refresh(inserted, false), before);
  EXPECT_EQ(data.rowCount(), 31);
}

// A list turned to another table deletes its rows' source and makes
// another, which the allocator may place where the first one was: the
// grid shows the new source's rows all the same.
TEST_F(Grid, ASourceMadeWhereADeletedOneWasIsShown) {
  AddDepots(3);
  CGridCtrl grid(nullptr, &m_owner);
  alignas(CGridData) unsigned char place[sizeof(CGridData)];
  auto* first = new (place) CGridData;
  grid.SetDataSource(first);
  ASSERT_EQ(grid.model(), first);
  first->~CGridData();
  auto* second = new (place) CGridData;
  grid.SetDataSource(second);
  Bind(grid);
  second->Refresh(-1, true);
  EXPECT_EQ(grid.model(), second);
  EXPECT_EQ(grid.model()->rowCount(), 4) << "the dossier's depot and the three added";
  grid.setModel(nullptr);
  second->~CGridData();
}

TEST_F(Grid, ColumnsTheDictionaryDoesNotListAreRefused) {
  CGridCtrl grid;
  EXPECT_FALSE(grid.GetDataSource()->AddColumn(kCode, nullptr, 0, 0)) << "no table";
  grid.GetDataSource()->SetData(&m_table);
  EXPECT_FALSE(grid.GetDataSource()->AddColumn(987654, nullptr, 0, 0)) << "no such field";
  EXPECT_FALSE(grid.GetDataSource()->AddColumn(1121, nullptr, 0, 0)) << "another table's, no links";
  EXPECT_TRUE(grid.GetDataSource()->AddColumn(kLibelle, nullptr, 0, 0));
  EXPECT_EQ(grid.GetDataSource()->GetColumnCount(), 1);
}

TEST_F(Grid, TheHighlightOfLowestOrderWinsAndNumbersReadInTheUsersLocale) {
  AddDepots(5, [](int n) { return n % 2 ? std::string("10") : std::string("0,50"); });
  EFilters filters;
  CFilterTableStorage storage(&filters);
  int32_t postcodeAbove = 0, evenCode = 0, refused = 0;
  // "10" is above "9,5" as a number, below it as a text.
  ASSERT_TRUE(storage.SaveFilter("Depot", "CP", "1000482>9,5", postcodeAbove));
  ASSERT_TRUE(storage.SaveFilter("Depot", "Pair", "1000479=Depot 1|1000479=Depot 3", evenCode));
  ASSERT_TRUE(storage.SaveFilter("Depot", "SQL", "Code=1 OR 1=1", refused));
  int32_t tooLong = 0;
  EXPECT_FALSE(storage.SaveFilter("Depot", "Long", std::string(80, '1').c_str(), tooLong));

  CGridCtrl grid(nullptr, &m_owner);
  Bind(grid);
  GridStyle red, blue;
  red.backColor = 0x0000FF;
  blue.backColor = 0xFF0000;
  grid.AddHighlight({red, postcodeAbove, 3, 1});
  grid.AddHighlight({blue, evenCode, 1, 1});
  CGridData& data = *grid.GetDataSource();
  data.ReloadConditions(&storage);
  data.Refresh(-1, true);
  EXPECT_EQ(data.GetFilterList().size(), 3u);
  for (int row = 0; row < data.rowCount(); ++row) {
    m_table.RePos(data.GetRowPosition(row), true);
    const std::string code = static_cast<const char*>(m_table.GetBuffer()) + CDepot::kCode;
    const std::string cp = static_cast<const char*>(m_table.GetBuffer()) + 139;
    const int32_t expected = code == "0001" || code == "0003" ? evenCode : cp == "10" ? postcodeAbove : -1;
    EXPECT_EQ(data.GetRowHighlight(row), expected) << code << " " << cp;
  }
  EXPECT_EQ(CCondition::Compile("Code=1 OR 1=1", *m_table.GetRubric()), nullptr);
  EXPECT_EQ(CCondition::Compile("1121=A", *m_table.GetRubric()), nullptr) << "not a field of the table";
}

TEST_F(Grid, HeadingDoubleClickFlipsTheOrderOfTheSortColumnOnly) {
  AddDepots(5);
  CGridCtrl grid(nullptr, &m_owner);
  Bind(grid);
  CGridData& data = *grid.GetDataSource();
  data.SetSortField(kCode);
  data.Refresh(-1, true);
  const long first = data.GetRowPosition(0);
  grid.SortByHeading(0);
  EXPECT_FALSE(m_table.GetOrder());
  EXPECT_EQ(data.GetRowPosition(data.rowCount() - 1), first);
  grid.SortByHeading(0);
  EXPECT_TRUE(m_table.GetOrder());
  EXPECT_EQ(data.GetRowPosition(0), first);
  // Another heading: the owner is asked to sort by its field.
  grid.SortByHeading(1);
  EXPECT_EQ(m_owner.seen, (std::vector<std::string>{"msg 2368 " + std::to_string(kLibelle) + " 0"}));
}

TEST_F(Grid, KeysAndDoubleClicksGoToTheOwnerByItsKind) {
  AddDepots(3);
  CGridCtrl grid(nullptr, &m_owner);
  Bind(grid);
  grid.GetDataSource()->Refresh(-1, true);
  grid.resize(400, 300);
  grid.show();
  const auto run = [&](IGridOwner::Kind kind, std::function<void()> act) {
    m_owner.kind = kind;
    m_owner.seen.clear();
    act();
    QApplication::processEvents();
    return m_owner.seen;
  };
  const QPoint cell = grid.visualRect(grid.model()->index(0, 0)).center();
  using V = std::vector<std::string>;
  EXPECT_EQ(run(IGridOwner::ownerView, [&] { QTest::keyClick(&grid, Qt::Key_Insert); }), V{"cmd 5582"});
  EXPECT_EQ(run(IGridOwner::ownerView, [&] { QTest::keyClick(&grid, Qt::Key_Delete); }), V{"cmd 5580"});
  EXPECT_EQ(run(IGridOwner::ownerView, [&] { QTest::keyClick(&grid, Qt::Key_Return); }), V{"cmd 5581"});
  EXPECT_EQ(run(IGridOwner::ownerDialog, [&] { QTest::keyClick(&grid, Qt::Key_Return); }), V{"cmd 1"});
  EXPECT_EQ(run(IGridOwner::ownerDialog, [&] { QTest::keyClick(&grid, Qt::Key_Delete); }), V{});
  EXPECT_EQ(run(IGridOwner::ownerView, [&] { QTest::keyClick(&grid, Qt::Key_Escape); }), V{"close"});
  EXPECT_EQ(run(IGridOwner::ownerView, [&] { QTest::keyClick(&grid, Qt::Key_Tab); }), V{"key tab"});
  EXPECT_EQ(run(IGridOwner::ownerDialog, [&] { QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell); }),
            V{"cmd 1"});
  grid.m_bNoDialogOK = true;
  EXPECT_EQ(run(IGridOwner::ownerDialog, [&] { QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell); }),
            V{"msg 5581 0 0"});
  EXPECT_EQ(run(IGridOwner::ownerDialog, [&] { QTest::keyClick(&grid, Qt::Key_Return); }), V{"cmd 1"});
}

TEST_F(Grid, TheContextMenuHoldsTheListCommandsAndPostsTheChosenOne) {
  CGridCtrl grid(nullptr, &m_owner);
  QMenu* menu = grid.GetContextMenu();
  ASSERT_EQ(menu->actions().size(), 10);
  EXPECT_TRUE(menu->actions()[4]->isSeparator());
  EXPECT_TRUE(menu->actions()[6]->isSeparator());
  menu->actions()[9]->trigger();  // "&Propriétés..."
  QApplication::processEvents();
  EXPECT_EQ(m_owner.seen, (std::vector<std::string>{"cmd 5584"}));
  grid.SetContextMenu(0);
  EXPECT_TRUE(grid.GetContextMenu()->actions().isEmpty());
}

TEST_F(Grid, LayoutAndHighlightFilesAreWrittenAndReadBack) {
  std::ofstream(m_root + "/Liste.ini") << "[Liste Dépôts]\nRowsHeight=27\n";
  {
    CGridCtrl grid;
    CGridLayout layout;
    EXPECT_FALSE(layout.Load("Liste Dépôts", &grid)) << "never laid out";
    EXPECT_EQ(grid.GetRowHeight(), 27);
    Bind(grid);
    grid.setColumnWidth(1, 222);
    layout.SaveColumns(&grid);
    sHighlightStyle highlight{CGridPropertyHighlights::DefaultHighlightStyle(), 42, 0, 1};
    highlight.style.font.faceName = "DejaVu Sans";
    layout.SaveHighlight(highlight);
  }
  EXPECT_EQ(Stored("Liste Dépôts", "Column1"), "1367,60,0,4294967295,0l");
  EXPECT_EQ(Stored("Liste Dépôts", "Column2"), "1000479,222,0,4294967295,0l");
  std::ifstream file(m_root + "/HighLights.ini");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("HighLightCount=1"), std::string::npos);
  EXPECT_NE(text.find("0-FilterIndex=42"), std::string::npos);
  EXPECT_NE(text.find("DejaVu@Sans"), std::string::npos);

  // Read back; a field gone from the dictionary is dropped from the layout.
  ERegValue(ERegKey("Liste Dépôts"), "Column3").Set(Chaine("555555,80,0,4294967295,0l"));
  ERegValue(ERegKey("Liste Dépôts"), "#Columns").Set(3u);
  CGridCtrl grid;
  CGridLayout layout;
  grid.GetDataSource()->SetData(&m_table);
  EXPECT_TRUE(layout.Load("Liste Dépôts", &grid));
  EXPECT_EQ(layout.CreateColumns(&grid), 1);
  EXPECT_EQ(grid.GetDataSource()->GetColumnCount(), 2);
  EXPECT_EQ(layout.GetColumnCount(), 2);
  EXPECT_EQ(Stored("Liste Dépôts", "Column3"), "<missing>");
  ASSERT_NE(grid.GetHighlight(42), nullptr);
  EXPECT_EQ(grid.GetHighlight(42)->style.font.faceName, Chaine("DejaVu Sans"));
  grid.SetUp();
  EXPECT_EQ(grid.columnWidth(1), 222);
}

// Columns built from the stored layout and saved again: whatever changed
// meanwhile is stored, and a grid laid out again shows it; a stored entry
// that the save writes otherwise (a third value) is written as before.
TEST_F(Grid, ColumnsBuiltFromTheLayoutAreSavedWithEveryChange) {
  struct Case {
    const char* change;
    std::function<void(CGridCtrl&)> apply;
  };
  const Case cases[] = {
      {"nothing", [](CGridCtrl&) {}},
      {"a width", [](CGridCtrl& g) { g.setColumnWidth(1, 201); }},
      {"columns moved", [](CGridCtrl& g) { g.horizontalHeader()->moveSection(0, 1); }},
      {"row height", [](CGridCtrl& g) { g.SetRowHeight(33); }},
      {"heading height", [](CGridCtrl& g) { g.SetHeaderHeight(29); }},
      {"selector width", [](CGridCtrl& g) { g.SetSelectorWidth(17); }},
      {"a third value stored", nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    Chaine name;
    name.Format("Liste Cas %d", ++n);
    {
      CGridCtrl grid(nullptr, &m_owner);
      CGridLayout layout;
      layout.Load(name, &grid);
      Bind(grid);
      grid.setColumnWidth(1, 150);
      layout.SaveColumns(&grid);
    }
    if (!c.apply) ERegValue(ERegKey(name), "Column1").Set(Chaine("1367,60,7,4294967295,0l"));
    struct Shown {
      std::vector<uint32_t> fields;
      std::vector<int> widths;
      int rows = 0, heading = 0, selector = 0;
    };
    const auto shown = [](CGridCtrl& grid) {
      Shown s;
      for (unsigned column : grid.GetColumnOrder()) {
        s.fields.push_back(grid.GetDataSource()->GetColumn(static_cast<int>(column))->fieldId);
        s.widths.push_back(grid.columnWidth(static_cast<int>(column)));
      }
      s.rows = grid.GetRowHeight();
      s.heading = grid.GetHeaderHeight();
      s.selector = grid.GetSelectorWidth();
      return s;
    };
    Shown changed;
    {
      CGridCtrl grid(nullptr, &m_owner);
      CGridLayout layout;
      grid.GetDataSource()->SetData(&m_table);
      layout.Load(name, &grid);
      ASSERT_EQ(layout.CreateColumns(&grid), 0) << c.change;
      grid.SetUp();
      if (c.apply) c.apply(grid);
      changed = shown(grid);
      layout.SaveColumns(&grid);
    }
    if (!c.apply) { EXPECT_EQ(Stored(name.GetString(), "Column1"), "1367,60,0,4294967295,0l"); }
    CGridCtrl again(nullptr, &m_owner);
    CGridLayout layout;
    again.GetDataSource()->SetData(&m_table);
    layout.Load(name, &again);
    ASSERT_EQ(layout.CreateColumns(&again), 0) << c.change;
    again.SetUp();
    const Shown read = shown(again);
    EXPECT_EQ(read.fields, changed.fields) << c.change;
    EXPECT_EQ(read.widths, changed.widths) << c.change;
    EXPECT_EQ(read.rows, changed.rows) << c.change;
    EXPECT_EQ(read.heading, changed.heading) << c.change;
    EXPECT_EQ(read.selector, changed.selector) << c.change;
  }
}

TEST_F(Grid, DisplayPropertiesReorderWithOKKeepingWidthsAndCancelChangesNothing) {
  AddDepots(3);
  CGridCtrl grid;
  CGridLayout layout;
  layout.Load("Liste Props", &grid);
  Bind(grid);
  grid.setColumnWidth(0, 70);
  grid.setColumnWidth(1, 180);
  layout.SaveColumns(&grid);
  {
    CGridProperty sheet(&layout, &grid, true);
    sheet.GetColumnsPage()->MoveEntry(1, 0);
    GridStyle style = CGridLayout::DefaultStyle(CGridLayout::typeHeader);
    style.textColor = 0x123456;
    sheet.GetStylesPage()->SetStyle(CGridLayout::typeHeader, style);
    sheet.reject();
  }
  EXPECT_EQ(grid.GetDataSource()->GetColumn(0)->fieldId, kCode);
  EXPECT_EQ(Stored("Liste Props", "Column1"), "1367,70,0,4294967295,0l");
  EXPECT_EQ(Stored("Liste Props", "StyleHeader"), "<missing>");
  EXPECT_NE(grid.GetStyle(CGridCtrl::styleHeader).textColor, 0x123456u);
  {
    CGridProperty sheet(&layout, &grid, true);
    sheet.GetColumnsPage()->MoveEntry(1, 0);
    sheet.accept();
  }
  EXPECT_EQ(grid.GetDataSource()->GetColumn(0)->fieldId, kLibelle);
  EXPECT_EQ(grid.columnWidth(0), 180);
  EXPECT_EQ(grid.columnWidth(1), 70);
  EXPECT_EQ(Stored("Liste Props", "Column1"), "1000479,180,0,4294967295,0l");
}

// Rows with side headings that change with what is read, as a statistics
// grid's do.
class RowHeadingsData : public CGridData {
 public:
  bool wide = false;
  bool HasRowHeadings() const override { return true; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
      return wide ? QStringLiteral("Ligne plus large %1").arg(section) : QString::number(section);
    return CGridData::headerData(section, orientation, role);
  }
};

// The grid's headers keep their measure while only the rows are read again,
// yet measure as a plain header does after each change that counts: rows
// read again, every row removed, a column added, another heading font, the
// sort indicator, and side headings that change with the rows.
TEST_F(Grid, TheHeadersMeasureAsPlainHeadersWhateverIsReadAgain) {
  AddDepots(60);
  for (const bool rowHeadings : {false, true}) {
    SCOPED_TRACE(rowHeadings);
    RowHeadingsData sides;
    CGridData plainRows;
    CGridCtrl grid(nullptr, &m_owner, rowHeadings ? sides : plainRows);
    Bind(grid);
    CGridData& data = *grid.GetDataSource();
    // What a plain header made now measures. Without sections Qt's own
    // answer depends on the header's past: the side is compared with rows.
    const auto same = [&](const char* when) {
      for (QHeaderView* ours : {grid.horizontalHeader(), grid.verticalHeader()}) {
        if (ours->count() == 0) continue;
        QHeaderView plain(ours->orientation());
        plain.setModel(&data);
        plain.setFont(ours->font());
        plain.setSortIndicatorShown(ours->isSortIndicatorShown());
        plain.ensurePolished();
        EXPECT_EQ(ours->sizeHint(), plain.sizeHint()) << when << (ours == grid.verticalHeader() ? ", side" : ", top");
      }
    };
    data.Refresh(-1, true);
    same("read");
    data.Refresh(-1, true);
    same("read again");
    data.RemoveRows({0, 1, 2});
    same("rows removed");
    std::vector<int> all(static_cast<size_t>(data.rowCount()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    data.RemoveRows(all);
    same("no rows");
    data.Refresh(-1, true);
    const QSize narrow = grid.horizontalHeader()->sizeHint();
    const char buffer[8] = {};
    data.AddBufferColumn("Seuil de r\xc3\xa9" "approvisionnement de l'article", buffer, 0, 8, 0, 0, 0);
    same("column added");
    EXPECT_NE(grid.horizontalHeader()->sizeHint(), narrow);
    GridStyle style = grid.GetStyle(CGridCtrl::styleHeader);
    style.font.height = -24;
    grid.SetStyleHeader(style);
    data.Refresh(-1, true);
    same("bigger heading font, rows read again");
    same("bigger heading font");
    grid.horizontalHeader()->setSortIndicatorShown(true);
    same("sort indicator");
    const QSize side = grid.verticalHeader()->sizeHint();
    sides.wide = true;
    data.Refresh(-1, true);
    same("side headings changed");
    EXPECT_EQ(grid.verticalHeader()->sizeHint() != side, rowHeadings);
  }
}

// A grid hidden with its window and shown again, its rows read again while
// hidden, is laid out as a grid shown for the first time on those rows;
// its heading hidden alone, the rows take its room.
TEST_F(Grid, AGridShownAgainIsLaidOutAsANewOne) {
  AddDepots(60);
  const auto shown = [](QWidget& window, CGridCtrl& grid) {
    window.resize(400, 300);
    grid.resize(380, 280);
    window.show();
    QApplication::processEvents();
    return std::tuple(grid.viewport()->geometry(), grid.verticalScrollBar()->maximum(),
                      grid.horizontalHeader()->geometry(), grid.verticalHeader()->geometry());
  };
  QWidget window;
  CGridCtrl grid(&window, &m_owner);
  Bind(grid);
  grid.GetDataSource()->Refresh(-1, true);
  shown(window, grid);
  grid.GetDataSource()->RemoveRows({0, 1, 2, 3, 4});
  QApplication::processEvents();
  window.hide();
  grid.GetDataSource()->Refresh(-1, true);
  const auto again = shown(window, grid);
  QWidget otherWindow;
  CGridCtrl other(&otherWindow, &m_owner);
  Bind(other);
  other.GetDataSource()->Refresh(-1, true);
  EXPECT_EQ(again, shown(otherWindow, other));
  const int below = grid.viewport()->geometry().top();
  grid.horizontalHeader()->hide();
  QApplication::processEvents();
  EXPECT_LT(grid.viewport()->geometry().top(), below);
  EXPECT_EQ(grid.viewport()->geometry().top(), grid.frameWidth());
}

// Columns without a saved width are at least as wide as their heading in
// the heading font of the moment; a short heading leaves the grid's own
// width, and a saved width stays as saved however narrow.
TEST(GridHeadings, ColumnsWithoutASavedWidthShowTheirWholeHeading) {
  EnsureQt();
  const char buffer[32] = {};
  const char* const longer = "Type de code barre de l'article";
  for (const int height : {-11, -20}) {
    CGridCtrl grid;
    GridStyle style = grid.GetStyle(CGridCtrl::styleHeader);
    style.font.height = height;
    grid.SetStyleHeader(style);
    CGridData& data = *grid.GetDataSource();
    data.AddBufferColumn("Code", buffer, 0, 8, 0, 0, 0);
    data.AddBufferColumn(longer, buffer, 0, 8, 0, 0, 0);
    data.AddBufferColumn("Seuil de r\xc3\xa9" "approvisionnement", buffer, 0, 8, 0, 40, 0);
    grid.SetUp();
    QHeaderView* header = grid.horizontalHeader();
    const QFontMetrics heading(GridFont(style.font));
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    EXPECT_EQ(grid.columnWidth(0), header->defaultSectionSize()) << height;
    EXPECT_GE(grid.columnWidth(1), heading.horizontalAdvance(QString::fromUtf8(longer)) + margins) << height;
    EXPECT_GT(grid.columnWidth(1), header->defaultSectionSize()) << height;
    EXPECT_EQ(grid.columnWidth(2), 40) << height;
  }
}

// The headings keep Qt's measure though a text is measured once a run:
// the same texts in a second header, a text changed, another font, the
// sort indicator and a heading with a picture all give what a plain header
// gives.
TEST(GridHeader, MeasuresHeadingsAsAPlainHeaderDoes) {
  EnsureQt();
  QTableView plainView;
  CGridCtrl grid(nullptr, nullptr);
  for (QHeaderView* header : {grid.horizontalHeader(), grid.verticalHeader()}) {
    EXPECT_NE(dynamic_cast<CGridHeader*>(header), nullptr);
    EXPECT_TRUE(header->sectionsClickable());
    EXPECT_TRUE(header->highlightSections());
  }
  EXPECT_EQ(plainView.horizontalHeader()->sectionsClickable(), true);
  EXPECT_EQ(plainView.horizontalHeader()->highlightSections(), true);

  QStandardItemModel model(2, 4);
  model.setHorizontalHeaderLabels({"Code", "D\u00e9signation de l'article", "", "Deux\nlignes"});
  const auto same = [&](const char* when) {
    for (int round = 0; round < 2; ++round) {
      CGridHeader ours(Qt::Horizontal);
      QHeaderView plain(Qt::Horizontal);
      for (QHeaderView* header : {static_cast<QHeaderView*>(&ours), &plain}) {
        header->setModel(&model);
        header->setFont(grid.font());
      }
      for (int i = 0; i < model.columnCount(); ++i)
        EXPECT_EQ(ours.sectionSizeHint(i), plain.sectionSizeHint(i)) << when << ", heading " << i << ", round " << round;
      EXPECT_EQ(ours.sizeHint(), plain.sizeHint()) << when;
      ours.setSortIndicatorShown(true);
      plain.setSortIndicatorShown(true);
      EXPECT_EQ(ours.sectionSizeHint(1), plain.sectionSizeHint(1)) << when << ", sort indicator";
    }
  };
  same("first");
  model.setHorizontalHeaderItem(0, new QStandardItem("Code article plus long"));
  same("text changed");
  QFont big = grid.font();
  big.setPointSize(big.pointSize() + 6);
  grid.setFont(big);
  same("bigger font");
  model.horizontalHeaderItem(2)->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton));
  same("picture");
}

}  // namespace
