// The variant trees over the combinations of a dossier with three axes:
// the tree built by axis, the order of the axes, the commands a node
// allows, adding, importing and deleting combinations and saving them; the
// register's windowless tree.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EFilters.h"
#include "data/GDataTable.h"
#include "dict/ArbreRepartition.h"
#include "dict/CombiGammes.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/wistral/EWistral.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "framework/vashti/EDataTree.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/ui/VariantRecords.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/ECommandMessage.h"
#include "ui/controls/IProgressDlg.h"
#include "ui/browse/GFilterListDlg.h"
#include "ui/controls/EDataListCtrl.h"
#include "ui/controls/gammes/CWizCombinaisons.h"
#include "ui/controls/gammes/EDataTreePrefixedCursorEData.h"
#include "ui/controls/gammes/GGammeDataTreeCtrl.h"
#include "ui/controls/gammes/GammeDataTree.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"

namespace variant_tree_test {

namespace {

using variant_records::AddCombi;
using variant_records::AddValue;
using variant_records::Combi;
long AddTree(const char* code, int32_t mask) { return variant_records::AddTree(code, code, mask); }

// The owner window of a tree: the numbered messages it received.
class Owner : public QWidget {
 public:
  std::vector<std::pair<int, intptr_t>> messages;
  bool event(QEvent* e) override {
    if (EWindowMessage* m = EWindowMessage::From(e)) {
      messages.emplace_back(m->message, m->wParam);
      return true;
    }
    return QWidget::event(e);
  }
};

// A progress whose user cancels after `steps` steps.
class CancelAfter : public IProgressDlg {
 public:
  explicit CancelAfter(int steps) : m_steps(steps) {}
  bool IsCancelled() override { return m_done >= m_steps; }
  void SetRange(int32_t, int32_t) override {}
  void SetStep(int32_t) override {}
  void SetPos(int32_t) override {}
  void OffsetPos(int32_t) override {}
  void StepIt() override { ++m_done; }
  void ShowProgress(bool, int32_t) override {}

 private:
  int m_steps, m_done = 0;
};

class VariantTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    RecordPut<int16_t>(static_cast<uint8_t*>(m_dossier.Societe().GetBuffer()), CSociete::kNbGammes, 3);
    for (const auto& [table, code, label] :
         {std::tuple{dict::Gamme1::kTableId, "S", "Small"}, std::tuple{dict::Gamme1::kTableId, "M", "Medium"},
          std::tuple{dict::Gamme2::kTableId, "R", "Rouge"}, std::tuple{dict::Gamme2::kTableId, "B", "Bleu"},
          std::tuple{dict::Gamme3::kTableId, "A", "Bonnet A"}})
      ASSERT_GE(AddValue(static_cast<int>(table), code, label), 0);
  }
  void TearDown() override {
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }

  // Every combination stored, as owner/axis1/axis2/axis3.
  static std::set<Combi> Stored() {
    std::set<Combi> all;
    GDataTable combis(static_cast<int>(dict::CombiGammes::kTableId));
    for (long p = combis.GetFirst(0); p >= 0; p = combis.GetNext()) {
      const auto* r = static_cast<const char*>(combis.GetBuffer());
      all.insert({Chaine(r, 5, true).GetString(), Chaine(r + 5, 10, true).GetString(),
                  Chaine(r + 15, 10, true).GetString(), Chaine(r + 25, 10, true).GetString()});
    }
    return all;
  }

