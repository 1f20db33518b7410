// The sort combo of a list (its entries, labels and icons) and the search
// box that follows the sort field's type.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <QTimer>
#include <cstring>
#include <sqlite3.h>
#include <QtTest/QTest>

#include "business/catalogue/CDepot.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"

namespace {

enum : uint32_t { kCode = 1367, kLibelle = 1000479, kVille = 1000483, kPrincipal = 1000485, kDate = 1000486, kNumero = 1000488 };

class SortAndSearch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dossier.IsReady()); }
  DRubricTable* Rubric() { return m_depots.GetRubric(); }
  int EntryOf(const CTriVariableCombo& combo, uint32_t field) {
    for (int i = 0; i < combo.count(); ++i)
      if (combo.GetIndex(i)->GetField(0) == field) return i;
    return -1;
  }
  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  CDepot m_depots;
};

TEST_F(SortAndSearch, EntriesAreTheKeysThenFieldsCompletedByKeyZero) {
  QWidget form;
  CTriVariableCombo combo(5538, &form);
  combo.AttachTable(Rubric(), &m_depots);
  // A declared key: fast, its own segments.
  const int code = EntryOf(combo, kCode), label = EntryOf(combo, kLibelle), town = EntryOf(combo, kVille);
  ASSERT_GE(code, 0);
  ASSERT_GE(label, 0);
  ASSERT_GE(town, 0);
  EXPECT_EQ(combo.itemText(code), QStringLiteral("Code"));
  EXPECT_EQ(combo.GetIndex(code)->KeyNumber(), 0);
  EXPECT_EQ(combo.GetIcon(code), int(CTriVariableCombo::kIconFast));
  EXPECT_EQ(combo.GetIndex(label)->KeyNumber(), 1);
  // A field no key begins with: itself then the code, to be built.
  EXPECT_EQ(combo.itemText(town), QStringLiteral("Ville"));
  EXPECT_EQ(combo.GetIndex(town)->Fields(), (std::vector<uint32_t>{kVille, kCode}));
  EXPECT_EQ(combo.GetIcon(town), int(CTriVariableCombo::kIconToBuild));
  EXPECT_EQ(combo.currentIndex(), 0);
  // Choosing an order, then refilling, keeps it.
  combo.SelectIndex(combo.GetIndex(town), true);
  EXPECT_EQ(combo.currentIndex(), town);
  combo.Refill();
  EXPECT_EQ(combo.currentText(), QStringLiteral("Ville"));
  // An empty index selects the first entry without index, or entry 0.
  combo.SelectIndex(nullptr, true);
  EXPECT_EQ(combo.currentIndex(), 0);

  // Excluded keys and variables are never offered.
  CTriVariableCombo restricted(5538, &form);
  restricted.SetExcludedKeys({1});
  restricted.SetExcludedVariables({kVille});
  restricted.AttachTable(Rubric(), &m_depots);
  EXPECT_EQ(EntryOf(restricted, kVille), -1);
  EXPECT_EQ(EntryOf(restricted, kLibelle), -1);
  EXPECT_GE(EntryOf(restricted, kCode), 0);
}

TEST_F(SortAndSearch, AnIndexBuiltInTheFileMakesItsEntryFast) {
  EDataTable own(CDepot::kTableId, Chaine(), -1, 0, false, false, nullptr);
  ASSERT_EQ(own.IsError(), 0);
  QWidget form;
  CTriVariableCombo combo(5538, &form);
  combo.AttachTable(own.GetRubric(), &own);
  const int town = EntryOf(combo, kVille);
  ASSERT_GE(town, 0);
  const EIxIndex wanted = *combo.GetIndex(town);
  ASSERT_TRUE(own.CreateIndex({kVille, kCode}, {0x11, 0x01}));
  combo.MarkIndexBuilt(wanted, own.GetRubric()->GetNbKeys());
  EXPECT_EQ(combo.GetIcon(town), int(CTriVariableCombo::kIconFast));
  EXPECT_EQ(combo.GetIndex(town)->KeyNumber(), own.GetRubric()->GetNbKeys());
}

