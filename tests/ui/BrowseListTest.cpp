// The record lists: the search's key range, the saved sort and filters, the
// context menu, the rows chosen in a list view or the chooser, and the
// fields whose lookups keep to a scope, the article cell's shortcut keys
// and the shortcut key dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDepart.h"
#include "business/company/CPays.h"
#include "business/company/CRaccourcis.h"
#include "data/EFilters.h"
#include "dict/Adresses.h"
#include "dict/Article.h"
#include "dict/Contacts.h"
#include "dict/Depot.h"
#include "dict/Fourn.h"
#include "dict/HistAction.h"
#include "dict/Villes.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/layout/CListeIni.h"
#include "ui/VirtualKey.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/browse/CBrowseView.h"
#include "ui/browse/GFilterListDlg.h"
#include "data/CDynKeyRange.h"
#include "ui/controls/CAssignKeyDlg.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/CSortIndexBuild.h"
#include "framework/orvasse/controls/EEdit.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/EEditVariable.h"
#include "ui/controls/ERaccourciCodeArticle.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersMDIChildWnd.h"
#include "ui/views/ETabCtrl.h"

namespace {

enum : uint32_t { kDepotCode = 1367, kDepotLibelle = 1000479, kDepotVille = 1000483 };

std::string Bytes(const void* data, int size) { return std::string(static_cast<const char*>(data), size); }

// A window with the controls of a list, for the strategy alone.
struct ListHost : QWidget {
  ListHost()
      : sort(new CTriVariableCombo(5538, this)), search(new EEditVariable(26085, this)), filter(new QComboBox(this)),
        message(new QLabel(this)), grid(new CGridCtrl(this)) {}
  CTriVariableCombo* sort;
  EEditVariable* search;
  QComboBox* filter;
  QLabel* message;
  CGridCtrl* grid;
  CGridLayout layout;
};

class BrowseList : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    // Settings and list defaults of this test alone.
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    CListeIni::SetFolder(m_root.c_str());
    EWistral::SetCurrentUser("ADMIN", {248}, true);
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    CListeIni::SetFolder(Chaine());
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }

  long AddDepot(const char* code, const char* name) { return m_dossier.AddDepot(code, name); }
  bool AddShortcut(uint8_t kind, int32_t key) { return CRaccourcis().SetRaccourciAction(kind, key); }
  // A strategy over `table` on `host`'s controls, initialised and active.
  std::unique_ptr<CBrowseGridMethod> Method(ListHost& host, EDataTable& table, const char* name, bool filters = false) {
    auto method = std::make_unique<CBrowseGridMethod>(&host);
    method->SetTable(&table);
    method->EnableFilter(filters);
    method->SetControls(host.sort, host.search, host.filter, nullptr, host.message);
    method->Init(&host, &host.layout, host.grid, nullptr, Chaine(name));
    return method;
  }
  static int EntryOf(const CTriVariableCombo& combo, uint32_t field) {
    for (int i = 0; i < combo.count(); ++i)
      if (combo.GetIndex(i)->Count() && combo.GetIndex(i)->GetField(0) == field) return i;
    return -1;
  }
  static std::vector<long> Rows(CGridCtrl* grid) {
    std::vector<long> rows;
    for (long position : grid->GetDataSource()->GetRowPositions())
      if (position >= 0) rows.push_back(position);
    return rows;
  }
  static void Select(CGridCtrl* grid, std::vector<int> rows) {
    grid->clearSelection();
    for (int row : rows)
      grid->selectionModel()->select(grid->GetDataSource()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  std::vector<ERecordedMessage> Messages() { return m_dossier.Messages().Messages(); }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  std::string m_root = "/tmp/browse-list-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
};

// --- the search's key range -------------------------------------------------------------

TEST(BrowseSearch, UpperBoundPadsATextToTheFieldsLastByte) {
  struct Case {
    const char* text;
    int size;
    std::string expected;
  } cases[] = {
      {"abc", 10, std::string("abc") + std::string(6, '\xFF') + std::string(1, '\0')},
      {"", 4, std::string(3, '\xFF') + std::string(1, '\0')},
      {"abcd", 5, std::string("abcd") + std::string(1, '\0')},  // no room for padding
      {"abcde", 5, "abcde"},                                      // fills the field: unchanged
      {"abcdefg", 5, "abcde"},                                    // cut to the field
  };
  for (const Case& c : cases)
    EXPECT_EQ(CBrowseGridMethod::PadSearchUpperBound(Chaine(c.text), c.size), c.expected) << c.text << "/" << c.size;
}

TEST_F(BrowseList, ANumberSearchBoundsTheKeyByTheOrderAndAnEmptyBoxSetsNoBounds) {
  ASSERT_TRUE(AddShortcut(1, 0x100) && AddShortcut(2, 500) && AddShortcut(3, 0x900));
  CRaccourcis table;
  ListHost host;
  auto method = Method(host, table, "Test raccourcis");
  method->Activate(true);
  const int entry = EntryOf(*host.sort, 1002236);  // CodeCle, key 0
  ASSERT_GE(entry, 0);
  host.sort->setCurrentIndex(entry);
  ASSERT_TRUE(method->GetSortIndex());

  // Empty box, no prefix: the table in key order without a range.
  host.search->SetValue(QString());
  method->SetSearchKeyRange();
  ASSERT_TRUE(method->GetKeyRange());
  EXPECT_EQ(method->GetKeyRange()->Min().FieldsTotalSize(), 0);
  EXPECT_EQ(method->GetKeyRange()->Max().FieldsTotalSize(), 0);
  EXPECT_FALSE(table.IsRange());

  // Descending with 500: from the lowest key up to 500.
  table.SetOrder(false);
  method->Activate(false);
  ListHost host2;
  auto descending = Method(host2, table, "Test raccourcis desc");
  host2.sort->setCurrentIndex(EntryOf(*host2.sort, 1002236));
  ERegValue(descending->GetListKey(), "Ordre").Set(0u);
  descending->RestoreSort();
  ASSERT_FALSE(descending->IsAscending());
  host2.search->SetValue(QStringLiteral("500"));
  descending->Activate(true);
  const int32_t lowest = INT32_MIN, fiveHundred = 500;
  ASSERT_TRUE(descending->GetKeyRange());
  EXPECT_EQ(Bytes(descending->GetKeyRange()->Min().GetData(), 4), Bytes(&lowest, 4));
  EXPECT_EQ(Bytes(descending->GetKeyRange()->Max().GetData(), 4), Bytes(&fiveHundred, 4));
  std::vector<int32_t> keys;
  for (long position : Rows(host2.grid)) {
    table.RePos(position, true);
    int32_t key;
    std::memcpy(&key, static_cast<const char*>(table.GetBuffer()) + CRaccourcis::kCodeCle, sizeof key);
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<int32_t>{500, 0x100})) << "highest first, nothing above 500";
}

