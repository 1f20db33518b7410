// The sort combo of a list (its entries, labels and icons) and the search
// box that follows the sort field's type.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <cstring>
#include <sqlite3.h>
#include <QtTest/QTest>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/IListHost.h"
#include "framework/qt/QtText.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"

namespace sort_and_search_test {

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
      {kLibelle, "Depot du port de commerce de Brest", "Depot du port de commerce de Bre", EEditVariable::kText},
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
  // An article code is typed to its sixteenth character.
  {
    EDataTable articles(1116, nullptr);
    ASSERT_EQ(articles.IsError(), 0);
    const EIxIndex byCode(-1, {1121});
    box.AdaptToIndex(&byCode, 0, articles.GetRubric());
    QTest::keyClicks(box.GetTextEditor(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(box.GetValue().toString(), QStringLiteral("ABCDEFGHIJKLMNOP"));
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

// A prefix given when the combo is attached lists what attaching then
// setting it lists: the same entries, in the same order, with the same
// indexes and pictures (the documents by type, the articles by state).
TEST_F(SortAndSearch, APrefixGivenAtAttachListsWhatSettingItAfterLists) {
  struct Case {
    uint32_t table;
    EIxIndex prefix;
  };
  for (const Case& c : {Case{2005, EIxIndex(-1, {17410})}, Case{CArticle::kTableId, EIxIndex(-1, {16472})},
                        Case{CArticle::kTableId, EIxIndex(-1, {})}}) {
    EDataTable table(static_cast<int>(c.table), nullptr);
    ASSERT_EQ(table.IsError(), 0);
    QWidget form;
    CTriVariableCombo after(5538, &form), atOnce(5538, &form);
    after.AttachTable(table.GetRubric(), &table);
    after.SetPrefix(c.prefix, false);
    atOnce.AttachTable(table.GetRubric(), &table, 40, &c.prefix);
    ASSERT_GT(after.count(), 0) << c.table;
    ASSERT_EQ(atOnce.count(), after.count()) << c.table;
    EXPECT_TRUE(atOnce.GetPrefix().IsSameAs(after.GetPrefix()));
    EXPECT_EQ(atOnce.GetPrefix().KeyNumber(), after.GetPrefix().KeyNumber());
    for (int i = 0; i < after.count(); ++i) {
      EXPECT_EQ(atOnce.itemText(i), after.itemText(i)) << c.table << " entry " << i;
      EXPECT_TRUE(atOnce.GetIndex(i)->IsSameAs(*after.GetIndex(i))) << c.table << " entry " << i;
      EXPECT_EQ(atOnce.GetIndex(i)->KeyNumber(), after.GetIndex(i)->KeyNumber()) << c.table << " entry " << i;
      EXPECT_EQ(atOnce.GetIcon(i), after.GetIcon(i)) << c.table << " entry " << i;
    }
  }
}

// The sort combo's size is Qt's at every step, though entries measured
// once are not measured again: before and after the first show (Qt keeps
// the size measured then, whatever the entries become), a second combo of
// the same entries, another font, another icon size.
TEST(SortComboSize, IsQtsAtEveryStep) {
  EnsureQt();
  const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
  const QStringList some{"Code", "D\u00e9signation", "Famille"};
  const QStringList longer{"Code", "D\u00e9signation commerciale de l'article, longue", "Prix de vente TTC"};
  for (int round = 0; round < 2; ++round) {
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    CTriVariableCombo ours(5538, &form);
    QComboBox plain(&form);
    layout->addWidget(&ours);
    layout->addWidget(&plain);
    const auto fill = [&](const QStringList& texts) {
      for (QComboBox* combo : {static_cast<QComboBox*>(&ours), &plain}) {
        combo->clear();
        for (const QString& text : texts) combo->addItem(icon, text);
      }
    };
    fill(some);
    EXPECT_EQ(ours.sizeHint(), plain.sizeHint()) << "before the first show, round " << round;
    fill(longer);
    EXPECT_EQ(ours.sizeHint(), plain.sizeHint()) << "entries changed before the show, round " << round;
    form.show();
    EXPECT_EQ(ours.sizeHint(), plain.sizeHint()) << "first show, round " << round;
    fill(some);
    EXPECT_EQ(ours.sizeHint(), plain.sizeHint()) << "entries changed after the show, round " << round;
    QFont big = form.font();
    big.setPointSize(big.pointSize() + 5);
    form.setFont(big);
    EXPECT_EQ(ours.sizeHint(), plain.sizeHint()) << "another font, round " << round;
    ours.setIconSize(QSize(40, 40));
    plain.setIconSize(QSize(40, 40));
    EXPECT_EQ(ours.sizeHint(), plain.sizeHint()) << "another icon size, round " << round;
  }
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

// The article table declares keys 0 to 11 and 14: a key built on the sale
// price takes a number no declared key uses, the number reported is the
// one that reads in price order, and a combo opened later finds it built.
TEST_F(SortIndexBuild, AKeyBuiltBeyondAGapInTheDeclaredKeysIsTheOneReported) {
  constexpr uint32_t kPxVenteHT0 = 1000021;
  CArticle articles;
  DRubricTable* rubric = articles.GetRubric();
  const double prix[] = {7.5, 2, 12, 0.5, 9};
  for (int i = 0; i < 5; ++i) {
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    std::snprintf(reinterpret_cast<char*>(r), CArticle::kCodeArtSize, "P%d", i);
    std::memcpy(r + CArticle::kPxVenteHT, &prix[i], sizeof(double));
    ASSERT_GE(articles.Insert(), 0);
  }
  auto entree = [&](CTriVariableCombo& combo) {
    for (int i = 0; i < combo.count(); ++i)
      if (combo.GetIndex(i)->GetField(0) == kPxVenteHT0) return i;
    return -1;
  };
  QWidget form;
  CTriVariableCombo combo(5538, &form);
  combo.AttachTable(rubric, &articles);
  const int px = entree(combo);
  ASSERT_GE(px, 0);
  combo.setCurrentIndex(px);
  ASSERT_EQ(combo.GetIcon(px), int(CTriVariableCombo::kIconToBuild));
  CSortIndexBuild build(&combo, &articles, DatabasePath());
  QSignalSpy done(&build, &CSortIndexBuild::Done);
  ASSERT_EQ(build.Apply(), CSortIndexBuild::building);
  ASSERT_TRUE(done.wait(20000));
  const int key = done.at(0).at(0).toInt();
  EXPECT_EQ(rubric->GetKey(key), nullptr) << "no declared key has that number";
  ASSERT_TRUE(articles.GetKeyDesc(key));
  std::vector<double> lus;
  for (long pos = articles.GetFirst(key); pos >= 0; pos = articles.GetNext()) {
    double v;
    std::memcpy(&v, static_cast<const uint8_t*>(articles.GetBuffer()) + CArticle::kPxVenteHT, sizeof v);
    lus.push_back(v);
  }
  EXPECT_EQ(lus, (std::vector<double>{0.5, 2, 7.5, 9, 12}));

  CArticle autre;
  CTriVariableCombo ensuite(5538, &form);
  ensuite.AttachTable(rubric, &autre);
  EXPECT_EQ(ensuite.GetIcon(entree(ensuite)), int(CTriVariableCombo::kIconFast)) << "no second build";
  EXPECT_EQ(Rows(m_dossier.Folder(), "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name LIKE 'Article$k%'"),
            rubric->GetNbKeys() + 1);
}

// A tariff with a coefficient reads as coefficient x cost price: a key on
// the first sale price orders the articles as they read, whatever price
// was typed with them or whatever cost moved since.
TEST_F(SortIndexBuild, AKeyOnTheFirstSalePriceOrdersTheArticlesAsTheyRead) {
  constexpr uint32_t kPxVenteHT0 = 1000021;
  struct Row {
    const char* code;
    double achat, coeff, ht;
  };
  const Row rows[] = {{"A", 10, 1, 50}, {"B", 4, 2, 1}, {"C", 3, 1, 20}, {"D", 0, 1, 6}, {"E", 5, 2, 10}};
  CArticle articles;
  for (const Row& row : rows) {
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r), row.code);
    RecordPut(r, CArticle::kPxAchat, row.achat);
    RecordPut(r, CArticle::kCoeff, row.coeff);
    RecordPut(r, CArticle::kPxVenteHT, row.ht);
    ASSERT_GE(articles.Insert(), 0) << row.code;
  }
  // E's purchase price falls after its price was stored: it reads 2.
  char cle[CArticle::kCodeArtSize] = "E";
  const long e = articles.GetEqual(0, cle, sizeof cle);
  ASSERT_GE(e, 0);
  RecordPut(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kPxAchat, 1.0);
  ASSERT_GE(articles.Update(e), 0);

  DRubricTable* rubric = articles.GetRubric();
  QWidget form;
  CTriVariableCombo combo(5538, &form);
  combo.AttachTable(rubric, &articles);
  int px = -1;
  for (int i = 0; i < combo.count(); ++i)
    if (combo.GetIndex(i)->GetField(0) == kPxVenteHT0) px = i;
  ASSERT_GE(px, 0);
  combo.setCurrentIndex(px);
  CSortIndexBuild build(&combo, &articles, DatabasePath());
  QSignalSpy done(&build, &CSortIndexBuild::Done);
  ASSERT_EQ(build.Apply(), CSortIndexBuild::building);
  ASSERT_TRUE(done.wait(20000));
  const int key = done.at(0).at(0).toInt();
  std::string codes;
  std::vector<double> lus;
  for (long pos = articles.GetFirst(key); pos >= 0; pos = articles.GetNext()) {
    codes += static_cast<const char*>(articles.GetBuffer());
    lus.push_back(RecordGet<double>(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kPxVenteHT));
  }
  EXPECT_EQ(lus, (std::vector<double>{2, 3, 6, 8, 10}));
  EXPECT_EQ(codes, "ECDBA");
  // What the list reads is what is stored.
  articles.bSansCalcExtensions = true;
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kPxVenteHT), 2);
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

namespace {

// A list window the search box sits on: it records what the box asked.
class ListHost : public QDialog, public IListHost {
 public:
  explicit ListHost(Kind kind) : m_kind(kind), m_grid(new GridSpy(this)), m_view(new QWidget) {}
  ~ListHost() override { delete m_view; }
  Kind GetListKind() const override { return m_kind; }
  QWidget* GetListGrid() const override { return m_grid; }
  QWidget* GetActiveView() const override { return m_kind == searchPanel ? m_view : nullptr; }
  void ChooseRecord() override { calls.push_back("choose"); }
  void CloseFrame() override { calls.push_back("closeFrame"); }
  void OnListCommand(int command) override { calls.push_back("command " + std::to_string(command)); }
  void done(int result) override {
    calls.push_back(result == QDialog::Accepted ? "ok" : "closed");
    QDialog::done(result);
  }
  bool event(QEvent* event) override {
    if (auto* message = EWindowMessage::From(event)) {
      calls.push_back("message " + std::to_string(message->message));
      return true;
    }
    return QDialog::event(event);
  }
  struct GridSpy : QWidget {
    explicit GridSpy(ListHost* host) : QWidget(host), host(host) { setFocusPolicy(Qt::StrongFocus); }
    void keyPressEvent(QKeyEvent* event) override { host->calls.push_back("grid key " + std::to_string(event->key())); }
    ListHost* host;
  };
  QWidget* Grid() const { return m_grid; }
  std::vector<std::string> calls;

 private:
  Kind m_kind;
  GridSpy* m_grid;
  QWidget* m_view;
};

class SearchBoxKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    ASSERT_TRUE(m_dossier.IsReady());
    m_pieces = std::make_unique<EDataTable>(2005, nullptr);
    ASSERT_EQ(m_pieces->IsError(), 0);
  }
  void TearDown() override {
    m_pieces.reset();
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  // The box on `host`, sorted on field `field` of the document headers.
  std::unique_ptr<EEditVariable> Box(QWidget* host, uint32_t field) {
    auto box = std::make_unique<EEditVariable>(5539, host);
    const EIxIndex index(-1, {field});
    box->AdaptToIndex(&index, 0, m_pieces->GetRubric());
    return box;
  }
  std::string m_root = "/tmp/search-box-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  CatalogueDossier m_dossier;
  std::unique_ptr<EDataTable> m_pieces;
};

enum : uint32_t { kNumPiece = 17413, kRemiseTTC = 1001175, kDatePiece = 17414 };

TEST_F(SearchBoxKeys, NavigationKeysDriveTheListTheBoxSitsOn) {
  using Kind = IListHost::Kind;
  const struct {
    Kind kind;
    Qt::Key key;
    std::vector<std::string> calls;
  } cases[] = {
      {IListHost::browseView, Qt::Key_Return, {"choose"}},
      {IListHost::chooserDialog, Qt::Key_Return, {"ok"}},
      {IListHost::searchPanel, Qt::Key_Return, {"command 5581"}},
      {IListHost::browseView, Qt::Key_Escape, {"closeFrame"}},
      {IListHost::chooserDialog, Qt::Key_Escape, {"closed"}},
      {IListHost::browseView, Qt::Key_Down, {"grid key " + std::to_string(Qt::Key_Down)}},
      {IListHost::chooserDialog, Qt::Key_PageUp, {"grid key " + std::to_string(Qt::Key_PageUp)}},
      {IListHost::browseView, Qt::Key_Insert, {"command 5582"}},
      {IListHost::searchPanel, Qt::Key_Insert, {"command 5582"}},
  };
  for (const auto& c : cases) {
    ListHost host(c.kind);
    auto box = Box(&host, kNumPiece);
    host.show();
    QTest::keyClick(box->GetTextEditor(), c.key);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.calls, c.calls) << int(c.kind) << " key " << c.key;
  }
  // On a window that is no list the keys do nothing, and the text stays.
  QWidget form;
  auto box = Box(&form, kNumPiece);
  form.show();
  QTest::keyClicks(box->GetTextEditor(), "12");
  QTest::keyClick(box->GetTextEditor(), Qt::Key_Return);
  QTest::keyClick(box->GetTextEditor(), Qt::Key_Escape);
  EXPECT_EQ(box->GetValue().toString(), QStringLiteral("12"));
}

TEST_F(SearchBoxKeys, ADateTakesTheArrowsAndAYesNoFieldShowsOnlyTheCheckBox) {
  ListHost host(IListHost::browseView);
  auto box = Box(&host, kDatePiece);
  host.show();
  box->SetValue(QDate(2024, 3, 15));
  EXPECT_EQ(box->GetValue().toString(), QStringLiteral("2024-03-15"));
  box->GetDateEditor()->setFocus();
  QTest::keyClick(box->GetDateEditor(), Qt::Key_Up);
  QTest::keyClick(box->GetDateEditor(), Qt::Key_PageDown);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_NE(box->GetValue().toString(), QStringLiteral("2024-03-15"));

  box = Box(&host, kRemiseTTC);
  EXPECT_EQ(box->GetType(), 19);
  EXPECT_EQ(box->GetActiveEditor(), box->GetCheckBox());
  EXPECT_TRUE(box->GetCheckBox()->isVisibleTo(box.get()));
  EXPECT_FALSE(box->GetTextEditor()->isVisibleTo(box.get()));
  EXPECT_FALSE(box->GetDateEditor()->isVisibleTo(box.get()));
  EXPECT_EQ(box->GetCheckBox()->text(), QStringLiteral("Vrai"));
  EXPECT_EQ(box->GetValue().toUInt(), 0u);
  box->SetValue(true);
  EXPECT_EQ(box->GetValue().toUInt(), 1u);
  box->TypeChar(QLatin1Char(' '));
  EXPECT_EQ(box->GetValue().toUInt(), 0u);
  EXPECT_FALSE(box->IsEmpty());
  // Return on the check box still chooses: only a text waits for the search.
  QTest::keyClick(box->GetCheckBox(), Qt::Key_Return);
  EXPECT_EQ(host.calls, std::vector<std::string>{"choose"});
}

TEST_F(SearchBoxKeys, TypingOnTheGridReplacesThenAppends) {
  QWidget form;
  auto box = Box(&form, kNumPiece);
  box->SetValue(QStringLiteral("-5"));
  box->TypeChar(QLatin1Char('4'));
  box->TypeChar(QLatin1Char('2'));
  EXPECT_EQ(box->GetValue().toString(), QStringLiteral("42"));
  box->ResetTyping();
  box->TypeChar(QLatin1Char('7'));
  EXPECT_EQ(box->GetValue().toString(), QStringLiteral("7"));
}

// The focus that comes from another widget selects the whole text, so that
// typing replaces it; the box that holds its window's focus keeps its
// cursor, whether or not the window is the active one.
TEST_F(SearchBoxKeys, TheFocusFromElsewhereSelectsTheTextAndTheBoxThatHasItKeepsItsCursor) {
  QWidget form;
  auto* row = new QHBoxLayout(&form);
  auto* other = new QLineEdit(&form);
  row->addWidget(other);
  auto box = Box(&form, kNumPiece);
  row->addWidget(box.get());
  form.show();
  QLineEdit* text = box->GetTextEditor();
  for (int round = 0; round < 2; ++round) {
    other->setFocus();
    box->SetValue(QStringLiteral("123"));
    box->SetFocus();
    EXPECT_EQ(text->selectedText(), QStringLiteral("123")) << round;
    text->setCursorPosition(1);
    box->SetFocus();
    EXPECT_FALSE(text->hasSelectedText()) << round;
    EXPECT_EQ(text->cursorPosition(), 1) << round;
  }
}

TEST_F(SearchBoxKeys, AutomaticSearchOffShowsTheButtonAndReturnAsksForTheSearch) {
  {
    ListHost host(IListHost::browseView);
    auto box = Box(&host, kNumPiece);
    EXPECT_FALSE(box->IsSearchButtonShown());
    EXPECT_TRUE(box->IsReturnValidating());
  }
  ERegValue(ERegKey("Settings"), "Désactiver la recherche automatique").Set(1u);
  ListHost host(IListHost::browseView);
  auto box = Box(&host, kNumPiece);
  host.show();
  EXPECT_TRUE(box->IsSearchButtonShown());
  EXPECT_FALSE(box->IsReturnValidating());
  QTest::keyClick(box->GetTextEditor(), Qt::Key_Return);
  ASSERT_EQ(box->GetTextEditor()->actions().size(), 1);
  box->GetTextEditor()->actions().front()->trigger();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"message 2127", "message 2127"}));
}

TEST_F(SearchBoxKeys, AddToLayoutPlacesTheBoxAfterTheSortCombo) {
  QWidget form;
  auto* row = new QHBoxLayout(&form);
  auto* combo = new QComboBox(&form);
  combo->setObjectName(QStringLiteral("ctl5538"));
  auto* other = new QWidget(&form);
  row->addWidget(combo);
  row->addWidget(other);
  auto box = Box(&form, kNumPiece);
  EXPECT_FALSE(box->AddToLayout(nullptr));
  ASSERT_TRUE(box->AddToLayout(row));
  EXPECT_EQ(row->indexOf(box.get()), 1);
  // In a task panel the panel places the editors.
  QWidget item;
  auto panelled = Box(&form, kNumPiece);
  panelled->SetTaskPanelItems(&item, nullptr, nullptr);
  EXPECT_FALSE(panelled->AddToLayout(row));
  row->removeWidget(box.get());
}

}  // namespace

}  // namespace sort_and_search_test
