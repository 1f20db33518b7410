// The data explorer over the line table of a test dossier, grouped by
// family then number: the rows' records with an extra field, the values
// the cache takes from a list record or a matrix cell and tells its
// notifiers, the grid filler's layouts and aggregations, the builder's
// cells, the save of the changed rows and its failure, and the list and
// pivot models.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/ErBufferFactory.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "framework/vashti/EDataExplorerGridFiller.h"
#include "framework/vashti/EDataExplorerGridUIBuildEData.h"
#include "framework/vashti/EDataExplorerListData.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/framework/orvasse/Dossier.h"

namespace explorer_grid_test {

namespace {

constexpr const char* kDouble = "Double###0";

// A cursor whose rows carry "Double###0", twice the line's quantity, and
// leave out the numbers `refused`; its end-of-update step fails for the
// row of number `failAt`.
class LineCursor : public EDataExplorerCursorEData {
 public:
  int refused = -1, errorAt = -1, failAt = -1;
  double value = 0;  // the extra field's source
  std::vector<int> written;  // numbers, in the order TerminerMaj saw them
  std::vector<double> sources;  // the extra field's source at each TerminerMaj

 protected:
  void DeclareFields() override { DeclareExtraField(kDouble, "Double", 2, sizeof(double), 3, &value); }
  int Number() const { return Get<int16_t>(GetTable()->GetBuffer(), line::number); }
  bool IsInFilter() override { return Number() != refused; }
  int OnAcceptedByFilter() override {
    if (Number() == errorAt) return statusError;
    value = 2 * Get<double>(GetTable()->GetBuffer(), line::qty);
    return statusOK;
  }
  int TerminerMaj() override {
    if (Number() == failAt) return statusError;
    written.push_back(Number());
    sources.push_back(value);
    return EDataExplorerCursorEData::TerminerMaj();
  }
};

// Every notification of the cache, as "variable number".
class Recorder : public EDataExplorerCursorCache::INotifier {
 public:
  std::vector<std::string> seen;
  int loaded = 0, saved = -1;
  void OnCacheLoaded() override { ++loaded; }
  void OnValueChanged(const EDataExplorerVariableID& variable, EFieldSet& row) override {
    seen.push_back(std::string(variable.GetString()) + " " + std::to_string(Get<int16_t>(row.GetBuffer(), line::number)));
  }
  void OnCacheSaved(int status) override { saved = status; }
};

class ExplorerGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    static ErBuffer* conversion = CreateErBuffer(0, 4, 0);
    (void)conversion;
    ASSERT_TRUE(m_dossier.IsOpen());
    EDataTable families(family::id, m_dossier.Schema());
    for (const auto& [code, label] : {std::pair{"F1", "Pulls"}, std::pair{"F2", "Robes"}}) {
      families.InitBuffer();
      PutText(families.GetBuffer(), family::code, 6, code);
      PutText(families.GetBuffer(), family::label, 31, label);
      ASSERT_GE(families.Insert(), 0);
    }
    // F1: numbers 1 to 3, each of 5; F2: 1 of 5, 2 of 6; no F2 3.
    for (const auto& [f, n, q] : {std::tuple{"F1", 1, 5.0}, std::tuple{"F1", 2, 5.0}, std::tuple{"F1", 3, 5.0},
                                  std::tuple{"F2", 1, 5.0}, std::tuple{"F2", 2, 6.0}})
      AddLine(f, n, q);
    m_lines = std::make_unique<EDataTable>(line::id, m_dossier.Schema());
    m_levels.AddLevel("Famille", "Family", "Line>ToFamily.Label", nullptr, false);
    m_levels.AddLevel("Numéro", "Number", "Number", nullptr, false);
    m_sort.SetKeys({{0, false, false}, {1, false, false}});
    m_cursor.Init(&m_levels, m_lines.get(), false);
    m_cache.Init(&m_levels);
    m_cache.AddCacheNotifier(&m_recorder);
  }
  void AddLine(const char* f, int n, double q) {
    EDataTable lines(line::id, m_dossier.Schema());
    lines.InitBuffer();
    PutText(lines.GetBuffer(), line::family, 6, f);
    Put<int16_t>(lines.GetBuffer(), line::number, static_cast<int16_t>(n));
    Put<double>(lines.GetBuffer(), line::qty, q);
    ASSERT_GE(lines.Insert(), 0);
  }
  // The stored price and first count of the line of `f` and `n`.
  std::pair<std::string, int32_t> Stored(const char* f, int n) {
    EDataTable lines(line::id, m_dossier.Schema());
    char key[8] = {};
    std::strncpy(key, f, 6);
    Put<int16_t>(key, 6, static_cast<int16_t>(n));
    if (lines.GetEqual(0, key, sizeof key) < 0) return {"", -1};
    return {ReadFieldText({20, line::price, 8, 2}, lines.GetBuffer()).GetString(),
            Get<int32_t>(lines.GetBuffer(), line::count)};
  }
  static EDataExplorerTag Tag(const char* f, int n = 0) {
    EDataExplorerTag tag;
    tag.Add(0, EDataExplorerValue(f, ""));
    if (n > 0) tag.Add(1, EDataExplorerValue(std::to_string(n).c_str(), ""));
    return tag;
  }
  EDataExplorerCalculations Calculations(const char* aggregation, const char* variable = "Qty") {
    const DVariable* v = m_cache.GetRowRubric()->FindVariable(Chaine(variable));
    EDataExplorerCalculations calculations;
    calculations.Add({aggregation, variable, v->GetType(), v->GetSize(), v->GetCaption(), 3});
    return calculations;
  }
  // The cells of a builder, line after line.
  static std::vector<std::vector<std::string>> Cells(const EDataExplorerGridUIBuildEData& grid) {
    std::vector<std::vector<std::string>> cells;
    for (int line = 0; line < grid.rowCount(); ++line) {
      cells.emplace_back();
      for (int c = 0; c < grid.columnCount(); ++c) cells.back().push_back(grid.index(line, c).data().toString().toStdString());
    }
    return cells;
  }