TEST_F(BrowseList, TypedTextBecomesAPrefixRangeAndTheSortIsSavedAndRestored) {
  int n = 0;
  for (const char* name : {"Abc un", "abd", "abc deux", "Zed"}) ASSERT_GE(AddDepot(std::to_string(++n).insert(0, "T").c_str(), name), 0);
  CDepot table;
  {
    ListHost host;
    auto method = Method(host, table, "Test depots");
    host.sort->setCurrentIndex(EntryOf(*host.sort, kDepotLibelle));
    method->Activate(true);
    QTest::keyClicks(host.search->GetTextEditor(), QStringLiteral("abc"));
    method->OnChangeSearch(true);
    EXPECT_EQ(Rows(host.grid).size(), 1u) << "key bytes are compared as stored: 'Abc un' lies below 'abc'";
    host.search->SetValue(QStringLiteral("Abc"));
    method->OnChangeSearch(false);
    ASSERT_EQ(Rows(host.grid).size(), 1u);
    table.RePos(Rows(host.grid)[0], true);
    EXPECT_STREQ(static_cast<const char*>(table.GetBuffer()) + CDepot::kLibelle, "Abc un");
    table.SetOrder(false);
    method->SaveSort();
  }
  ListHost host;
  auto restored = Method(host, table, "Test depots");
  ASSERT_TRUE(restored->GetSortIndex());
  EXPECT_EQ(restored->GetSortIndex()->GetField(0), kDepotLibelle);
  EXPECT_FALSE(restored->IsAscending());
  EXPECT_FALSE(table.GetOrder());
  ERegKey key("Test depots");
  EXPECT_EQ(ToQString(ERegValue(key, "DynKey").Get(Chaine())), QStringLiteral("1:1000479"));
  // A saved index the file no longer has falls back to the dictionary's.
  ERegValue(key, "DynKey").Set(Chaine("7:1000483"));
  ListHost other;
  auto fallback = Method(other, table, "Test depots");
  ASSERT_TRUE(fallback->GetSortIndex());
  EXPECT_EQ(fallback->GetSortIndex()->GetField(0), kDepotCode);
}

// A list's default columns show a country by its name under the number's
// caption, and no cell of a depot holds bytes that are not text.
TEST_F(BrowseList, DefaultColumnsNameTheCountryAndShowNoRawBytes) {
  CPays countries;
  countries.InitBuffer();
  RecordPut<int16_t>(static_cast<uint8_t*>(countries.GetBuffer()), CPays::kIDPays, 23);
  std::strcpy(static_cast<char*>(countries.GetBuffer()) + CPays::kNom, "FRANCE");
  ASSERT_GE(countries.Insert(), 0);
  const int16_t country = RecordGet<int16_t>(static_cast<const uint8_t*>(countries.GetBuffer()), CPays::kIDPays);
  ASSERT_GT(country, 0);
  {
    CDepot depots;
    depots.InitBuffer();
    std::strcpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kCode, "P1");
    RecordPut<int16_t>(static_cast<uint8_t*>(depots.GetBuffer()), dict::Depot::NumeroPays.offset, country);
    ASSERT_GE(depots.Insert(), 0);
  }
  {
    GDataTable suppliers(dict::Fourn::kTableId);
    suppliers.InitBuffer();
    std::strcpy(static_cast<char*>(suppliers.GetBuffer()) + dict::Fourn::Code.offset, "P1");
    RecordPut<int16_t>(static_cast<uint8_t*>(suppliers.GetBuffer()), dict::Fourn::PaysCommande.offset, country);
    ASSERT_GE(suppliers.Insert(), 0);
  }
  const struct {
    int table;
    const char* caption;
    bool allText;
  } cases[] = {{CDepot::kTableId, "Numéro pays", true}, {dict::Fourn::kTableId, "Pays commande", false}};
  // Built from the dictionary, then again from the layout saved after a
  // column was widened.
  for (const auto& c : cases) {
    int widened = 0;
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(std::string(c.caption) + (round ? " (saved layout)" : ""));
      GDataTable table(c.table);
      ListHost host;
      auto method = Method(host, table, c.caption);
      method->Activate(true);
      CGridData& data = *host.grid->GetDataSource();
      int column = -1;
      for (int i = 0; i < data.columnCount(); ++i) {
        const QString heading = data.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_NE(heading, QStringLiteral("Position"));
        if (heading == ToQString(Chaine(c.caption))) column = i;
      }
      ASSERT_GE(column, 0);
      bool seen = false;
      for (int row = 0; row < data.rowCount(); ++row) {
        if (data.GetRowPosition(row) < 0) continue;
        for (int i = 0; c.allText && i < data.columnCount(); ++i)
          for (QChar ch : data.data(data.index(row, i), Qt::DisplayRole).toString())
            EXPECT_TRUE(ch.isPrint() || ch == u'\n') << "row " << row << " column " << i;
        const QString code = data.data(data.index(row, 0), Qt::DisplayRole).toString();
        if (code != QStringLiteral("P1")) continue;
        EXPECT_EQ(data.data(data.index(row, column), Qt::DisplayRole).toString(), QStringLiteral("FRANCE"));
        seen = true;
      }
      EXPECT_TRUE(seen);
      if (round == 0) {
        widened = host.grid->columnWidth(column) + 17;
        host.grid->setColumnWidth(column, widened);
        host.layout.SaveColumns(host.grid);
      } else {
        EXPECT_EQ(host.grid->columnWidth(column), widened);
      }
    }
  }
}