TEST_F(SortAndSearch, SearchBoxFollowsTheTypeOfTheSortField) {
  QWidget form;
  EEditVariable box(5539, &form);
  form.show();
  const struct {
    uint32_t field;
    const char* typed;
    const char* kept;     // what the text editor keeps; null: no text editor
    int editor;
  } cases[] = {
      {kLibelle, "Depot du port de commerce de Brest", "Depot du port de commerce de Br", EEditVariable::kText},
      {kNumero, "-12a3", "-123", EEditVariable::kText},
      {kPrincipal, "x7", "7", EEditVariable::kText},
      {kDate, nullptr, nullptr, EEditVariable::kDate},
  };
  for (const auto& c : cases) {
    const EIxIndex index(-1, {c.field, kCode});
    box.AdaptToIndex(&index, 0, Rubric());
    ASSERT_TRUE(box.GetActiveEditor());
    EXPECT_EQ(box.GetActiveEditor()->objectName(), QStringLiteral("ctl%1").arg(c.editor)) << c.field;
    EXPECT_TRUE(box.GetActiveEditor()->isVisible());
    if (c.kept) {
      QTest::keyClicks(box.GetTextEditor(), ToQString(Chaine(c.typed)));
      EXPECT_EQ(box.GetValue().toString(), ToQString(Chaine(c.kept))) << c.field;
    } else {
      EXPECT_FALSE(box.GetTextEditor()->isVisible());
      EXPECT_FALSE(box.IsEmpty());
    }
  }
  // A position past the last segment is the first one.
  const EIxIndex index(-1, {kDate, kCode});
  box.AdaptToIndex(&index, 5, Rubric());
  EXPECT_EQ(box.GetActiveEditor()->objectName(), QStringLiteral("ctl%1").arg(int(EEditVariable::kDate)));
  EXPECT_TRUE(box.IsEmpty() == false);
}

TEST_F(SortAndSearch, APrefixKeepsTheOrdersThatBeginWithItAndTheChoice) {
  enum : uint32_t { kType = 17410, kDatePiece = 17414 };
  EDataTable pieces(2005, nullptr);
  ASSERT_EQ(pieces.IsError(), 0);
  QWidget form;
  CTriVariableCombo combo(5538, &form);
  combo.AttachTable(pieces.GetRubric(), &pieces);
  // By date: no key begins with it, the order is completed by key 0.
  const int date = EntryOf(combo, kDatePiece);
  ASSERT_GE(date, 0);
  combo.setCurrentIndex(date);
  EXPECT_EQ(combo.GetExtraSegments(true), (std::vector<uint32_t>{kDatePiece}));
  EXPECT_EQ(combo.GetExtraSegments(false).size(), 4u);

  combo.SetPrefix(EIxIndex(-1, {kType}), true);
  for (int i = 0; i < combo.count(); ++i) {
    ASSERT_GE(combo.GetIndex(i)->Count(), 1);
    EXPECT_EQ(combo.GetIndex(i)->GetField(0), uint32_t(kType)) << i;
  }
  // Under the document type, by date is key 1.
  EXPECT_EQ(combo.GetSelectedIndex()->KeyNumber(), 1);
  EXPECT_EQ(combo.GetExtraSegments(false), (std::vector<uint32_t>{kDatePiece}));
  // Nothing after the prefix: no extra segment.
  combo.SetPrefix(EIxIndex(-1, {kType, kDatePiece}), true);
  EXPECT_TRUE(combo.GetExtraSegments(false).empty());
}