  TestFolder m_folder;
  Dossier m_dossier{m_folder.Path()};
  std::unique_ptr<EDataTable> m_lines;
  EDataExplorerLevels m_levels;
  EDataExplorerSortDesc m_sort;
  LineCursor m_cursor;
  EDataExplorerCursorCache m_cache{&m_cursor};
  Recorder m_recorder;
};

// A row's record: the table's record, the extra field read from its source
// once the row was accepted, the label of each level, an id of its own.
TEST_F(ExplorerGrid, EachRowCarriesItsRecordItsExtraFieldsAndItsLevelsLabels) {
  m_cursor.refused = 2;
  ASSERT_EQ(m_cache.Load(), EDataExplorerCursor::statusOK);
  EXPECT_EQ(m_recorder.loaded, 1);
  ASSERT_EQ(m_cache.Rows().size(), 3u);  // the numbers 2 left out
  std::vector<uint32_t> ids;
  for (size_t i = 0; i < m_cache.Rows().size(); ++i) {
    EFieldSet row = m_cache.RowFields(i);
    EXPECT_EQ(Get<double>(row[kDouble].GetData(), 0), 2 * Get<double>(row.GetBuffer(), line::qty)) << i;
    EXPECT_STREQ(row["Line>ToFamily.Label"].GetValue().GetString(), i < 2 ? "Pulls" : "Robes") << i;
    EXPECT_EQ(m_cache.Rows()[i].values[0].GetLabel(), Chaine(i < 2 ? "Pulls" : "Robes"));
    ids.push_back(m_cache.IdOf(i));
    EXPECT_EQ(m_cache.IndexOfId(ids.back()), static_cast<long>(i));
  }
  EXPECT_TRUE(ids[0] != ids[1] && ids[1] != ids[2]);
  // Read again, the rows get new ids: the old ones name nothing.
  m_cursor.refused = -1;
  ASSERT_EQ(m_cache.Load(), EDataExplorerCursor::statusOK);
  EXPECT_EQ(m_cache.IndexOfId(ids[0]), -1);
  // A row the cursor fails to take stops the read with its status.
  m_cursor.errorAt = 3;
  EXPECT_EQ(m_cache.Load(), EDataExplorerCursor::statusError);
  EXPECT_TRUE(m_cache.IsEmpty());
}