// A list's cells show whole: the columns without a saved width widen to
// the cells of the rows read (a column a person narrowed keeps its width);
// a single area of bytes shows the text it holds up to its first zero and
// nothing when it holds no text; a repeated area (the articles' depot
// entries) is no column.
TEST_F(BrowseList, CellsShowWholeAndAreasOfBytesShowTheirTextOrNothing) {
  const char* kLongName = "Etablissements Durand, Lille";
  {
    GDataTable suppliers(dict::Fourn::kTableId);
    suppliers.InitBuffer();
    char* record = static_cast<char*>(suppliers.GetBuffer());
    std::strcpy(record + dict::Fourn::Code.offset, "F1");
    std::strcpy(record + dict::Fourn::Nom.offset, kLongName);
    std::strcpy(record + dict::Fourn::BIC.offset, "CCBPFRPPXXX");
    // Binary bytes, then a text after a control byte.
    const char binary[] = {'\x01', '\x02', 'A', 'B'};
    std::memcpy(record + dict::Fourn::ContactImporte.offset, binary, sizeof binary);
    ASSERT_GE(suppliers.Insert(), 0);
  }
  GDataTable suppliers(dict::Fourn::kTableId);
  ListHost host;
  host.resize(1000, 500);
  auto method = Method(host, suppliers, "Test suppliers cells");
  method->Activate(true);
  CGridData& data = *host.grid->GetDataSource();
  const auto columnOf = [&](const char* caption) {
    for (int i = 0; i < data.columnCount(); ++i)
      if (data.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() == ToQString(Chaine(caption))) return i;
    return -1;
  };
  const int name = columnOf("Nom"), bic = columnOf("BIC"), contact = columnOf("Contact importé");
  ASSERT_GE(name, 0);
  ASSERT_GE(bic, 0);
  ASSERT_GE(contact, 0);
  int row = -1;
  for (int r = 0; r < data.rowCount(); ++r)
    if (data.GetRowPosition(r) >= 0 && data.data(data.index(r, 0), Qt::DisplayRole).toString() == u"F1") row = r;
  ASSERT_GE(row, 0);
  EXPECT_EQ(data.data(data.index(row, bic), Qt::DisplayRole).toString(), QStringLiteral("CCBPFRPPXXX"));
  EXPECT_EQ(data.data(data.index(row, contact), Qt::DisplayRole).toString(), QString());
  for (int i = 0; i < data.columnCount(); ++i)
    for (QChar ch : data.data(data.index(row, i), Qt::DisplayRole).toString())
      EXPECT_TRUE(ch.isPrint()) << "column " << i;
  const QFont cellFont = qvariant_cast<QFont>(data.data(data.index(row, name), Qt::FontRole));
  const int need = QFontMetrics(cellFont).horizontalAdvance(ToQString(Chaine(kLongName)));
  EXPECT_GT(host.grid->columnWidth(name), need);
  // Narrowed by hand, it stays so when the rows are read again.
  host.grid->setColumnWidth(name, 40);
  data.Refresh(-1, true);
  EXPECT_EQ(host.grid->columnWidth(name), 40);

  CArticle articles;
  ListHost articleHost;
  auto articleList = Method(articleHost, articles, "Test articles columns");
  CGridData& articleData = *articleHost.grid->GetDataSource();
  ASSERT_GT(articleData.columnCount(), 0);
  for (int i = 0; i < articleData.columnCount(); ++i) {
    const CGridCol* column = articleData.GetColumn(i);
    ASSERT_NE(column, nullptr);
    EXPECT_NE(column->fieldId, dict::Article::Depots.id);
    EXPECT_NE(column->fieldId, dict::Article::StocksDepots.id);
  }
}

TEST_F(BrowseList, ATypedPrefixKeepsItsRowsInADescendingList) {
  int n = 0;
  for (const char* name : {"abc un", "abd", "abc deux", "Zed", "b"})
    ASSERT_GE(AddDepot(std::to_string(++n).insert(0, "T").c_str(), name), 0);
  CDepot table;
  ListHost host;
  auto method = Method(host, table, "Test depots desc");
  ERegValue(method->GetListKey(), "Ordre").Set(0u);
  method->RestoreSort();
  ASSERT_FALSE(method->IsAscending());
  host.sort->setCurrentIndex(EntryOf(*host.sort, kDepotLibelle));
  ASSERT_EQ(method->GetSortFieldId(), kDepotLibelle);
  method->Activate(true);
  const auto names = [&] {
    std::vector<std::string> shown;
    for (long position : Rows(host.grid)) {
      table.RePos(position, true);
      shown.emplace_back(static_cast<const char*>(table.GetBuffer()) + CDepot::kLibelle);
    }
    return shown;
  };
  for (const auto& [typed, expected] :
       {std::pair{"ab", std::vector<std::string>{"abd", "abc un", "abc deux"}},
        std::pair{"abc", std::vector<std::string>{"abc un", "abc deux"}},
        std::pair{"b", std::vector<std::string>{"b"}},
        std::pair{"x", std::vector<std::string>{}}}) {
    host.search->SetValue(QString::fromLatin1(typed));
    method->OnChangeSearch(false);
    EXPECT_EQ(names(), expected) << typed;
  }
}

TEST_F(BrowseList, ADateSearchKeepsItsDayAndAnEmptiedDateShowsTheWholeRange) {
  namespace H = dict::HistAction;
  EDataTable actions(H::kTableId, nullptr);
  ASSERT_EQ(actions.IsError(), 0);
  int n = 0;
  for (const sDate& day : {sDate(14, 3, 2024), sDate(15, 3, 2024), sDate(15, 3, 2024), sDate(2, 1, 2025)}) {
    actions.InitBuffer();
    auto* r = static_cast<char*>(actions.GetBuffer());
    std::strcpy(r + H::CodeTiers.offset, "C1");
    const int32_t number = ++n;
    std::memcpy(r + H::NumAction.offset, &number, sizeof number);
    std::memcpy(r + H::DateAction.offset, &day, sizeof day);
    ASSERT_GE(actions.Insert(), 0);
  }
  ListHost host;
  auto method = Method(host, actions, "Test actions");
  const int entry = EntryOf(*host.sort, H::DateAction.id);
  ASSERT_GE(entry, 0);
  host.sort->setCurrentIndex(entry);
  method->Activate(true);
  ASSERT_EQ(host.search->GetActiveEditor(), static_cast<QWidget*>(host.search->GetDateEditor()));
  host.search->SetValue(QDate(2024, 3, 15));
  method->OnChangeSearch(false);
  EXPECT_EQ(Rows(host.grid).size(), 2u);
  // Emptied, the date is no day at all: every row.
  host.search->SetValue(QString());
  EXPECT_EQ(host.search->GetValue().toString(), QString());
  method->OnChangeSearch(false);
  EXPECT_EQ(Rows(host.grid).size(), 4u);
}

