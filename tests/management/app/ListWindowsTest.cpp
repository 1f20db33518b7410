// The list windows of the tables, driven through the real main window on
// the demonstration dossier: every entry of the "Listes" menu (and of the
// task panel) opens the list of its table, once; in the customer list the
// user searches, sorts, creates a record in its record window, copies it
// under a new code and deletes it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest/QTest>
#include <memory>
#include <set>

#include "business/parties/CClient.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "tests/management/app/AppFolders.h"
#include "ui/browse/CBrowseGridMethodTralon.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/browse/CSaisirCodeDlg.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersView.h"

namespace {

class ListWindows : public AppFolders {
 protected:
  std::unique_ptr<CTralonApp> Start() {
    auto app = std::make_unique<CTralonApp>();
    EXPECT_TRUE(app->InitInstance());
    return app;
  }
  static CBrowseViewTralon* ActiveList(CMainFrame& frame) {
    QMdiSubWindow* window = frame.GetMdiArea()->activeSubWindow();
    return window ? dynamic_cast<CBrowseViewTralon*>(window->widget()) : nullptr;
  }
  static std::vector<long> Rows(CBrowseViewTralon* list) {
    std::vector<long> rows;
    for (long position : list->GetGrid()->GetDataSource()->GetRowPositions())
      if (position >= 0) rows.push_back(position);
    return rows;
  }
  static Chaine Code(long position) {
    CClient clients;
    if (clients.RePos(position, true) != position) return Chaine();
    return Chaine(static_cast<const char*>(clients.GetBuffer()) + CClient::kCode);
  }
  EMessageRecorder m_messages;
};

}  // namespace