// "COMMONVAL" is the value every row agrees on, else nothing; "SUM" their
// total; a crossing without row shows nothing and maps to nothing.
TEST_F(ExplorerGrid, TheAggregationsMakeOneValueOfTheRowsOfACell) {
  ASSERT_EQ(m_cache.Load(), EDataExplorerCursor::statusOK);
  const struct {
    const char* aggregation;
    int levels;
    std::vector<std::vector<std::string>> cells;
  } cases[] = {
      {kAggregationCommonValue, 1, {{"5.000"}, {""}}},  // F1: 5, 5, 5; F2: 5, 6
      {kAggregationSum, 1, {{"15.000"}, {"11.000"}}},
      {kAggregationCommonValue, 2, {{"5.000", "5.000", "5.000"}, {"5.000", "6.000", ""}}},
  };
  EDataExplorerGridFiller filler(&m_cache);
  for (const auto& c : cases) {
    filler.SetParams(Calculations(c.aggregation), c.levels, m_sort);
    EDataExplorerGridUIBuildEData grid(filler, 1);
    filler.SendTo(grid, EDataExplorerTag());
    EXPECT_EQ(Cells(grid), c.cells) << c.aggregation << " " << c.levels;
    EXPECT_EQ(grid.LinesLabels(), (std::vector<Chaine>{"Pulls", "Robes"}));
  }
  // The matrix's crossing F2 3 holds no row.
  EDataExplorerGridUIBuildEData grid(filler, 0);
  filler.SendTo(grid, EDataExplorerTag());
  EXPECT_EQ(grid.LinesLabels(), (std::vector<Chaine>{"F1", "F2"}));
  EXPECT_EQ(grid.ColumnLabel(2), Chaine("3"));
  EXPECT_TRUE(grid.IsCellEmpty(1, 2));
  EXPECT_FALSE(grid.IsCellEmpty(1, 1));
  EXPECT_FALSE(grid.flags(grid.index(1, 2)) & Qt::ItemIsEditable);
  EDataExplorerVariableID variable;
  EDataExplorerTag tag;
  ASSERT_TRUE(grid.GetSelection(2, 1, variable, tag));
  EXPECT_EQ(variable, Chaine("Qty"));
  EXPECT_TRUE(m_cache.IsEmpty(tag));
  EXPECT_EQ(tag.DisplayID(0), Chaine("F2 - 3"));
  EXPECT_FALSE(grid.GetSelection(3, 0, variable, tag));

  // No level laid out: one line, the node, and one cell, the priority
  // calculation over all its rows.
  filler.SetParams(Calculations(kAggregationSum), 0, m_sort);
  EDataExplorerGridUIBuildEData seul(filler, 1);
  filler.SendTo(seul, EDataExplorerTag());
  EXPECT_EQ(Cells(seul), (std::vector<std::vector<std::string>>{{"26.000"}}));
  ASSERT_TRUE(seul.GetSelection(0, 0, variable, tag));
  EXPECT_EQ(variable, Chaine("Qty"));
  EXPECT_EQ(tag.KnownLevelsCount(), 0);
}