TEST_F(BrowseList, AMissingIndexWithoutTheRightKeepsTheMessageAndTheFormerOrder) {
  ASSERT_GE(AddDepot("D1", "Un"), 0);
  EWistral::SetCurrentUser("CAISSE", {}, false);
  CDepot table;
  ListHost host;
  auto method = Method(host, table, "Test sans droit");
  method->Activate(true);
  const int before = table.CurKey();
  const int town = EntryOf(*host.sort, 1000483);  // Ville: no index in the file
  ASSERT_GE(town, 0);
  host.sort->setCurrentIndex(town);
  method->OnChangeSearch(false);
  EXPECT_FALSE(host.message->isHidden());
  EXPECT_EQ(host.message->text().left(27), QStringLiteral("L'index que vous avez sélec"));
  EXPECT_TRUE(host.grid->isHidden());
  EXPECT_EQ(table.CurKey(), before);
  EXPECT_FALSE(method->GetIndexBuilder()->IsBuilding());
}

TEST_F(BrowseList, ASavedFilterBecomesTheTablesConditionAndAnUnknownFieldIsRefused) {
  int n = 0;
  for (const char* name : {"Nord", "Sud", "Nord-Est"}) ASSERT_GE(AddDepot(std::to_string(++n).insert(0, "F").c_str(), name), 0);
  EFilters filters;
  CFilterTableStorage storage(&filters);
  int32_t nord = 0, injected = 0;
  ASSERT_TRUE(storage.SaveFilter("Depot", "Nord", "1000479~Nord", nord));
  ASSERT_TRUE(storage.SaveFilter("Depot", "SQL", "Libelle=1 OR 1=1", injected));
  CDepot table;
  ListHost host;
  auto method = Method(host, table, "Test filtres", true);
  method->Activate(true);
  const size_t all = Rows(host.grid).size();
  ASSERT_EQ(host.filter->count(), 3);  // "Aucun" and the two filters
  EXPECT_EQ(host.filter->itemText(0), QStringLiteral("Aucun"));
  host.filter->setCurrentIndex(host.filter->findData(nord));
  EXPECT_EQ(Rows(host.grid).size(), 2u);
  EXPECT_TRUE(table.IsCondition());
  // A stored condition on something that is no field of the table gives no
  // condition: every row.
  host.filter->setCurrentIndex(host.filter->findData(injected));
  EXPECT_FALSE(table.IsCondition());
  EXPECT_EQ(Rows(host.grid).size(), all);

  // The list of filters refuses such a condition and stores nothing.
  GFilterListDlg dialog(host.grid, table.GetRubric(), &storage, nullptr);
  int32_t id = 0;
  EXPECT_FALSE(dialog.ProcessNew(Chaine("Faux"), Chaine("Nom=1"), id));
  EXPECT_EQ(storage.ListFilters("Depot").size(), 2u);
  // Editing a filter whose fields are gone: 7168, nothing stored.
  EXPECT_FALSE(dialog.ProcessEdit(injected, Chaine("1000479=Sud")));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(ToQString(Messages().back().content).left(30), QStringLiteral("Ce filtre contient des variabl"));
  EXPECT_TRUE(dialog.ProcessDelete(injected));
  EXPECT_EQ(storage.ListFilters("Depot").size(), 1u);
}

TEST_F(BrowseList, TheContextMenuKeepsWhatTheListCanDo) {
  CDepot table;
  ListHost host;
  auto method = Method(host, table, "Test menu");
  const auto ids = [&] {
    std::vector<int> out;
    const std::unique_ptr<QMenu> menu = method->BuildContextMenu();
    for (QAction* action : menu->actions()) out.push_back(action->isSeparator() ? -1 : action->data().toInt());
    return out;
  };
  // No record view, no filters, no menu of its own: refresh and properties.
  EXPECT_EQ(ids(), (std::vector<int>{2761, 5584}));
  method->EnableFilter(true);
  method->SetHasRecordView(true);
  EXPECT_EQ(ids(), (std::vector<int>{5581, 5582, 6171, 5580, -1, 57607, -1, 6200, 2761, 5584}));
  // Menu 28193 keeps "Supprimer" on a list without record view.
  method->SetHasRecordView(false);
  method->SetContextMenuId(CBrowseGridMethod::kMenuKeepsDelete);
  EXPECT_EQ(ids(), (std::vector<int>{5580, -1, -1, 6200, 2761, 5584}));
  // Without rows, Modify/Delete/Duplicate are greyed.
  method->SetHasRecordView(true);
  const std::unique_ptr<QMenu> menu = method->BuildContextMenu();
  for (QAction* action : menu->actions()) {
    if (action->data().toInt() == 5581 || action->data().toInt() == 5580) {
      EXPECT_FALSE(action->isEnabled());
    }
  }
}

TEST_F(BrowseList, TheTimingTraceKeepsTheLastTwentyRefreshesWhenTheOptionsAskForIt) {
  for (const char* code : {"T1", "T2", "T3"}) ASSERT_GE(AddDepot(code, code), 0);
  CDepot depots;
  {
    ListHost host;
    auto method = Method(host, depots, "Timing off");
    EXPECT_FALSE(method->TraceBrowseTiming(true, "x")) << "no option: no trace";
  }
  ASSERT_TRUE(ERegValue(ERegKey("Settings"), "Options").Set(Chaine("0x400")));
  ListHost host;
  auto method = Method(host, depots, "Timing");
  method->Activate(true);
  const ERegKey key(Chaine("GDataCount\\Timing\\") + depots.GetRubric()->GetDDFName());
  // Opening the list was refreshes already.
  const uint32_t opened = ERegValue(key, "RefreshCount").Get(0u);
  EXPECT_GE(opened, 1u);
  const auto entry = [&](uint32_t n) {
    Chaine name;
    name.Format("%u", n);
    return key.SubKey(name);
  };
  EXPECT_FALSE(method->TraceBrowseTiming(false, "x")) << "a stop without a start";
  ASSERT_TRUE(method->TraceBrowseTiming(true, "x"));
  EXPECT_FALSE(method->TraceBrowseTiming(true, "x")) << "a start while one runs";
  ASSERT_TRUE(method->TraceBrowseTiming(false, "x"));
  const ERegKey first = entry(opened + 1);
  EXPECT_EQ(ERegValue(first, "RefreshCount").Get(0u), opened + 1);
  EXPECT_EQ(ERegValue(first, "NumRows (Display)").Get(0u), 4u);
  EXPECT_EQ(ERegValue(first, "NumRows (DataBase)").Get(0u), 4u);
  EXPECT_EQ(ERegValue(first, "Filter").Get(9u), 0u);
  EXPECT_TRUE(ERegValue(first, "B4 - GData Construct").Exist());
  EXPECT_TRUE(ERegValue(first, "Delta - CArticle CalcExt").Exist());
  EXPECT_TRUE(QString::fromLatin1(ERegValue(first, "Total time").Get(Chaine()).GetString()).endsWith(QLatin1Char('s')));
  // Each search is a refresh; twenty later the entry goes.
  for (int i = 0; i < 20; ++i) method->OnChangeSearch(false);
  EXPECT_EQ(ERegValue(key, "RefreshCount").Get(0u), opened + 21);
  EXPECT_FALSE(first.Exist());
  EXPECT_TRUE(entry(opened + 2).Exist());
  EXPECT_TRUE(entry(opened + 21).Exist());
}