  // A tree control over the combinations of `owner`, filled.
  std::unique_ptr<GGammeDataTreeCtrl> Tree(const char* owner, uint32_t fillMode = 1, QWidget* parent = nullptr) {
    m_table = std::make_unique<GDataTable>(static_cast<int>(dict::CombiGammes::kTableId));
    char key[5] = {};
    std::memcpy(key, owner, std::min(sizeof key, std::strlen(owner)));
    m_table->SetKeyRange(0, key, 5, key, 5);
    auto tree = std::make_unique<GGammeDataTreeCtrl>(parent);
    tree->resize(300, 400);
    EXPECT_TRUE(tree->InitGammeTree(m_table.get(), std::make_unique<EDataTreePrefixedCursorEData>(), 0));
    tree->SetCursorPrefix("CodeProprietaire", owner, "");
    tree->SetFillMode(fillMode);
    tree->Refill();
    return tree;
  }
  // The texts of the tree, depth first, indented by level.
  static std::vector<std::string> Shape(const EDataTreeModel* model, const QModelIndex& parent = QModelIndex(),
                                        const std::string& indent = "") {
    std::vector<std::string> lines;
    for (int i = 0; i < model->rowCount(parent); ++i) {
      const QModelIndex index = model->index(i, 0, parent);
      lines.push_back(indent + index.data().toString().toStdString());
      for (const std::string& line : Shape(model, index, indent + " ")) lines.push_back(line);
    }
    return lines;
  }
  // The chooser of distribution trees, when it opens, picks the first one.
  static void ChooseFirstTree() {
    OnNextModal([](QWidget* modal) {
      auto* chooser = dynamic_cast<CBrowseDlg*>(modal);
      ASSERT_NE(chooser, nullptr);
      CGridCtrl* grid = chooser->GetGrid();
      grid->selectionModel()->select(grid->GetDataSource()->index(0, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
      chooser->accept();
    });
  }
  static void SelectPath(GGammeDataTreeCtrl& tree, const std::vector<int>& rows) {
    QModelIndex index = tree.GetModel()->index(0, 0);
    for (int row : rows) index = tree.GetModel()->index(row, 0, index);
    tree.setCurrentIndex(index);
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  std::string m_root = "/tmp/variant-tree-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<GDataTable> m_table;
};

// The tree of the axes, filled by the worker (the default fill setting),
// grouped by axis 1, 2 then 3 and only with its owner's combinations.
TEST_F(VariantTree, TreeOfAxesFromTheCombinations) {
  for (const Combi& c : {Combi{"T1", "S", "R", "A"}, Combi{"T1", "M", "R", "A"}, Combi{"T1", "S", "B", "A"},
                         Combi{"T2", "S", "R", "A"}})
    ASSERT_GE(AddCombi(c), 0);
  ERegValue(ERegKey("Settings"), "RemplissageArbreGammes").Set(0u);
  auto tree = Tree("T1", 7);
  tree->ReadFillMode();
  EXPECT_EQ(tree->GetFillMode(), 0u);
  tree->Refill();
  QAbstractItemModelTester tester(tree->GetModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  QTRY_VERIFY(!tree->IsCacheEmpty() && tree->GetModel()->GetRoot()->GetChildCount() == 2);
  EXPECT_EQ(Shape(tree->GetModel()),
            (std::vector<std::string>{"Tous", " M", "  R", "   A", " S", "  B", "   A", "  R", "   A"}));
  tree->OnCommand(GGammeDataTreeCtrl::ID_VIEW_SHOW_LABELS);
  tree->OnCommand(GGammeDataTreeCtrl::ID_SORT_LABEL);
  EXPECT_EQ(Shape(tree->GetModel()), (std::vector<std::string>{"Tous", " Medium", "  Rouge", "   Bonnet A", " Small",
                                                                "  Bleu", "   Bonnet A", "  Rouge", "   Bonnet A"}));
  EXPECT_EQ(tree->GetAxisOrderString(), Chaine("1;2;3"));
}

TEST_F(VariantTree, AxisOrderTextAppendsTheMissingAxes) {
  auto tree = Tree("T1");
  const struct {
    const char* order;
    const char* expected;
  } cases[] = {{"3;1", "3;1;2"}, {"2", "2;1;3"}, {"", "1;2;3"}, {"2;2;9", "2;1;3"}, {"3;2;1;1", "3;2;1"}};
  for (const auto& c : cases) {
    tree->SetAxisOrder(c.order, true);
    EXPECT_EQ(tree->GetAxisOrderString(), Chaine(c.expected)) << c.order;
  }
}

// What each kind of node allows: the root, an inner node, a leaf; read
// only; import only on an empty tree whose owner allowed it.
TEST_F(VariantTree, ActionsPerNodeKind) {
  ASSERT_GE(AddCombi({"T1", "S", "R", "A"}), 0);
  auto tree = Tree("T1");
  using G = GGammeDataTreeCtrl;
  const struct {
    std::vector<int> path;
    bool add, del, down, up;
  } cases[] = {
      {{}, true, true, false, false},        // root
      {{0}, true, true, true, false},        // axis 1
      {{0, 0}, true, true, true, true},      // axis 2
      {{0, 0, 0}, false, true, false, true}, // leaf
  };
  for (const auto& c : cases) {
    SelectPath(*tree, c.path);
    EXPECT_EQ(tree->CanDoAction(G::actionAdd), c.add) << c.path.size();
    EXPECT_EQ(tree->CanDoAction(G::actionDelete), c.del) << c.path.size();
    EXPECT_EQ(tree->CanDoAction(G::actionLevelDown), c.down) << c.path.size();
    EXPECT_EQ(tree->CanDoAction(G::actionLevelUp), c.up) << c.path.size();
    EXPECT_FALSE(tree->CanDoAction(G::actionImport));
  }
  tree->SetReadOnly(true);
  SelectPath(*tree, {0});
  EXPECT_FALSE(tree->CanDoAction(G::actionAdd));
  EXPECT_FALSE(tree->CanDoAction(G::actionDelete));
  EXPECT_TRUE(tree->CanDoAction(G::actionLevelDown));
  EXPECT_FALSE(tree->DeleteSelection());
  EXPECT_FALSE(tree->GetCursorCache()->IsDirty());

  // Add text names the axes still to choose below the selection; the
  // view's display and sort commands offer the other choice only.
  tree->SetReadOnly(false);
  QAction action(nullptr);
  const auto enabled = [&](int id) {
    tree->UpdateCommand(id, &action);
    return action.isEnabled();
  };
  EXPECT_FALSE(enabled(G::ID_VIEW_SHOW_CODES));
  EXPECT_TRUE(enabled(G::ID_VIEW_SHOW_LABELS));
  EXPECT_FALSE(enabled(G::ID_VIEW_SORT_CODE));
  EXPECT_TRUE(enabled(G::ID_VIEW_SORT_LABEL));
  EXPECT_TRUE(enabled(G::ID_VIEW_ADD));
  EXPECT_EQ(tree->GetAddCommandText(), Chaine("Ajouter ") + CGamme1::GetLibelleGamme(2) + " " +
                                           CGamme1::GetLibelleGamme(3) + " ");

  auto empty = Tree("T9");
  empty->SetAxisMask(0b0100);
  empty->Refill();
  EXPECT_EQ(empty->GetAxisMask(), 0xFFFFu) << "an empty tree shows every axis again";
  EXPECT_FALSE(empty->CanDoAction(G::actionImport));
  empty->SetImportAllowed(true);
  EXPECT_TRUE(empty->CanDoAction(G::actionImport));
  EXPECT_FALSE(empty->CanDoAction(G::actionDelete));
  const auto ids = [](QMenu& menu) {
    std::vector<int> list;
    for (QAction* a : menu.actions())
      if (!a->isSeparator()) list.push_back(a->data().toInt());
    return list;
  };
  auto menu = empty->BuildContextMenu();
  EXPECT_EQ(ids(*menu)[1], G::ID_IMPORT);
  empty->SetImportAllowed(false);
  menu = empty->BuildContextMenu();
  EXPECT_EQ(ids(*menu)[1], G::ID_DELETE);
}

// Moving a level changes the order the owner saves, and tells the owner;
// a deletion and the display commands tell it a value changed, except on a
// read-only tree.
TEST_F(VariantTree, MovingALevelReordersTheAxesAndTellsTheOwner) {
  ASSERT_GE(AddCombi({"T1", "S", "R", "A"}), 0);
  Owner owner;
  auto tree = Tree("T1", 1, &owner);
  tree->setObjectName(QStringLiteral("ctl27000"));
  SelectPath(*tree, {0, 0});
  ASSERT_TRUE(tree->CanDoAction(GGammeDataTreeCtrl::actionLevelUp));
  tree->OnCommand(GGammeDataTreeCtrl::ID_VIEW_LEVEL_UP);
  EXPECT_EQ(tree->GetAxisOrderString(), Chaine("2;1;3"));
  EXPECT_EQ(Shape(tree->GetModel()), (std::vector<std::string>{"Tous", " R", "  S", "   A"}));
  using Message = std::pair<int, intptr_t>;
  EXPECT_EQ(owner.messages,
            (std::vector<Message>{{WM_COMMAND_MESSAGE, CommandWParam(27000, GGammeDataTreeCtrl::NOTIFY_SORT_CHANGED)}}));
  owner.messages.clear();
  tree->OnCommand(GGammeDataTreeCtrl::ID_SHOW_LABELS);
  SelectPath(*tree, {0});
  EXPECT_TRUE(tree->DeleteSelection());
  QApplication::processEvents();
  EXPECT_EQ(owner.messages, (std::vector<Message>{{GGammeDataTreeCtrl::WM_VALUE_MODIFIED, 0},
                                                  {GGammeDataTreeCtrl::WM_VALUE_MODIFIED, 0}}));
  owner.messages.clear();
  tree->SetReadOnly(true);
  tree->OnCommand(GGammeDataTreeCtrl::ID_SHOW_CODES);
  QTest::keyClick(tree.get(), Qt::Key_Insert);
  QApplication::processEvents();
  EXPECT_TRUE(owner.messages.empty());
}

// Cancelling while combinations are created keeps those appended so far.
TEST_F(VariantTree, CancelDuringCreationKeepsWhatWasAppended) {
  auto tree = Tree("T1");
  SValeursGammesMap values;
  for (const char* code : {"S", "M", "L"}) values[1].valeurs.push_back(std::make_unique<EDataExplorerValue>(code, ""));
  CancelAfter progress(2);
  ASSERT_TRUE(tree->CreateCombinations(values, &progress));
  EXPECT_EQ(tree->GetCursorCache()->Rows().size(), 2u);
}

// Cancelling the progress of an import appends nothing and reports failure.
TEST_F(VariantTree, CancelledImportAppendsNothing) {
  ASSERT_GE(AddTree("A", 0b1110), 0);
  for (const Combi& c : {Combi{"A", "S", "R", "A"}, Combi{"A", "M", "R", "A"}}) ASSERT_GE(AddCombi(c), 0);
  auto tree = Tree("NEW");
  ChooseFirstTree();
  auto* cancel = new QTimer;
  cancel->setInterval(0);
  QObject::connect(cancel, &QTimer::timeout, [cancel] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* progress = dynamic_cast<CProgressPrintDlg*>(w); progress && progress->isVisible())
        if (auto* button = progress->findChild<QPushButton*>()) {
          button->click();
          cancel->stop();
          cancel->deleteLater();
        }
  });
  cancel->start();
  EXPECT_FALSE(tree->ImportCombinations());
  EXPECT_TRUE(tree->IsCacheEmpty());
  EXPECT_FALSE(tree->GetCursorCache()->IsDirty());
}

// New combinations under the selected node take its values above it; an
// axis missing from the map gives empty values; the owner's code is forced
// on each; saving writes them.
TEST_F(VariantTree, CreateCombinationsFromAMapOfValues) {
  ASSERT_GE(AddCombi({"T1", "S", "R", "A"}), 0);
  auto tree = Tree("T1");
  SelectPath(*tree, {0});  // S
  SValeursGammesMap values;
  values[2].axe = 2;
  values[2].valeurs.push_back(std::make_unique<EDataExplorerValue>("B", "Bleu"));
  values[2].valeurs.push_back(std::make_unique<EDataExplorerValue>("R", "Rouge"));
  values[3].axe = 3;  // an empty list: the number comes from the first non-empty one
  ASSERT_TRUE(tree->CreateCombinations(values));
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(tree->GetCursorCache()->Rows().size(), 3u);
  ASSERT_TRUE(tree->SaveChanges());
  EXPECT_EQ(Stored(), (std::set<Combi>{{"T1", "S", "R", "A"}, {"T1", "S", "B", ""}, {"T1", "S", "R", ""}}));
}

// The new combinations are saved in one transaction: when one cannot be
// written, none is, and they stay to be saved again.
TEST_F(VariantTree, AFailedSaveWritesNoCombination) {
  auto tree = Tree("T1");
  SValeursGammesMap values;
  for (const char* code : {"S", "M"}) values[1].valeurs.push_back(std::make_unique<EDataExplorerValue>(code, ""));
  ASSERT_TRUE(tree->CreateCombinations(values));
  ASSERT_GE(AddCombi({"T1", "M", "", ""}), 0);  // written meanwhile by another window
  EXPECT_FALSE(tree->SaveChanges());
  EXPECT_EQ(Stored(), (std::set<Combi>{{"T1", "M", "", ""}}));
  EXPECT_TRUE(tree->GetCursorCache()->IsDirty());
}

TEST_F(VariantTree, DeleteTheCombinationsUnderANode) {
  for (const Combi& c : {Combi{"T1", "S", "R", "A"}, Combi{"T1", "S", "B", "A"}, Combi{"T1", "M", "R", "A"}})
    ASSERT_GE(AddCombi(c), 0);
  auto tree = Tree("T1");
  SelectPath(*tree, {1});  // S
  QTest::keyClick(tree.get(), Qt::Key_Delete);
  EXPECT_EQ(Shape(tree->GetModel()), (std::vector<std::string>{"Tous", " M", "  R", "   A"}));
  EXPECT_EQ(Stored().size(), 3u) << "nothing is written before SaveChanges";
  ASSERT_TRUE(tree->SaveChanges());
  EXPECT_EQ(Stored(), (std::set<Combi>{{"T1", "M", "R", "A"}}));
}

// The import copies the combinations of the chosen distribution tree only
// (not those of the trees whose codes follow it), takes its mask, and a
// code missing from its axis gives an empty value in its own combination.
TEST_F(VariantTree, ImportTouchesOnlyTheChosenTreesPrefix) {
  ASSERT_GE(AddTree("A", 0b0110), 0);
  ASSERT_GE(AddTree("AB", 0b1110), 0);
  for (const Combi& c : {Combi{"A", "S", "R", ""}, Combi{"A", "M", "X", ""}, Combi{"A", "S", "B", ""},
                         Combi{"AB", "M", "B", "A"}, Combi{"B", "S", "R", "A"}})
    ASSERT_GE(AddCombi(c), 0);
  auto tree = Tree("NEW");
  tree->SetImportAllowed(true);
  ChooseFirstTree();
  EXPECT_TRUE(tree->OnCommand(GGammeDataTreeCtrl::ID_IMPORT));
  EXPECT_EQ(tree->GetAxisMask(), 0b0110u);
  ASSERT_TRUE(tree->SaveChanges());
  const std::set<Combi> stored = Stored();
  std::set<Combi> imported;
  for (const Combi& c : stored)
    if (c[0] == "NEW") imported.insert(c);
  EXPECT_EQ(imported, (std::set<Combi>{{"NEW", "S", "R", ""}, {"NEW", "M", "", ""}, {"NEW", "S", "B", ""}}));
  EXPECT_EQ(stored.size(), 8u);
}

TEST_F(VariantTree, ImportOfATreeWithoutCombinations) {
  ASSERT_GE(AddTree("E", 0b1110), 0);
  auto tree = Tree("NEW");
  ChooseFirstTree();
  EXPECT_TRUE(tree->ImportCombinations());
  EXPECT_TRUE(tree->IsCacheEmpty());
  EXPECT_FALSE(tree->GetCursorCache()->IsDirty());
  // Not on a tree that already holds combinations.
  ASSERT_GE(AddCombi({"T1", "S", "R", "A"}), 0);
  EXPECT_FALSE(Tree("T1")->ImportCombinations());
}

// The register's tree: the levels follow the mask and the order, the walk
// descends through single children, the path names the values chosen.
TEST_F(VariantTree, RegisterTreeLevelsAndPath) {
  for (const Combi& c : {Combi{"T1", "S", "R", "A"}, Combi{"T1", "S", "B", "A"}, Combi{"T1", "M", "R", "A"}})
    ASSERT_GE(AddCombi(c), 0);
  const auto headers = [](const GammeDataTree& tree) {
    std::vector<Chaine> list;
    for (int i = 0; i < tree.GetLevels().GetCount(); ++i) list.push_back(tree.GetLevels().Get(i).header);
    return list;
  };
  const Chaine h1 = CGamme1::GetLibelleGamme(1), h2 = CGamme1::GetLibelleGamme(2), h3 = CGamme1::GetLibelleGamme(3);
  GDataTable combis(static_cast<int>(dict::CombiGammes::kTableId));
  {
    GammeDataTree tree;
    tree.FillTree(&combis, 0b1010, "", "Pull");
    EXPECT_EQ(headers(tree), (std::vector<Chaine>{h1, h3}));
  }
  GammeDataTree tree;
  EXPECT_EQ(tree.FillTree(&combis, 0xFFFFFFFF, "2", "Pull"), 0);
  EXPECT_EQ(headers(tree), (std::vector<Chaine>{h2, h1, h3}));
  EXPECT_TRUE(tree.GetPathText().IsEmpty());
  EXPECT_EQ(tree.DescendToChoice(tree.GetTree()->GetRoot()), 2);  // Bleu, Rouge
  EXPECT_EQ(tree.GetNextLevelHeader(), h2);
  EXPECT_EQ(tree.DescendToChoice(tree.GetCurrentNode()->GetChild(0)), 1);  // Bleu: Small, Bonnet A
  EXPECT_EQ(tree.GetPathText(), Chaine("Pull \\ Bleu \\ Small \\ Bonnet A"));
  EXPECT_TRUE(tree.GetNextLevelHeader().IsEmpty());
}

// The combinations of a tree, in its order, as the codes of its levels
// joined by "-".
std::vector<std::string> Rows(const GGammeDataTreeCtrl& tree) {
  std::vector<std::string> rows;
  for (const auto& row : tree.GetCursorCache()->Rows()) {
    std::string text;
    for (size_t i = 0; i < row.values.size(); ++i) text += std::string(i ? "-" : "") + row.values[i].GetCode().GetString();
    rows.push_back(text);
  }
  return rows;
}
std::vector<std::string> Codes(const EDataListCtrl& list) {
  std::vector<std::string> codes;
  for (int row = 0; row < list.topLevelItemCount(); ++row) codes.push_back(list.GetCellText(row, 0).GetString());
  return codes;
}
void Tick(EDataListCtrl& list, const std::vector<std::string>& codes) {
  for (int row = 0; row < list.topLevelItemCount(); ++row)
    if (std::find(codes.begin(), codes.end(), list.GetCellText(row, 0).GetString()) != codes.end())
      list.topLevelItem(row)->setCheckState(0, Qt::Checked);
}
std::vector<std::string> Ticked(const EDataListCtrl& list) {
  std::vector<std::string> codes;
  for (int row = 0; row < list.topLevelItemCount(); ++row)
    if (list.topLevelItem(row)->checkState(0) == Qt::Checked) codes.push_back(list.GetCellText(row, 0).GetString());
  return codes;
}
using W = CWizPropertySheet;

// The wizard over an empty tree: the axes chosen, the values of each in
// the order of its list (by code, or by label as the tree sorts), the
// count, then every combination, the first axis varying slowest.
TEST_F(VariantTree, CombinationWizardAddsEveryCombinationOfTheChosenValuesFirstAxisSlowest) {
  ASSERT_GE(AddValue(static_cast<int>(dict::Gamme2::kTableId), "V", "Argent"), 0);
  const struct {
    int sort;
    std::vector<std::string> colours, rows;
  } cases[] = {
      {GGammeDataTreeCtrl::ID_SORT_CODE, {"B", "R", "V"}, {"M-B-", "M-R-", "M-V-", "S-B-", "S-R-", "S-V-"}},
      {GGammeDataTreeCtrl::ID_SORT_LABEL, {"V", "B", "R"}, {"M-V-", "M-B-", "M-R-", "S-V-", "S-B-", "S-R-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sort);
    auto tree = Tree(c.sort == GGammeDataTreeCtrl::ID_SORT_CODE ? "T1" : "T2");
    tree->OnCommand(c.sort);
    OnNextModal([&](QWidget* modal) {
      auto* wizard = dynamic_cast<CWizCombinaisons*>(modal);
      ASSERT_NE(wizard, nullptr);
      EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Ajout de combinaisons"));
      QListWidget* axes = wizard->GetPageChoix()->GetListe();
      ASSERT_EQ(axes->count(), 3);
      axes->item(2)->setCheckState(Qt::Unchecked);
      ASSERT_TRUE(wizard->PressNext());
      CWizCombinaisonsGamme* page = wizard->GetPageGamme();
      ASSERT_EQ(wizard->GetActivePage(), page);
      EXPECT_EQ(page->GetGamme(), 1);
      EXPECT_EQ(Codes(*page->GetListe()), (std::vector<std::string>{"M", "S"}));
      // Nothing ticked yet: Next waits.
      EXPECT_TRUE(Ticked(*page->GetListe()).empty());
      EXPECT_EQ(wizard->GetWizardButtons(), W::kBack);
      EXPECT_FALSE(wizard->PressNext());
      page->ToutCocher(true);
      // To the choice of axes and back: the values stay ticked.
      ASSERT_TRUE(wizard->PressBack());
      ASSERT_TRUE(wizard->PressNext());
      EXPECT_EQ(Ticked(*page->GetListe()), (std::vector<std::string>{"M", "S"}));
      EXPECT_FALSE(wizard->PressNext());  // the next axis, on the same page
      EXPECT_EQ(page->GetGamme(), 2);
      EXPECT_EQ(Codes(*page->GetListe()), c.colours);
      page->ToutCocher(true);
      wizard->PressNext();
      ASSERT_EQ(wizard->GetActivePage(), wizard->GetPageResume());
      EXPECT_EQ(wizard->GetPageResume()->GetNombre()->text(),
                QStringLiteral("Vous avez demandé à ajouter 6 combinaisons."));
      EXPECT_EQ(wizard->GetWizardButtons(), W::kBack | W::kFinish);
      EXPECT_TRUE(wizard->PressFinish());
    });
    EXPECT_TRUE(tree->AddCombinations());
    EXPECT_EQ(Rows(*tree), c.rows);
    EXPECT_EQ(tree->GetAxisMask(), 0b0110u);
  }
}

// A tree that holds combinations already: the wizard opens on the values
// of its first axis without going back to a choice of axes, keeps the
// values chosen while the user goes back and forth, and leaves an existing
// combination alone. When another window wrote one of the new ones
// meanwhile, the save writes none of them and leaves no transaction open.
TEST_F(VariantTree, CombinationWizardOnATreeWithCombinationsKeepsItsAxesAndLeavesExistingOnesAlone) {
  ASSERT_GE(AddCombi({"T1", "S", "R", "A"}), 0);
  auto tree = Tree("T1");
  tree->OnCommand(GGammeDataTreeCtrl::ID_SORT_CODE);
  OnNextModal([&](QWidget* modal) {
    auto* wizard = dynamic_cast<CWizCombinaisons*>(modal);
    ASSERT_NE(wizard, nullptr);
    EXPECT_FALSE(wizard->HasChoixGammes());
    CWizCombinaisonsGamme* page = wizard->GetPageGamme();
    ASSERT_EQ(wizard->GetActivePage(), page);
    EXPECT_EQ(page->GetGamme(), 1);
    Tick(*page->GetListe(), {"S", "M"});
    EXPECT_EQ(wizard->GetWizardButtons(), W::kNext);  // no Back on the first axis
    wizard->PressNext();
    Tick(*page->GetListe(), {"R", "B"});
    wizard->PressBack();
    EXPECT_EQ(page->GetGamme(), 1);
    EXPECT_EQ(Ticked(*page->GetListe()), (std::vector<std::string>{"M", "S"}));
    wizard->PressNext();
    EXPECT_EQ(Ticked(*page->GetListe()), (std::vector<std::string>{"B", "R"}));
    wizard->PressNext();
    EXPECT_EQ(page->GetGamme(), 3);
    Tick(*page->GetListe(), {"A"});
    wizard->PressNext();
    ASSERT_EQ(wizard->GetActivePage(), wizard->GetPageResume());
    EXPECT_EQ(wizard->GetPageResume()->GetNombre()->text(),
              QStringLiteral("Vous avez demandé à ajouter 4 combinaisons."));
    wizard->PressFinish();
  });
  EXPECT_TRUE(tree->AddCombinations());
  EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"S-R-A", "M-B-A", "M-R-A", "S-B-A"}));

  ASSERT_GE(AddCombi({"T1", "M", "B", "A"}), 0);  // written meanwhile by another window
  EXPECT_FALSE(tree->SaveChanges());
  EXPECT_FALSE(m_table->IsInTransaction());
  EXPECT_EQ(Stored(), (std::set<Combi>{{"T1", "S", "R", "A"}, {"T1", "M", "B", "A"}}));
}

// Cancel while the rows are appended stops after the current one; the
// wizard ends once the appending stopped, keeping what was appended.
TEST_F(VariantTree, CombinationWizardCancelDuringTheRunKeepsTheRowsAppended) {
  auto tree = Tree("T1");
  OnNextModal([](QWidget* modal) {
    auto* wizard = dynamic_cast<CWizCombinaisons*>(modal);
    ASSERT_NE(wizard, nullptr);
    wizard->PressNext();
    for (int axis = 1; axis <= 3; ++axis) {
      wizard->GetPageGamme()->ToutCocher(true);
      wizard->PressNext();
    }
    ASSERT_EQ(wizard->GetActivePage(), wizard->GetPageResume());
    // The request comes while the first row is appended.
    QTimer::singleShot(0, wizard, [wizard] {
      QTimer::singleShot(0, wizard, [wizard] {
        EXPECT_TRUE(wizard->GetPageResume()->IsRunning());
        wizard->reject();
        EXPECT_TRUE(wizard->isVisible()) << "the run ends first";
      });
    });
    EXPECT_TRUE(wizard->PressFinish());
  });
  EXPECT_TRUE(tree->AddCombinations());
  EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"M-B-A"}));
}