// A value typed in a cell goes to the rows of its crossing and to no
// other; each is told to the notifiers, and the cell alone is read again.
TEST_F(ExplorerGrid, AValueTypedInACellReachesTheRowsOfItsCrossingAlone) {
  ASSERT_EQ(m_cache.Load(), EDataExplorerCursor::statusOK);
  EDataExplorerGridFiller filler(&m_cache);
  filler.SetParams(Calculations(kAggregationCommonValue), 1, m_sort);
  EDataExplorerGridUIBuildEData grid(filler, 0);
  filler.SendTo(grid, EDataExplorerTag());
  QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
  std::vector<std::vector<uint8_t>> before;
  for (const EDataExplorerCursor::Row& row : m_cache.Rows()) before.push_back(row.record);

  EDataExplorerVariableID variable;
  EDataExplorerTag tag;
  ASSERT_TRUE(filler.GetSelection(0, 1, variable, tag));  // F2
  ASSERT_EQ(m_cache.Update(tag, variable, "7"), EDataExplorerCursor::statusOK);
  grid.RefreshCell(1, 0);
  EXPECT_EQ(m_recorder.seen, (std::vector<std::string>{"Qty 1", "Qty 2"}));
  EXPECT_EQ(Cells(grid), (std::vector<std::vector<std::string>>{{"5.000"}, {"7.000"}}));
  EXPECT_EQ(changed.count(), 1);
  for (size_t i = 0; i < m_cache.Rows().size(); ++i) {
    const bool f2 = i >= 3;
    EXPECT_EQ(m_cache.Rows()[i].record != before[i], f2) << i;
    EXPECT_EQ(m_cache.IsChanged(i), f2) << i;
  }
  // An empty crossing, a variable the rows do not have: nothing changes.
  EXPECT_EQ(m_cache.Update(Tag("F2", 3), "Qty", "1"), EDataExplorerCursor::statusNotFound);
  EXPECT_EQ(m_cache.Update(Tag("F1"), "Nothing", "1"), EDataExplorerCursor::statusNotFound);
  EXPECT_EQ(m_recorder.seen.size(), 2u);
}

// The list of a node in the tree's order; a record handed back names its
// row, whose changed variables are told; a record of no row changes none.
TEST_F(ExplorerGrid, AListRecordGoesBackToItsRowWithTheVariablesItChanged) {
  ASSERT_EQ(m_cache.Load(), EDataExplorerCursor::statusOK);
  m_sort.SetKeys({{0, false, false}, {1, true, false}});
  std::unique_ptr<EDataExplorerListData> list = m_cache.AllocEData(Tag("F1"), m_sort);
  ASSERT_NE(list, nullptr);
  QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(list->GetCount(), 3);
  std::vector<int16_t> numbers;
  for (long i = 0; i < list->GetCount(); ++i) numbers.push_back(Get<int16_t>(list->GetRecord(i), line::number));
  EXPECT_EQ(numbers, (std::vector<int16_t>{3, 2, 1}));

  std::vector<uint8_t> record(list->GetRecord(1), list->GetRecord(1) + list->GetRecordSize());
  Put<double>(record.data(), line::qty, 9);
  Put<double>(record.data(), line::price, 4);
  EFieldSet fields;
  fields.Attach(m_cache.GetRowRubric(), record.data(), static_cast<int>(record.size()));
  ASSERT_EQ(m_cache.Update(fields), EDataExplorerCursor::statusOK);
  EXPECT_EQ(m_recorder.seen, (std::vector<std::string>{"Qty 2", "Price 2"}));
  EXPECT_TRUE(m_cache.IsDirty());
  // A record of a row read before the rows were read again.
  ASSERT_EQ(m_cache.Load(), EDataExplorerCursor::statusOK);
  EXPECT_EQ(m_cache.Update(fields), EDataExplorerCursor::statusNotFound);
  EXPECT_FALSE(m_cache.IsDirty());
  // The list as a model: its cells show the fields' texts, and an edit
  // goes into the record.
  const int qty = [&] {
    for (int c = 0; c < list->columnCount(); ++c)
      if (list->ColumnVariable(c)->GetName() == Chaine("Qty")) return c;
    return -1;
  }();
  ASSERT_GE(qty, 0);
  EXPECT_EQ(list->index(0, qty).data().toString(), QStringLiteral("5.000"));
  EXPECT_TRUE(list->setData(list->index(0, qty), QStringLiteral("2.5")));
  EXPECT_EQ(Get<double>(list->GetRecord(0), line::qty), 2.5);
}