// --- the list view and the chooser --------------------------------------------------------

// A record form of the departments holding a code field on the depots.
struct ComboHost : CFichiersView {
  ComboHost() : CFichiersView(4149), combo(new GEditCombo(1001, this)) {
    combo->Init(CDepot::kTableId, 0, 1, kDepotCode);
  }
  intptr_t OnListeClosed(intptr_t wParam, intptr_t lParam) override {
    closed.push_back(wParam);
    return CFichiersView::OnListeClosed(wParam, lParam);
  }
  void OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* from) override {
    chosen = positions;
    chosenFrom = from;
  }
  void OnRecordChosen(long position, CFichiersView*) override { one = position; }
  GEditCombo* combo;
  std::vector<intptr_t> closed;
  std::vector<int32_t> chosen;
  EEditCombo* chosenFrom = nullptr;
  long one = -1;
};

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CDepot::kTableId) return std::make_unique<CDepot>();
  if (id == CDepart::kTableId) return std::make_unique<CDepart>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

class BrowseView : public BrowseList {
 protected:
  void SetUp() override {
    BrowseList::SetUp();
    for (const char* code : {"A1", "B2", "C3", "D4"}) m_depots.push_back(AddDepot(code, code));
    CDepart departs;
    departs.InitBuffer();
    std::strcpy(static_cast<char*>(departs.GetBuffer()) + CDepart::kCode, "29");
    m_depart = departs.Insert();
    ASSERT_GE(m_depart, 0);
    m_area.resize(900, 700);
    m_area.show();
  }
  ComboHost* OpenHost() {
    CFichiersDoc* document = m_template.OpenFiche(CDepart::kTableId, [] { return new ComboHost; }, m_depart);
    return document ? static_cast<ComboHost*>(document->GetViews().back()) : nullptr;
  }
  CBrowseView* ListOf(const Chaine& ddf) {
    for (const auto& document : m_template.GetDocuments())
      if (document->GetTable() && document->GetTable()->GetRubric()->GetDDFName() == ddf && !document->IsFiche())
        return document->FindView<CBrowseView>();
    return nullptr;
  }
  Chaine DepotFile() { return CDepot().GetRubric()->GetDDFName(); }
  // Closed windows and their documents go.
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  std::vector<long> m_depots;
  long m_depart = -1;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                                  [] { return new CBrowseView; }};
};

TEST_F(BrowseView, ACombosListReturnsOneRecordOrSeveralPositionsAndCloses) {
  ComboHost* host = OpenHost();
  ASSERT_TRUE(host);
  host->combo->setText(QString());
  // The combo asks its form for the list (2128): a list view opens, linked.
  EXPECT_EQ(SendWindowMessage(host, CFichiersView::WM_OPEN_LISTE, 1001, reinterpret_cast<intptr_t>(host->combo)), -1);
  CBrowseView* list = ListOf(DepotFile());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetEditCombo(), host->combo);
  EXPECT_EQ(host->combo->GetLinkedView(), list);
  // The main depot "1", then A1, B2, C3, D4.
  ASSERT_EQ(Rows(list->GetGrid()).size(), 5u);
  ASSERT_EQ(Rows(list->GetGrid()), (std::vector<long>{Rows(list->GetGrid())[0], m_depots[0], m_depots[1], m_depots[2], m_depots[3]}));

  // One row: the combo takes it, its form hears of the close (2130).
  Select(list->GetGrid(), {2});
  list->ChooseRecord();
  QApplication::processEvents();
  EXPECT_EQ(host->combo->text(), QStringLiteral("B2"));
  EXPECT_EQ(host->closed, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(host->combo)}));
  Settle();
  EXPECT_EQ(ListOf(DepotFile()), nullptr) << "the list closed";

  // Three rows: their positions by value to the combo's form (2136).
  host->combo->setText(QString());
  SendWindowMessage(host, CFichiersView::WM_OPEN_LISTE, 1001, reinterpret_cast<intptr_t>(host->combo));
  list = ListOf(DepotFile());
  ASSERT_TRUE(list);
  Select(list->GetGrid(), {1, 3, 4});
  list->ChooseRecord();
  QApplication::processEvents();
  EXPECT_EQ(host->chosen, (std::vector<int32_t>{int32_t(m_depots[0]), int32_t(m_depots[2]), int32_t(m_depots[3])}));
  EXPECT_EQ(host->chosenFrom, host->combo);
  EXPECT_EQ(host->combo->GetChosenRecords().size(), 3u);
  Settle();
  EXPECT_EQ(ListOf(DepotFile()), nullptr);
}

TEST_F(BrowseView, ACallerGetsOneRecordOrSeveralAndTheListStaysOpenForSeveral) {
  ComboHost* host = OpenHost();
  ASSERT_TRUE(host && m_template.OpenDocumentFile(DepotFile()));
  CBrowseView* list = ListOf(DepotFile());
  ASSERT_TRUE(list);
  list->SetCallerWnd(host);
  Select(list->GetGrid(), {1, 2, 4});
  list->ChooseRecord();
  QApplication::processEvents();
  EXPECT_EQ(host->chosen, (std::vector<int32_t>{int32_t(m_depots[0]), int32_t(m_depots[1]), int32_t(m_depots[3])}));
  EXPECT_EQ(host->chosenFrom, nullptr);
  EXPECT_EQ(ListOf(DepotFile()), list) << "still open";
  EXPECT_EQ(list->GetCallerWnd(), nullptr) << "the caller is forgotten";

  list->SetCallerWnd(host);
  Select(list->GetGrid(), {3});
  list->ChooseRecord();
  EXPECT_EQ(host->one, m_depots[2]);
}

