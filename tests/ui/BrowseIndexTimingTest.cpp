// A list whose sort index is built in the background, whatever the moment
// the build ends: before the list is active again, while it is, after the
// user chose another order, or for a second list on the same index. The
// builder's results are held back until the test hands them over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "dict/Depot.h"
#include "framework/wistral/EWistral.h"
#include "framework/yelbrin/EIxIndexer.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridLayout.h"
#include "ui/layout/CListeIni.h"

namespace browse_index_timing_test {

enum : uint32_t { kCode = 1367, kCP = 1000482, kVille = 1000483 };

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

// The builders' results wait until Deliver; Posted tells one is waiting.
class HeldResults {
 public:
  HeldResults() {
    CSortIndexBuild::DeliverResultsOnWindowThread();
    EIxManager::Default().SetWakeUp([this] { m_posted.fetch_add(1); });
  }
  ~HeldResults() {
    EIxManager::Default().SetWakeUp([] {
      if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { EIxManager::Default().Notify(); }, Qt::QueuedConnection);
    });
    EIxManager::Default().Notify();
  }
  // Waits for `count` results in all since the start.
  bool Posted(int count, int tries = 1000) {
    for (int i = 0; i < tries && m_posted.load() < count; ++i) QThread::msleep(2);
    return m_posted.load() >= count;
  }
  static void Deliver() { EIxManager::Default().Notify(); }

 private:
  std::atomic<int> m_posted{0};
};

class BrowseIndexTiming : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    CListeIni::SetFolder(m_root.c_str());
    EWistral::SetCurrentUser("ADMIN", {248}, true);
    // Towns and post codes in orders of their own, none with an index.
    const struct {
      const char *code, *town, *cp;
    } depots[] = {{"D1", "NANTES", "10000"}, {"D2", "ANGERS", "30000"}, {"D3", "DOUAI", "20000"}};
    for (const auto& d : depots) {
      const long at = m_dossier.AddDepot(d.code, d.code);
      ASSERT_GE(at, 0);
      CDepot table;
      ASSERT_EQ(table.RePos(at, true), at);
      auto* record = static_cast<char*>(table.GetBuffer());
      std::strcpy(record + dict::Depot::Ville.offset, d.town);
      std::strcpy(record + dict::Depot::CP.offset, d.cp);
      ASSERT_GE(table.Update(), 0);
    }
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    CListeIni::SetFolder(Chaine());
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }

  std::unique_ptr<CBrowseGridMethod> Method(ListHost& host, EDataTable& table) {
    auto method = std::make_unique<CBrowseGridMethod>(&host);
    method->SetTable(&table);
    method->SetControls(host.sort, host.search, host.filter, nullptr, host.message);
    method->Init(&host, &host.layout, host.grid, nullptr, Chaine("Test index"));
    return method;
  }
  static void Choose(ListHost& host, uint32_t field) {
    for (int i = 0; i < host.sort->count(); ++i)
      if (host.sort->GetIndex(i)->Count() && host.sort->GetIndex(i)->GetField(0) == field) {
        host.sort->setCurrentIndex(i);
        return;
      }
    ADD_FAILURE() << "no order on " << field;
  }
  // The value of `field` (offset, size) for each row shown, in the grid's order.
  static std::vector<std::string> Shown(ListHost& host, const DFieldLayout& field) {
    std::vector<std::string> values;
    CDepot reader;
    for (long position : host.grid->GetDataSource()->GetRowPositions()) {
      if (position < 0 || reader.RePos(position, true) != position) continue;
      const char* at = static_cast<const char*>(reader.GetBuffer()) + field.offset;
      values.emplace_back(at, strnlen(at, static_cast<size_t>(field.width)));
    }
    return values;
  }
  static bool InOrder(const std::vector<std::string>& values, size_t count) {
    return values.size() == count && std::is_sorted(values.begin(), values.end());
  }
  long Count() { return CDepot().GetNbTotalDatas(false); }
  static bool Waiting(ListHost& host) { return !host.message->isHidden() && host.grid->isHidden(); }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  std::string m_root = "/tmp/browse-index-timing-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
};

// The list waits behind its message while the index is built, then shows
// the rows in the new order: whether the result comes while the list is
// active, while it is not (re-activated after, by Activate or by a caller
// that reads the rows itself), or only once the list was active again; a
// host that requeries meanwhile (a chooser on its combo's text, a filter
// chosen) gets no row in the former order.
enum When { active, inactiveThenActivate, inactiveThenReadByCaller, afterReactivation, requeriedMeanwhile };
using BuildEnds = BrowseIndexTiming;
TEST_P(BuildEnds, TheRowsComeInTheNewOrderWheneverTheBuildEnds) {
  const When when = static_cast<When>(GetParam());
  {
    HeldResults held;
    ListHost host;
    CDepot table;
    auto method = Method(host, table);
    method->Activate(true);
    const size_t all = static_cast<size_t>(Count());
    ASSERT_EQ(Shown(host, dict::Depot::Ville).size(), all);
    Choose(host, kVille);
    method->OnChangeSearch(false);
    if (when == requeriedMeanwhile) {
      method->SetSearchKeyRange();
      method->Requery(true);
    }
    EXPECT_TRUE(Waiting(host)) << "the message while the index is built";
    EXPECT_TRUE(Shown(host, dict::Depot::Ville).empty()) << "no row in another order meanwhile";
    ASSERT_TRUE(held.Posted(1));
    const bool leftInactive = when == inactiveThenActivate || when == inactiveThenReadByCaller || when == afterReactivation;
    if (leftInactive) method->Activate(false);
    if (when != afterReactivation) HeldResults::Deliver();
    if (when == inactiveThenActivate || when == afterReactivation) method->Activate(true);
    if (when == inactiveThenReadByCaller) {
      method->ActivateBeforeRead();
      host.grid->GetDataSource()->Refresh(-1, true);
    }
    if (when == afterReactivation) HeldResults::Deliver();
    EXPECT_FALSE(Waiting(host));
    EXPECT_TRUE(InOrder(Shown(host, dict::Depot::Ville), all));
    EXPECT_FALSE(method->GetIndexBuilder()->IsBuilding());
  }
}