TEST_F(ListWindows, EveryListOpensFromTheMenusAndTheCustomerListWorks) {
  auto app = Start();
  ASSERT_TRUE(app->IsDossierOpen());
  CMainFrame& frame = *app->GetMainFrame();
  frame.OnUpdateCommands();
  QMenu* lists = frame.menuBar()->findChild<QMenu*>(QStringLiteral("menu61222"));
  ASSERT_TRUE(lists);
  int opened = 0;
  std::set<QString> titles;
  for (QAction* action : lists->actions()) {
    if (action->isSeparator()) continue;
    const int id = action->data().toInt();
    // The lists of the variant axes the dossier does not use, and of their
    // distribution trees, stay hidden.
    if (((id >= 20410 && id <= 20412) || id == 20421) && !action->isVisible()) continue;
    ASSERT_TRUE(action->isEnabled()) << id;
    ASSERT_TRUE(frame.FindCommand(id, true) && frame.FindCommand(id, true)->isEnabled()) << id;
    action->trigger();
    QApplication::processEvents();
    CBrowseViewTralon* list = ActiveList(frame);
    ASSERT_TRUE(list) << id;
    EXPECT_NE(list->GetTableId(), 0u) << id;
    // Titled by its table, whatever row it stands on; no two lists alike, so
    // that a combo asking for a table's list finds that one.
    const QString title = list->parentWidget()->windowTitle();
    EXPECT_FALSE(title.isEmpty()) << id;
    EXPECT_FALSE(title.startsWith(QStringLiteral("<"))) << id << " " << title.toStdString();
    EXPECT_TRUE(titles.insert(title).second) << id << " " << title.toStdString();
    ++opened;
    // Asked again, the same window comes to the front.
    const int windows = static_cast<int>(frame.GetMdiArea()->subWindowList().size());
    action->trigger();
    EXPECT_EQ(static_cast<int>(frame.GetMdiArea()->subWindowList().size()), windows) << id;
    EXPECT_EQ(ActiveList(frame), list) << id;
  }
  EXPECT_GE(opened, 40);

  // The customers.
  frame.FindCommand(5579)->trigger();
  QApplication::processEvents();
  CBrowseViewTralon* customers = ActiveList(frame);
  ASSERT_TRUE(customers);
  ASSERT_EQ(customers->GetTableId(), CClient::kTableId);
  const size_t all = Rows(customers).size();
  ASSERT_GT(all, 0u);

  // New: a record window with the table's fields; the user types and saves.
  const int windows = static_cast<int>(frame.GetMdiArea()->subWindowList().size());
  ASSERT_TRUE(customers->IsCommandEnabled(5582));
  customers->OnGridCommand(5582);
  QApplication::processEvents();
  ASSERT_EQ(static_cast<int>(frame.GetMdiArea()->subWindowList().size()), windows + 1);
  // The customers have a record window of their own: its code is control 26711.
  auto* form = dynamic_cast<CFichiersView*>(frame.GetMdiArea()->subWindowList().back()->widget());
  ASSERT_TRUE(form);
  auto* code = form->findChild<QLineEdit*>(QStringLiteral("ctl26711"));
  ASSERT_TRUE(code);
  code->setFocus();
  QTest::keyClicks(code, QStringLiteral("ZZTEST"));
  ASSERT_TRUE(form->Save());
  CClient clients;
  const long created = clients.GetEqual(0, "ZZTEST", 6);
  ASSERT_GE(created, 0);
  form->CloseFrame();
  QApplication::processEvents();

  // Typed search: only the codes that begin with the text.
  auto* search = customers->findChild<EEditVariable*>();
  ASSERT_TRUE(search);
  search->SetValue(QStringLiteral("ZZT"));
  customers->GetMethod()->OnChangeSearch(false);
  ASSERT_EQ(Rows(customers), std::vector<long>{created});

  // Another sort: the list is read again in that order, the search emptied.
  auto* sort = customers->GetMethod()->GetSortCombo();
  ASSERT_TRUE(sort);
  ASSERT_GT(sort->count(), 1);
  search->SetValue(QString());
  sort->setCurrentIndex(sort->currentIndex() == 0 ? 1 : 0);
  QApplication::processEvents();
  customers->GetMethod()->OnChangeSearch(false);
  for (int i = 0; i < 200 && Rows(customers).size() < all + 1; ++i) {
    QApplication::processEvents();
    QTest::qWait(5);
  }
  EXPECT_EQ(Rows(customers).size(), all + 1);

  // Copy under a new code: the list sorts on the code and shows the copy.
  CBrowseViewTralon::SetCodeDialogRunner([](CSaisirCodeDlg& dialog) {
    dialog.show();
    QTest::keyClicks(dialog.GetCodeEdit(), "ZZCOPY");
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    return dialog.result();
  });
  const int row = customers->GetGrid()->GetDataSource()->FindRow(created, true, false);
  ASSERT_GE(row, 0);
  customers->GetGrid()->GoToRow(row);
  customers->OnGridCommand(6171);
  QApplication::processEvents();
  const long copy = clients.GetEqual(0, "ZZCOPY", 6);
  ASSERT_GE(copy, 0);
  EXPECT_EQ(customers->GetMethod()->GetSortFieldId(), 1196u);
  for (QMdiSubWindow* window : frame.GetMdiArea()->subWindowList())
    if (auto* record = dynamic_cast<CFichiersView*>(window->widget()); record && !record->IsListView())
      record->CloseFrame();
  QApplication::processEvents();

  // Delete the copy, confirmed.
  ASSERT_EQ(Rows(customers), std::vector<long>{copy});
  customers->GetGrid()->GoToRow(0);
  m_messages.QueueAnswer(EAppServices::kTaskButtonYes);
  customers->OnGridCommand(5580);
  QApplication::processEvents();
  EXPECT_LT(clients.GetEqual(0, "ZZCOPY", 6), 0);
  EXPECT_GE(clients.GetEqual(0, "ZZTEST", 6), 0);

  // "Listes des contacts": the application opens the contacts' list once
  // the list's command is over.
  search->SetValue(QString());
  customers->GetMethod()->OnChangeSearch(false);
  for (int i = 0; i < 200 && Rows(customers).empty(); ++i) QTest::qWait(5);
  ASSERT_FALSE(Rows(customers).empty());
  customers->GetGrid()->GoToRow(0);
  ASSERT_TRUE(customers->IsCommandEnabled(20190));
  customers->OnGridCommand(20190);
  EXPECT_EQ(ActiveList(frame), customers);
  QApplication::processEvents();
  CBrowseViewTralon* contacts = ActiveList(frame);
  ASSERT_TRUE(contacts);
  EXPECT_EQ(contacts->GetTableId(), 14979u);
  app->CloseAllFiles();
}