TEST_F(BrowseView, TheChooserHandsOverOnlyTheFirstSelectedRow) {
  QWidget owner;
  GEditCombo combo(1001, &owner);
  combo.Init(CDepot::kTableId, 0, 1, kDepotCode);
  ERegKey key;
  {
    CBrowseDlg chooser(&combo, nullptr);
    chooser.show();
    QApplication::processEvents();
    ASSERT_EQ(Rows(chooser.GetGrid()).size(), 5u);
    Select(chooser.GetGrid(), {3, 2});
    key = chooser.GetMethod()->GetListKey();
    ERegValue(key, "DynKey").Delete();
    chooser.accept();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(combo.text(), QStringLiteral("C3"));
    EXPECT_EQ(chooser.GetTable()->GetCurrent(), m_depots[2]);
  }
  // Opened from a combo: no sort saved.
  EXPECT_FALSE(ERegValue(key, "DynKey").Exist());
  CBrowseDlg byId(CDepot::kTableId, nullptr);
  byId.show();
  QApplication::processEvents();
  Select(byId.GetGrid(), {});
  byId.accept();
  EXPECT_EQ(byId.result(), QDialog::Accepted);
  EXPECT_TRUE(ERegValue(byId.GetMethod()->GetListKey(), "DynKey").Exist());
}

TEST_F(BrowseView, WithTheSearchBoxClearedTheChooserShowsAllAndStandsOnTheCombosText) {
  ERegValue(ERegKey("Settings"), "Supprimer coontenu zone recherche").Set(1u);
  // Towns, whose sort has no index until the chooser has it built.
  {
    CDepot depots;
    const char* towns[] = {"ANGERS", "DOUAI", "DUNKERQUE", "DAX"};
    for (size_t i = 0; i < m_depots.size(); ++i) {
      ASSERT_GE(depots.RePos(m_depots[i], true), 0);
      std::strcpy(static_cast<char*>(depots.GetBuffer()) + dict::Depot::Ville.offset, towns[i]);
      ASSERT_GE(depots.Update(), 0);
    }
  }
  const struct {
    uint32_t field;
    const char* text;
    size_t expected;
  } cases[] = {{kDepotCode, "D", 3}, {kDepotVille, "DU", 2}};
  for (const auto& c : cases) {
    QWidget owner;
    GEditCombo combo(1001, &owner);
    combo.Init(CDepot::kTableId, 0, 1, c.field);
    combo.setText(QString::fromLatin1(c.text));
    CBrowseDlg chooser(&combo, nullptr);
    chooser.show();
    const auto building = [&] {
      const CSortIndexBuild* builder = chooser.GetMethod()->GetIndexBuilder();
      return builder && builder->IsBuilding();
    };
    for (int i = 0; i < 400 && (building() || Rows(chooser.GetGrid()).size() < 5u); ++i) {
      QApplication::processEvents();
      QTest::qWait(5);
    }
    QApplication::processEvents();
    EXPECT_TRUE(chooser.findChild<EEditVariable*>()->IsEmpty()) << c.field;
    EXPECT_EQ(chooser.GetMethod()->GetSortFieldId(), c.field) << "sorted by the combo's field";
    const std::vector<long> rows = Rows(chooser.GetGrid());
    EXPECT_EQ(rows.size(), 5u) << "the whole list, by " << c.field;
    const QModelIndex current = chooser.GetGrid()->currentIndex();
    ASSERT_TRUE(current.isValid()) << c.field;
    ASSERT_LT(static_cast<size_t>(current.row()), rows.size()) << c.field;
    EXPECT_EQ(rows[static_cast<size_t>(current.row())], m_depots[c.expected])
        << "the first that begins with " << c.text << ", by " << c.field;
  }
  ERegValue(ERegKey("Settings"), "Supprimer coontenu zone recherche").Delete();
}

// A list with two tabs and an another combo of its own.
struct TabbedMethod : CBrowseGridMethod {
  using CBrowseGridMethod::CBrowseGridMethod;
  void FillTabs() override {
    GetTabCtrl()->addTab(QStringLiteral("Un"));
    GetTabCtrl()->addTab(QStringLiteral("Deux"));
  }
  Chaine GetAnotherLabel() const override { return Chaine("Choix"); }
  Chaine GetAnotherTip() const override { return Chaine("Le choix"); }
};
struct TabbedView : CBrowseView {
  void CreateMethod() override {
    auto method = std::make_unique<TabbedMethod>(this);
    method->SetHasTabs(true);
    SetMethod(std::move(method));
  }
  void OnTabChanged(int id, int tab) override {
    changes.push_back({id, tab});
    CBrowseView::OnTabChanged(id, tab);
  }
  std::vector<std::pair<int, int>> changes;
};

TEST_F(BrowseView, TabsTipsAndMovedColumnsReachTheListView) {
  CFichiersDocTemplate tabbed{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, [] { return new TabbedView; }};
  ASSERT_TRUE(tabbed.OpenDocumentFile(DepotFile()));
  auto* view = tabbed.GetDocuments().back()->FindView<TabbedView>();
  ASSERT_TRUE(view);
  ETabCtrl* tabs = view->GetTabCtrl();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_FALSE(tabs->isHidden());
  // A tab picked: the view hears of it with the tab shown before; the same
  // tab again changes nothing.
  for (int pick : {1, 1, 0}) {
    emit tabs->tabBarClicked(pick);
    QApplication::processEvents();
  }
  EXPECT_EQ(view->changes, (std::vector<std::pair<int, int>>{{CBrowseView::ctlTabs, -1}, {CBrowseView::ctlTabs, 1}}));
  EXPECT_EQ(view->GetCurrentTab(), 0);

  // Tooltips of the top row.
  Chaine title, text;
  ASSERT_TRUE(view->GetTip(view->findChild<QComboBox*>(QStringLiteral("ctl5538")), title, text));
  EXPECT_EQ(title, Chaine("Tris"));
  const auto search = view->findChild<EEditVariable*>(QStringLiteral("ctl26085"));
  ASSERT_TRUE(search && view->GetTip(search->GetTextEditor(), title, text));
  EXPECT_EQ(title, Chaine("Zone de recherche"));
  ASSERT_TRUE(view->GetTip(view->findChild<QComboBox*>(QStringLiteral("ctl5539")), title, text));
  EXPECT_EQ(text, Chaine("Choix du filtre à appliquer..."));
  ASSERT_TRUE(view->GetTip(view->findChild<QComboBox*>(QStringLiteral("ctl26805")), title, text));
  EXPECT_EQ(title, Chaine("Choix"));
  EXPECT_EQ(text, Chaine("Le choix"));
  EXPECT_FALSE(view->GetTip(view->GetGrid(), title, text));

  // Columns moved in the grid: the saved entries follow with their links.
  CGridLayout& layout = view->GetGridLayout();
  const std::vector<uint32_t> twoLinks{7, 8}, oneLink{9};
  layout.WriteColumn(1, 101, 50, 0, &twoLinks);
  layout.WriteColumn(2, 102, 60, 0, nullptr);
  layout.WriteColumn(3, 103, 70, 0, &oneLink);
  layout.SetColumnCount(3);
  view->OnGridMessage(CGridCtrl::msgColumnMoved, 0, 2);
  const auto column = [&](int n) {
    uint32_t field = 0, third = 0;
    int width = 0, links = 0;
    std::vector<uint32_t> chain;
    EXPECT_TRUE(layout.ReadColumn(n, field, third, width, links));
    layout.ReadLinks(n, chain, links);
    return std::make_tuple(field, width, chain);
  };
  EXPECT_EQ(column(1), std::make_tuple(102u, 60, std::vector<uint32_t>{}));
  EXPECT_EQ(column(2), std::make_tuple(103u, 70, std::vector<uint32_t>{9}));
  EXPECT_EQ(column(3), std::make_tuple(101u, 50, std::vector<uint32_t>{8, 7}));
  view->OnGridMessage(CGridCtrl::msgColumnMoved, 2, 0);
  EXPECT_EQ(column(1), std::make_tuple(101u, 50, std::vector<uint32_t>{8, 7}));
  EXPECT_EQ(column(3), std::make_tuple(103u, 70, std::vector<uint32_t>{9}));
  // An entry that is not stored: nothing moves.
  view->OnGridMessage(CGridCtrl::msgColumnMoved, 0, 5);
  EXPECT_EQ(column(1), std::make_tuple(101u, 50, std::vector<uint32_t>{8, 7}));
}