// Another order chosen while the index is built: the rows follow the order
// chosen last, whichever build ends first; an order the file has shows its
// rows at once and a late result does not take them back; the order asked
// again while it is built is built once; a text to stand on given after the
// first result waits for the order's own.
enum Then { fileOrder, otherBuilt, backAgain };
using SortChanged = BrowseIndexTiming;
TEST_P(SortChanged, TheOrderChosenLastWinsOverAnEarlierBuild) {
  const Then then = static_cast<Then>(GetParam());
  {
    HeldResults held;
    ListHost host;
    CDepot table;
    auto method = Method(host, table);
    method->Activate(true);
    const size_t all = static_cast<size_t>(Count());
    Choose(host, kVille);
    method->OnChangeSearch(false);
    ASSERT_TRUE(Waiting(host));
    int results = 1;
    if (then == fileOrder) {
      Choose(host, kCode);
      EXPECT_FALSE(Waiting(host));
      EXPECT_TRUE(InOrder(Shown(host, dict::Depot::Code), all));
    } else {
      Choose(host, kCP);
      method->OnChangeSearch(false);
      EXPECT_TRUE(Waiting(host));
      ++results;
      if (then == backAgain) {
        Choose(host, kVille);
        method->OnChangeSearch(false);
      }
    }
    ASSERT_TRUE(held.Posted(1));
    HeldResults::Deliver();
    if (then == otherBuilt) method->PositionOnText(QStringLiteral("20000"));
    ASSERT_TRUE(held.Posted(results));
    HeldResults::Deliver();
    QApplication::processEvents();
    HeldResults::Deliver();
    EXPECT_FALSE(Waiting(host));
    if (then == otherBuilt) {
      const int row = host.grid->currentIndex().row();
      const std::vector<std::string> codes = Shown(host, dict::Depot::CP);
      ASSERT_GE(row, 0);
      ASSERT_LT(static_cast<size_t>(row), codes.size());
      EXPECT_EQ(codes[static_cast<size_t>(row)], "20000") << "the list stands on the text";
    }
    const DFieldLayout& order =
        then == fileOrder ? dict::Depot::Code : then == otherBuilt ? dict::Depot::CP : dict::Depot::Ville;
    EXPECT_TRUE(InOrder(Shown(host, order), all));
    EXPECT_FALSE(method->GetIndexBuilder()->IsBuilding());
  }
}

// Two lists on the same order, the second filled before the first had the
// index built: it asks while the build runs, after it ended, or after its
// own build of another order made it read the file's indexes again.
enum Second { askedDuring, askedAfter, afterItsOwnBuild };
using SecondList = BrowseIndexTiming;
TEST_P(SecondList, ASecondListUsesTheIndexTheFirstHadBuilt) {
  const Second when = static_cast<Second>(GetParam());
  HeldResults held;
  ListHost host1, host2;
  CDepot table1, table2;
  auto first = Method(host1, table1);
  auto second = Method(host2, table2);
  first->Activate(true);
  second->Activate(true);
  const size_t all = static_cast<size_t>(Count());
  Choose(host1, kVille);
  first->OnChangeSearch(false);
  int results = 1;
  if (when == askedDuring) {
    Choose(host2, kVille);
    second->OnChangeSearch(false);
    ++results;
  }
  ASSERT_TRUE(held.Posted(results));
  HeldResults::Deliver();
  if (when == afterItsOwnBuild) {
    Choose(host2, kCP);
    second->OnChangeSearch(false);
    ASSERT_TRUE(held.Posted(++results));
    HeldResults::Deliver();
    ASSERT_TRUE(InOrder(Shown(host2, dict::Depot::CP), all));
  }
  if (when != askedDuring) {
    Choose(host2, kVille);
    second->OnChangeSearch(false);
    if (second->GetIndexBuilder()->IsBuilding()) {
      ASSERT_TRUE(held.Posted(++results));
      HeldResults::Deliver();
    }
  }
  for (ListHost* host : {&host1, &host2}) {
    EXPECT_FALSE(Waiting(*host)) << (host == &host1 ? "first" : "second");
    EXPECT_TRUE(InOrder(Shown(*host, dict::Depot::Ville), all)) << (host == &host1 ? "first" : "second");
  }
  EXPECT_FALSE(second->GetIndexBuilder()->IsBuilding());
}

INSTANTIATE_TEST_SUITE_P(BrowseIndexTiming, BuildEnds,
                         ::testing::Values(active, inactiveThenActivate, inactiveThenReadByCaller, afterReactivation,
                                           requeriedMeanwhile));
INSTANTIATE_TEST_SUITE_P(BrowseIndexTiming, SortChanged, ::testing::Values(fileOrder, otherBuilt, backAgain));
INSTANTIATE_TEST_SUITE_P(BrowseIndexTiming, SecondList, ::testing::Values(askedDuring, askedAfter, afterItsOwnBuild));

}  // namespace browse_index_timing_test