// Rows of `sql` in the dossier's database, read through a connection of
// the test's own.
int Rows(const std::string& folder, const std::string& sql) {
  sqlite3* db = nullptr;
  int rows = -1;
  if (sqlite3_open_v2((folder + "/" + ESchema::kDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
      for (rows = 0; sqlite3_step(stmt) == SQLITE_ROW;) ++rows;
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return rows;
}

class SortIndexBuild : public SortAndSearch {
 protected:
  Chaine DatabasePath() { return Chaine(m_dossier.Folder().c_str()) + "/" + ESchema::kDatabaseFile; }
  void AddDepot(EDataTable& table, const char* code, const char* town) {
    auto* record = static_cast<char*>(table.GetBuffer());
    std::memset(record, 0, table.GetSizeBuffer());
    std::strcpy(record + CDepot::kCode, code);
    std::strcpy(record + 149, town);
    ASSERT_GE(table.Insert(), 0) << code;
  }
};

TEST_F(SortIndexBuild, BuildsOffTheWindowsThreadAndEveryTableKeepsTheKey) {
  // A table opened before the build, writing after it.
  EDataTable before(CDepot::kTableId, nullptr);
  ASSERT_EQ(before.IsError(), 0);
  for (int i = 0; i < 300; ++i) {
    char code[8], town[16];
    std::snprintf(code, sizeof code, "Z%03d", i);
    std::snprintf(town, sizeof town, "Ville %03d", 299 - i);
    AddDepot(before, code, town);
  }
  QWidget form;
  CTriVariableCombo combo(5538, &form);
  combo.AttachTable(Rubric(), &m_depots);
  const int town = EntryOf(combo, kVille);
  ASSERT_GE(town, 0);
  combo.setCurrentIndex(town);
  ASSERT_EQ(combo.GetIcon(town), int(CTriVariableCombo::kIconToBuild));

  CSortIndexBuild build(&combo, &m_depots, DatabasePath());
  QSignalSpy done(&build, &CSortIndexBuild::Done);
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(0);
  ASSERT_EQ(build.Apply(), CSortIndexBuild::building);
  // The window's event loop runs while the index is built.
  ASSERT_TRUE(done.wait(20000));
  EXPECT_GT(ticks, 0);
  EXPECT_FALSE(build.IsBuilding());
  const int key = done.at(0).at(0).toInt();
  EXPECT_EQ(key, Rubric()->GetNbKeys());
  EXPECT_EQ(combo.GetIcon(town), int(CTriVariableCombo::kIconFast));
  EXPECT_EQ(combo.GetIndex(town)->KeyNumber(), key);
  EXPECT_EQ(build.Apply(), CSortIndexBuild::ready);

  // Written through a table that knew nothing of the key: still in order.
  AddDepot(before, "Y001", "Ville 150b");
  EDataTable after(CDepot::kTableId, nullptr);
  ASSERT_TRUE(after.GetKeyDesc(key));
  std::vector<std::string> towns;
  for (long pos = after.GetFirst(key); pos >= 0; pos = after.GetNext())
    towns.emplace_back(static_cast<const char*>(after.GetBuffer()) + 149);
  EXPECT_TRUE(std::is_sorted(towns.begin(), towns.end()));
  EXPECT_NE(std::find(towns.begin(), towns.end(), "Ville 150b"), towns.end());
  EXPECT_EQ(static_cast<int>(towns.size()), Rows(m_dossier.Folder(), "SELECT 1 FROM Depot"));
}

TEST_F(SortIndexBuild, WithoutTheRightNothingIsBuilt) {
  QWidget form;
  CTriVariableCombo combo(5538, &form);
  combo.AttachTable(Rubric(), &m_depots);
  combo.setCurrentIndex(EntryOf(combo, kVille));
  CSortIndexBuild build(&combo, &m_depots, DatabasePath());
  EWistral::SetCurrentUser("VENDEUR", {1, 247});
  EXPECT_EQ(build.Apply(), CSortIndexBuild::refused);
  EWistral::ResetCurrentUser();
  EXPECT_EQ(ToQString(CSortIndexBuild::GetMessage()).left(27), QStringLiteral("L'index que vous avez sélec"));
  QTest::qWait(50);
  EXPECT_EQ(Rows(m_dossier.Folder(), "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name LIKE 'Depot$k%'"),
            Rubric()->GetNbKeys());
  // A declared key needs no build, whoever asks.
  combo.setCurrentIndex(EntryOf(combo, kCode));
  EWistral::SetCurrentUser("VENDEUR", {});
  EXPECT_EQ(build.Apply(), CSortIndexBuild::ready);
  EWistral::ResetCurrentUser();
}

TEST_F(SortIndexBuild, AFailedBuildLeavesNoKeyAndNoTransaction) {
  struct Target : EIxINotify {
    void OnError(const EIxError& e) override { error = e; ++calls; }
    void OnDone(const EIxIndex&) override { ++calls; }
    EIxError error;
    int calls = 0;
  } target;
  const int indexes = Rows(m_dossier.Folder(), "SELECT 1 FROM sqlite_schema WHERE type = 'index'");
  {
    EIxIndexer indexer(&target, Rubric(), DatabasePath());
    indexer.Get(EIxIndex(-1, {kVille, 424242}));  // a field the table does not have
    for (int i = 0; i < 200 && target.calls == 0; ++i) {
      QTest::qWait(10);
      EIxManager::Default().Notify();
    }
  }
  ASSERT_EQ(target.calls, 1);
  EXPECT_EQ(target.error.kind, int(EIxError::kindBuild));
  EXPECT_EQ(Rows(m_dossier.Folder(), "SELECT 1 FROM sqlite_schema WHERE type = 'index'"), indexes);
  // The dossier is free: a write goes through at once.
  EXPECT_FALSE(m_depots.IsInTransaction());
  EDataTable other(CDepot::kTableId, nullptr);
  AddDepot(other, "X01", "Brest");
}

}  // namespace