// --- scoped fields ------------------------------------------------------------------

TEST_F(BrowseList, AContactOfAnotherPartyIsRefused) {
  GDataTable contacts(static_cast<int>(dict::Contacts::kTableId));
  const auto add = [&](const char* party, const char* name) {
    contacts.InitBuffer();
    auto* r = static_cast<char*>(contacts.GetBuffer());
    r[dict::Contacts::TypeTiers.offset] = 0;
    std::strcpy(r + dict::Contacts::CodeTiers.offset, party);
    std::strcpy(r + dict::Contacts::NomContact.offset, name);
    return contacts.Insert();
  };
  const long dupont = add("C1", "Dupont");
  ASSERT_GE(dupont, 0);
  ASSERT_GE(add("C2", "Zorro"), 0);
  QDialog dialog;
  EEditComboContact combo(1001, &dialog);
  ASSERT_TRUE(combo.Init(dict::Contacts::kTableId, 6, 6, dict::Contacts::NomContact.id));
  char party[11] = "C1";
  combo.SetParty(0, party);
  combo.setText(QStringLiteral("Dup"));
  EXPECT_EQ(combo.SeekValue(), dupont);
  // After every contact of C1 comes C2's: not this field's.
  combo.setText(QStringLiteral("Zo"));
  EXPECT_EQ(combo.SeekValue(), -1);
  std::strcpy(party, "C2");
  EXPECT_GE(combo.SeekValue(), 0);
  // A key the field does not know finds nothing.
  EEditComboContact other(1002, &dialog);
  ASSERT_TRUE(other.Init(dict::Contacts::kTableId, 0, 0, dict::Contacts::NomContact.id));
  other.setText(QStringLiteral("Dup"));
  EXPECT_EQ(other.SeekValue(), -1);
}

struct ListAsker : QDialog {
  bool event(QEvent* event) override {
    if (EWindowMessage* m = EWindowMessage::From(event); m && m->message == EEditCombo::WM_OPEN_LISTE) {
      ++asked;
      m->result = -1;
      return true;
    }
    return QDialog::event(event);
  }
  int asked = 0;
};

TEST_F(BrowseList, APostCodeIsStrictOnTheFirstVisitAndFreeAfterwards) {
  GDataTable towns(static_cast<int>(dict::Villes::kTableId));
  towns.InitBuffer();
  auto* r = static_cast<char*>(towns.GetBuffer());
  std::strcpy(r + dict::Villes::CodePostal.offset, "29000");
  std::strcpy(r + dict::Villes::NomVille.offset, "Quimper");
  ASSERT_GE(towns.Insert(), 0);
  ListAsker dialog;
  EEditComboCP combo(1001, &dialog);
  int16_t country = 0;
  combo.m_country = &country;
  InitComboCP(&combo);
  const auto visit = [&](const char* typed) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&combo, &in);
    combo.setText(QString());
    QTest::keyClicks(&combo, QString::fromLatin1(typed));
    combo.OnKillFocus(nullptr);
  };
  const auto bound = [&] { return std::string(reinterpret_cast<const char*>(combo.GetInternalValue())); };
  visit("99999");
  EXPECT_EQ(dialog.asked, 1) << "first visit: the list opens";
  EXPECT_TRUE(combo.IsListRequested());
  EXPECT_NE(bound(), "99999");
  visit("88888");
  EXPECT_EQ(dialog.asked, 1) << "a later visit takes the code as typed";
  EXPECT_EQ(bound(), "88888");
  visit("29000");
  EXPECT_EQ(bound(), "29000");
  EXPECT_EQ(dialog.asked, 1);
}

TEST_F(BrowseList, AnAddressOfAnyTypeIsFoundAgainByItsPartyAlone) {
  GDataTable addresses(static_cast<int>(dict::Adresses::kTableId));
  uint8_t number = 0;
  for (const char* name : {"Siege", "Entrepot"}) {
    addresses.InitBuffer();
    auto* r = static_cast<char*>(addresses.GetBuffer());
    r[dict::Adresses::NumAdresse.offset] = static_cast<char>(++number);
    std::strcpy(r + dict::Adresses::CodeTiers.offset, "C1");
    std::strcpy(r + dict::Adresses::Adresse.offset, name);
    ASSERT_GE(addresses.Insert(), 0);
  }
  QDialog dialog;
  EEditComboAdresse combo(1001, &dialog);
  ASSERT_TRUE(combo.Init(dict::Adresses::kTableId, 0, 0, dict::Adresses::Adresse.id));
  char party[11] = "C1";
  combo.m_partyCode = party;
  const auto show = [&](const char* bound) {
    std::strcpy(reinterpret_cast<char*>(combo.GetInternalValue()), bound);
    combo.UpdateFromRecord();
    return combo.text();
  };
  EXPECT_EQ(show("Autre"), QStringLiteral("Entrepot")) << "the party's first address";
  EXPECT_GE(combo.m_lastFound, 0);
  // A party without addresses: the bound value as it is.
  std::strcpy(party, "C9");
  EXPECT_EQ(show("Autre"), QStringLiteral("Autre"));
  EXPECT_EQ(combo.m_lastFound, -1);
}