// Cancel on the wizard writes nothing and adds no row.
TEST_F(VariantTree, CombinationWizardCancelledAddsNothing) {
  auto tree = Tree("T1");
  OnNextModal([](QWidget* modal) {
    auto* wizard = dynamic_cast<CWizCombinaisons*>(modal);
    ASSERT_NE(wizard, nullptr);
    wizard->PressNext();
    wizard->GetPageGamme()->ToutCocher(true);
    wizard->reject();
  });
  EXPECT_FALSE(tree->AddCombinations());
  EXPECT_TRUE(tree->IsCacheEmpty());
  EXPECT_FALSE(tree->GetCursorCache()->IsDirty());
}

// A filter hides values of the list: those ticked stay chosen until the
// page keeps its ticks from a list that does not show them. The filter
// manager opens only for a user with its right.
TEST_F(VariantTree, CombinationWizardFilterHidesValuesThatStayChosenUntilTheTicksAreKeptAgain) {
  ASSERT_GE(AddValue(static_cast<int>(dict::Gamme1::kTableId), "L", "Large"), 0);
  EFilters filters;
  CFilterTableStorage storage(&filters);
  int32_t sansM = 0;
  ASSERT_TRUE(storage.SaveFilter("Gamme1", "Sans M", "21372<>M", sansM));
  auto tree = Tree("T1");
  tree->OnCommand(GGammeDataTreeCtrl::ID_SORT_CODE);
  OnNextModal([&](QWidget* modal) {
    auto* wizard = dynamic_cast<CWizCombinaisons*>(modal);
    ASSERT_NE(wizard, nullptr);
    QListWidget* axes = wizard->GetPageChoix()->GetListe();
    axes->item(1)->setCheckState(Qt::Unchecked);
    axes->item(2)->setCheckState(Qt::Unchecked);
    wizard->PressNext();
    CWizCombinaisonsGamme* page = wizard->GetPageGamme();
    QComboBox* combo = page->GetFiltres();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Aucun"));
    EXPECT_EQ(combo->itemData(1).toInt(), sansM);
    page->ToutCocher(true);
    page->ChoisirFiltre(1);
    EXPECT_EQ(Codes(*page->GetListe()), (std::vector<std::string>{"L", "S"}));
    EXPECT_EQ(wizard->Valeurs(1).size(), 3u) << "M hidden, still chosen";
    EXPECT_EQ(Ticked(*page->GetListe()), (std::vector<std::string>{"L", "S"}));

    // Without the right the manager does not open; with it, it does.
    EWistral::SetCurrentUser("VENDEUR", {}, false);
    page->GererFiltres();
    EWistral::SetCurrentUser("GERANT", {CWizCombinaisonsGamme::kDroitFiltres}, false);
    bool ouvert = false;
    OnNextModal([&ouvert](QWidget* manager) {
      ouvert = dynamic_cast<CFilterListDlg*>(manager) != nullptr;
      static_cast<QDialog*>(manager)->reject();
    });
    page->ChoisirFiltre(1);
    page->GererFiltres();
    EXPECT_TRUE(ouvert);
    EWistral::ResetCurrentUser();
    // The manager's end shows every value again, from ticks kept from the
    // filtered list.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(Ticked(*page->GetListe()), (std::vector<std::string>{"L", "S"}));
    wizard->PressNext();
    EXPECT_EQ(wizard->GetPageResume()->GetNombre()->text(),
              QStringLiteral("Vous avez demandé à ajouter 2 combinaisons."));
    wizard->PressFinish();
  });
  EXPECT_TRUE(tree->AddCombinations());
  EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"L--", "S--"}));
}

}  // namespace

}  // namespace variant_tree_test
