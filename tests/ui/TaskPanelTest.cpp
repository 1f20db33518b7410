// The task panel of the main window: icons of its commands, groups
// collapsed at the first start, state saved and restored, hidden command.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <stdlib.h>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/GTaskPanelManager.h"

namespace {

class TaskPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    m_panel = std::make_unique<QToolBox>();
    // Groups: {20000}, {2308, 15563}, {2306}, {2307, 20264}.
    for (std::vector<int> group : {std::vector<int>{20000}, {2308, 15563}, {2306}, {2307, 20264}}) {
      auto* page = new QWidget;
      auto* layout = new QVBoxLayout(page);
      for (int id : group) {
        auto* action = new QAction(QString::number(id), page);
        action->setData(id);
        auto* button = new QToolButton(page);
        button->setDefaultAction(action);
        layout->addWidget(button);
      }
      m_panel->addItem(page, QString::number(group.front()));
    }
  }
  void TearDown() override {
    m_panel.reset();
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  QToolButton* Button(int id) {
    for (QToolButton* b : m_panel->findChildren<QToolButton*>())
      if (b->defaultAction()->data().toInt() == id) return b;
    return nullptr;
  }
  std::string m_root = "/tmp/taskpanel-test-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<QToolBox> m_panel;
};

TEST_F(TaskPanel, LaterIconEntriesWin) {
  GTaskPanelManager manager(m_panel.get());
  std::vector<int> resources;
  manager.resourceIcon = [&](int id) {
    resources.push_back(id);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
  };
  manager.InitCommands();
  using E = GTaskPanelManager::IconEntry;
  EXPECT_EQ(*manager.GetIconEntry(20264), (E{false, 20291}));
  EXPECT_EQ(*manager.GetIconEntry(20263), (E{true, 6989}));
  // 20264 shows 20291's icon, which is resource 4882; 58118 → 58117 → 4777;
  // 20187 aliases itself: its own icon.
  EXPECT_EQ(manager.ResolveIcon(20264), (E{true, 4882}));
  EXPECT_EQ(manager.ResolveIcon(58118), (E{true, 4777}));
  EXPECT_EQ(manager.ResolveIcon(20189), (E{false, 20187}));
  EXPECT_EQ(manager.ResolveIcon(20000), (E{false, 20000}));
  EXPECT_FALSE(Button(20264)->defaultAction()->icon().isNull());
  EXPECT_EQ(std::count(resources.begin(), resources.end(), 4882), 1);
}

TEST_F(TaskPanel, FirstStartCollapsesThreeGroupsThenTheSavedStateDecides) {
  m_panel->setCurrentIndex(1);
  {
    GTaskPanelManager manager(m_panel.get());
    manager.InitCommands();
    EXPECT_TRUE(manager.IsGroupExpanded(0));
    for (int page : {1, 2, 3}) EXPECT_FALSE(manager.IsGroupExpanded(page)) << page;
    EXPECT_EQ(m_panel->currentIndex(), 0);
    // Without online publication its command is hidden.
    EXPECT_TRUE(manager.IsCmdHidden(15563));
    EXPECT_TRUE(Button(15563)->isHidden());
    manager.ExpandGroupByCmd(2306, true);
    EXPECT_FALSE(manager.ExpandGroupByCmd(424242, true));
    m_panel->setCurrentIndex(2);
    manager.SaveState();
  }
  GTaskPanelManager next(m_panel.get());
  next.onlinePublishingActive = [] { return true; };
  Button(15563)->show();
  ASSERT_TRUE(next.LoadState());
  next.InitCommands();
  EXPECT_TRUE(next.IsGroupExpanded(2));
  EXPECT_FALSE(next.IsGroupExpanded(1));
  EXPECT_EQ(m_panel->currentIndex(), 2);
  EXPECT_FALSE(next.IsCmdHidden(15563));
  EXPECT_FALSE(Button(15563)->isHidden());
}

}  // namespace