// The save writes each changed row through the cursor's steps, only the
// variables that changed, the extra fields into their source; when a row
// fails nothing is written and the changes wait.
TEST_F(ExplorerGrid, TheSaveWritesTheChangedVariablesOrNothing) {
  ASSERT_EQ(m_cache.Load(), EDataExplorerCursor::statusOK);
  const std::pair<std::string, int32_t> avant = Stored("F1", 2);
  ASSERT_EQ(m_cache.Update(Tag("F1", 2), "Price", "8"), EDataExplorerCursor::statusOK);
  ASSERT_EQ(m_cache.Update(Tag("F2", 2), kDouble, "30"), EDataExplorerCursor::statusOK);
  // Meanwhile another writer changes a count of a changed row.
  {
    EDataTable lines(line::id, m_dossier.Schema());
    char key[8] = "F1";
    Put<int16_t>(key, 6, 2);
    ASSERT_GE(lines.GetEqual(0, key, sizeof key), 0);
    Put<int32_t>(lines.GetBuffer(), line::count, 9);
    ASSERT_GE(lines.Update(), 0);
  }
  m_cursor.failAt = 2;
  EXPECT_EQ(m_cache.Save(), EDataExplorerCursor::statusError);
  EXPECT_EQ(m_recorder.saved, EDataExplorerCursor::statusError);
  EXPECT_EQ(Stored("F1", 2), std::make_pair(avant.first, 9));
  EXPECT_TRUE(m_cache.IsDirty());

  m_cursor.failAt = -1;
  m_cursor.written.clear();
  m_cursor.sources.clear();
  EXPECT_EQ(m_cache.Save(), EDataExplorerCursor::statusOK);
  EXPECT_EQ(m_cursor.written, (std::vector<int>{2, 2}));
  EXPECT_EQ(m_cursor.sources, (std::vector<double>{10, 30}));
  EXPECT_EQ(Stored("F1", 2), std::make_pair(std::string("8.00"), 9));  // the count kept
  EXPECT_EQ(Stored("F2", 2).first, avant.first);
  EXPECT_FALSE(m_cache.IsDirty());
  EXPECT_EQ(m_recorder.saved, EDataExplorerCursor::statusOK);
}

// A filler's layout holds until the cursor reads its rows again.
TEST_F(ExplorerGrid, AReadingOfTheCursorDropsTheFillersLayout) {
  ASSERT_EQ(m_cache.Load(), EDataExplorerCursor::statusOK);
  EDataExplorerGridFiller filler(&m_cache);
  m_cursor.AddNotifier(&filler);
  filler.SetParams(Calculations(kAggregationSum), 2, m_sort);
  EDataExplorerGridUIBuildEData grid(filler, 0);
  filler.SendTo(grid, Tag("F1"));
  EXPECT_EQ(grid.LinesLabels(), (std::vector<Chaine>{"1", "2", "3"}));  // below the node: the numbers
  EXPECT_EQ(grid.GetColumnCount(), 1);  // the calculation
  EDataExplorerVariableID variable;
  EDataExplorerTag tag;
  EXPECT_TRUE(filler.GetSelection(0, 2, variable, tag));
  ASSERT_EQ(m_cache.Load(), EDataExplorerCursor::statusOK);
  EXPECT_FALSE(filler.GetSelection(0, 2, variable, tag));
  // The builder's rows are gone with it: its cells read nothing.
  grid.RefreshCell(0, 0);
  EXPECT_EQ(Cells(grid)[0][0], "");
  m_cursor.RemoveNotifier(&filler);
}

}  // namespace

}  // namespace explorer_grid_test