TEST_F(BrowseList, ARecipientsAddressKeepsATextThatOnlyBeginsAContactsAddress) {
  GDataTable contacts(static_cast<int>(dict::Contacts::kTableId));
  for (const char* mail : {"jean@exemple.fr", "paul@exemple.fr"}) {
    contacts.InitBuffer();
    auto* r = static_cast<char*>(contacts.GetBuffer());
    std::strcpy(r + dict::Contacts::CodeTiers.offset, "C1");
    std::strcpy(r + dict::Contacts::NomContact.offset, mail);
    std::strcpy(r + dict::Contacts::AdresseMail.offset, mail);
    ASSERT_GE(contacts.Insert(), 0);
  }
  char party[11] = "C1";
  struct Case {
    uint32_t sortKey;
    const char* typed;
    const char* bound;
    int lists;
  } cases[] = {
      {dict::Contacts::AdresseMail.id, "jea", "jea", 0},                   // kept as typed
      {dict::Contacts::AdresseMail.id, "paul@exemple.fr", "paul@exemple.fr", 0},  // exactly a contact's
      {dict::Contacts::AdresseMail.id, "x@y.fr", "", 1},                    // none: the list
      {dict::Contacts::NomContact.id, "jea", "jean@exemple.fr", 0},        // any other field takes the contact
  };
  for (const Case& c : cases) {
    ListAsker dialog;
    EEditComboContact combo(1001, &dialog);
    ASSERT_TRUE(combo.Init(dict::Contacts::kTableId, 7, 7, dict::Contacts::AdresseMail.id));
    combo.SetDefaultSortKey(c.sortKey);
    combo.SetParty(0, party);
    QTest::keyClicks(&combo, QString::fromLatin1(c.typed));
    combo.OnKillFocus(nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(combo.GetInternalValue()), c.bound) << c.typed;
    EXPECT_EQ(dialog.asked, c.lists) << c.typed;
  }
}

// --- shortcut keys --------------------------------------------------------------------

TEST_F(BrowseList, AShortcutKeyFillsTheArticleCell) {
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(static_cast<char*>(articles.GetBuffer()) + CArticle::kCodeArt, "ART1");
  const long article = articles.Insert();
  ASSERT_GE(article, 0);
  CRaccourcis shortcuts;
  const int32_t f5 = VirtualKey::FromQt(Qt::Key_F5, Qt::NoModifier);
  ASSERT_EQ(f5, 0x74);
  ASSERT_TRUE(shortcuts.SetRaccourciArticle(f5, "ART1"));
  QDialog dialog;
  ERaccourciCodeArticle cell(1001, &dialog);
  ASSERT_TRUE(cell.Init(CArticle::kTableId, 0, 1, 1121));
  QTest::keyClick(&cell, Qt::Key_F5);
  EXPECT_EQ(cell.text(), QStringLiteral("ART1"));
  // The article gone: F5 is a key like another.
  cell.setText(QString());
  ASSERT_TRUE(articles.DeleteOne(article));
  EXPECT_FALSE(cell.ApplyShortcut(f5));
  EXPECT_TRUE(cell.text().isEmpty());
}

TEST_F(BrowseList, TheShortcutDialogCapturesVirtualKeysWithTheirModifiers) {
  struct Case {
    int kind;
    int key;
    Qt::KeyboardModifiers modifiers;
    int32_t expected;
  } cases[] = {
      {5, Qt::Key_A, Qt::NoModifier, 0x0241},     // alone: Ctrl + A
      {30, Qt::Key_A, Qt::NoModifier, 0x0041},    // kinds 29 to 32: as pressed
      {30, Qt::Key_5, Qt::KeypadModifier, 0x0265},  // keypad digit: Ctrl whatever the kind
      {5, Qt::Key_5, Qt::KeypadModifier, 0x0265},
      {5, Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier, 0x0542},
      {30, Qt::Key_Pause, Qt::NoModifier, 0},     // refused keys clear the control
  };
  for (const Case& c : cases) {
    CAssignKeyDlg dialog(c.kind, Chaine());
    dialog.show();
    QTest::keyClick(dialog.GetControl(), static_cast<Qt::Key>(c.key), c.modifiers);
    EXPECT_EQ(dialog.GetControl()->GetHotKey(), c.expected) << c.kind << " " << c.key;
    EXPECT_EQ(dialog.GetOkButton()->isEnabled(), c.expected != 0);
  }
}

TEST_F(BrowseList, ReservedAndTakenKeysAreRefusedOnOk) {
  const Chaine reserved(39666u, FindResourceModule("ui_controls"));
  CAssignKeyDlg dialog(30, Chaine());
  dialog.show();
  QTest::keyClick(dialog.GetControl(), Qt::Key_F4, Qt::ControlModifier);
  dialog.accept();
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().content, reserved);
  EXPECT_TRUE(dialog.isVisible()) << "stays open";
  QTest::keyClick(dialog.GetControl(), Qt::Key_F6, Qt::ShiftModifier);
  dialog.accept();
  EXPECT_EQ(Messages().size(), 2u);
  QTest::keyClick(dialog.GetControl(), Qt::Key_F4);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << "F4 alone";
  EXPECT_EQ(dialog.m_hotKey, 0x0073);

  // A key another kind holds: 6537; the same kind may keep it.
  CRaccourcis shortcuts;
  ASSERT_TRUE(shortcuts.SetRaccourciAction(7, 0x0241));
  CAssignKeyDlg other(8, Chaine());
  other.show();
  QTest::keyClick(other.GetControl(), Qt::Key_A);
  EXPECT_TRUE(other.GetAssignedLabel()->isVisible());
  other.accept();
  EXPECT_EQ(Messages().size(), 3u);
  EXPECT_EQ(Messages().back().content, Chaine(6537u, FindResourceModule("ui_controls")));
  CAssignKeyDlg same(7, Chaine());
  same.show();
  QTest::keyClick(same.GetControl(), Qt::Key_A);
  same.accept();
  EXPECT_EQ(same.result(), QDialog::Accepted);
}

}  // namespace
