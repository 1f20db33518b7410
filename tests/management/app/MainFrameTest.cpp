// The main frame on the demonstration dossier: its menus, toolbars, task
// panel and status bar, the state of its commands, its state kept in the
// settings store, job mode, and the choice of the user's default depot.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QtTest/QTest>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/CDepotUser.h"
#include "business/company/CSociete.h"
#include "data/GDataTable.h"
#include "exchange/GZephalManager.h"
#include "framework/embrel/ESound.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EUserList.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CDemoDossier.h"
#include "management/app/CMainFrame.h"
#include "management/app/CStatusPanes.h"
#include "management/app/CTralonApp.h"
#include "tests/management/app/AppFolders.h"
#include "tests/fixtures/ExchangeMail.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/GStatusBar.h"
#include "ui/views/EMDIChildWnd.h"

namespace {

namespace fs = std::filesystem;

class MainFrame : public AppFolders {
 protected:
  static CMainFrame& Frame(CTralonApp& app) { return *app.GetMainFrame(); }
  static QStringList MenuTitles(CMainFrame& frame) {
    QStringList titles;
    for (QAction* menu : frame.menuBar()->actions()) titles << menu->text();
    return titles;
  }
  static ERegValue FrameValue(const char* name) { return ERegValue(ERegKey("MainFrame"), name); }

};

TEST_F(MainFrame, BuiltWithItsMenusToolbarsAndTaskPanelOnAnOpenDossier) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  CMainFrame& frame = Frame(*app);
  EXPECT_EQ(frame.GetFrameMenu(), CMainFrame::IDR_DOSSIER);
  EXPECT_EQ(MenuTitles(frame), (QStringList{u"&Fichier"_qs, u"&Listes"_qs, u"&Ventes"_qs, u"&Achats"_qs,
                                            u"&Stock"_qs, u"&Impressions"_qs, u"O&utils"_qs, u"&Utilisateurs"_qs,
                                            u"Affic&hage"_qs, u"&?"_qs}));
  // First start: the first four toolbars shown, workbook mode and the task
  // panel on.
  const QList<QToolBar*> bars = frame.findChildren<QToolBar*>();
  ASSERT_EQ(bars.size(), 4);
  for (QToolBar* bar : bars) EXPECT_FALSE(bar->isHidden()) << bar->windowTitle().toStdString();
  EXPECT_EQ(frame.GetMdiArea()->viewMode(), QMdiArea::TabbedView);
  EXPECT_TRUE(frame.IsTaskPanelShown());
  EXPECT_FALSE(frame.GetTaskPane()->isHidden());
  EXPECT_EQ(frame.GetTaskPane()->windowTitle(), u"Tâches"_qs);
  EXPECT_TRUE(frame.IsTimerActive(CMainFrame::kTimerPoll));
  EXPECT_TRUE(frame.IsTimerActive(CMainFrame::kTimerMinute));

  // The commands that run are enabled (the customer list among them).
  // The task panel offers what the menus offer.
  frame.OnUpdateCommands();
  struct Expect {
    int id;
    bool enabled;
    bool enabledInPanel;
  };
  for (const Expect& e : {Expect{20033, true, true}, Expect{6197, true, true}, Expect{6198, true, true},
                          Expect{6279, true, true}, Expect{5579, true, true}, Expect{57600, true, true},
                          Expect{6525, true, true}, Expect{CTralonApp::ID_NOTES, true, true},
                          Expect{CTralonApp::ID_MS_FILTERS, true, true},
                          // The date shift asks for an option of the program as well.
                          Expect{CTralonApp::ID_MAJ_DONNEES_DEMO, false, false}}) {
    QAction* action = frame.FindCommand(e.id);
    ASSERT_NE(action, nullptr) << e.id;
    EXPECT_EQ(action->isEnabled(), e.enabled) << e.id;
    QAction* task = frame.FindCommand(e.id, true);
    ASSERT_NE(task, nullptr) << e.id;
    EXPECT_EQ(task->isEnabled(), e.enabledInPanel) << e.id;
  }
  // One depot: the depot transfers and the default depot are hidden.
  EXPECT_FALSE(frame.FindCommand(20528)->isVisible());
  EXPECT_FALSE(frame.FindCommand(20725)->isVisible());
  EXPECT_TRUE(frame.FindCommand(CMainFrame::ID_VIEW_WORKBOOK)->isChecked());

  // Closing the dossier brings menu 128 back and stops the timers.
  app->CloseAllFiles();
  EXPECT_EQ(frame.GetFrameMenu(), CMainFrame::IDR_MAINFRAME);
  EXPECT_EQ(MenuTitles(frame), (QStringList{u"&Fichier"_qs, u"&Utilisateurs"_qs, u"Affic&hage"_qs, u"&?"_qs}));
  EXPECT_FALSE(frame.IsTimerActive(CMainFrame::kTimerPoll));
  EXPECT_TRUE(frame.FindCommand(20033)->isEnabled());
  // Administration: allowed without a dossier, but it has no window yet.
  EXPECT_FALSE(frame.FindCommand(6287)->isEnabled());
}

TEST_F(MainFrame, ItsStateIsSavedAndRestored) {
  {
    auto app = StartApp();
    CMainFrame& frame = Frame(*app);
    // Closing the pane with its own button is remembered.
    frame.GetTaskPane()->close();
    frame.FindCommand(CMainFrame::ID_VIEW_WORKBOOK)->trigger();
    EXPECT_EQ(frame.GetMdiArea()->viewMode(), QMdiArea::SubWindowView);
    frame.showNormal();
    frame.setGeometry(40, 50, 800, 600);
    frame.close();
    app->ExitInstance();
  }
  EXPECT_EQ(FrameValue("ShowTaskPanel").Get(1u), 0u);
  EXPECT_EQ(FrameValue("WorkbookMode").Get(1u), 0u);
  EXPECT_EQ(FrameValue("FullMenu").Get(1u), 0u);
  const Chaine placement = FrameValue("WindowPlacement").Get(Chaine());
  EXPECT_EQ(std::string(placement.GetString()), "0,1,-1,-1,-1,-1,40,50,840,650");
  EXPECT_TRUE(ERegValue(ERegKey("ToolBarsCJv20\\ToolBars"), "State").Exist());
  {
    auto app = StartApp();
    CMainFrame& frame = Frame(*app);
    EXPECT_FALSE(frame.IsTaskPanelShown());
    EXPECT_TRUE(frame.GetTaskPane()->isHidden());
    EXPECT_FALSE(frame.IsWorkbookMode());
    EXPECT_EQ(frame.geometry(), QRect(40, 50, 800, 600));
    // A placement that does not read is ignored.
    for (const char* text : {"", "2,3,-1,-1,-1,-1,0,0,800", "1,2,3,4,5,6,7,8,9,10,11", "a,b"}) {
      FrameValue("WindowPlacement").Set(Chaine(text));
      EXPECT_FALSE(frame.RestoreWindowPlacement(0)) << text;
    }
    // Maximised, with the positions of -1.
    FrameValue("WindowPlacement").Set(Chaine("2,3,-1,-1,-1,-1,10,20,610,420"));
    EXPECT_TRUE(frame.RestoreWindowPlacement(0));
    EXPECT_TRUE(frame.isMaximized());
    // A placement saved on a larger screen, or off every screen: the
    // window takes the screen it is on.
    for (const char* text : {"0,1,-1,-1,-1,-1,0,0,5000,4000", "0,1,-1,-1,-1,-1,-9000,-9000,-8600,-8700"}) {
      frame.showNormal();
      FrameValue("WindowPlacement").Set(Chaine(text));
      EXPECT_TRUE(frame.RestoreWindowPlacement(0)) << text;
      EXPECT_TRUE(frame.isMaximized()) << text;
    }
    app->CloseAllFiles();
  }
}

TEST_F(MainFrame, JobModeShowsNoBarsAndSavesNothing) {
  const Chaine dossier = CDemoDossier::Ensure();
  ASSERT_FALSE(dossier.IsEmpty());
  auto app = std::make_unique<CTralonApp>();
  app->SetCommandLine({"/OpenPiece", "1", dossier});
  ASSERT_TRUE(app->InitInstance());
  CMainFrame& frame = Frame(*app);
  EXPECT_TRUE(frame.IsJobMode());
  for (QToolBar* bar : frame.findChildren<QToolBar*>()) EXPECT_TRUE(bar->isHidden());
  EXPECT_TRUE(frame.GetTaskPane()->isHidden());
  EXPECT_FALSE(frame.IsTimerActive(CMainFrame::kTimerPoll));
  frame.SetBackupRecommended(true);
  frame.OnUpdateCommands();
  EXPECT_FALSE(frame.GetStatusBar()->IsPaneVisible(CMainFrame::ID_PANE_BACKUP));
  // The job ends the program (its document kind is none it can make):
  // closing saves the placement, never the bars.
  app->Run();
  EXPECT_EQ(app->ExitInstance(), 0);
  EXPECT_TRUE(FrameValue("WindowPlacement").Exist());
  EXPECT_FALSE(FrameValue("WorkbookMode").Exist());
  EXPECT_FALSE(ERegValue(ERegKey("ToolBarsCJv20\\ToolBars"), "State").Exist());
}

TEST_F(MainFrame, StatusBarPanesFollowTheDossier) {
  auto app = StartApp();
  CMainFrame& frame = Frame(*app);
  GStatusBar* bar = frame.GetStatusBar();
  for (int id : {CMainFrame::ID_PANE_USER, CMainFrame::ID_PANE_WORK, CMainFrame::ID_PANE_BACKUP,
                 CMainFrame::ID_PANE_EXCHANGE})
    ASSERT_NE(bar->FindPane(id), nullptr) << id;
  EXPECT_EQ(bar->GetPaneText(CMainFrame::ID_PANE_USER), GetELogin().GetCurrentUser());
  // The reminder scrolls while a backup is due, in red, one step per 200 ms.
  EXPECT_FALSE(bar->IsPaneVisible(CMainFrame::ID_PANE_BACKUP));
  frame.SetBackupRecommended(true);
  frame.OnUpdateCommands();
  EXPECT_TRUE(bar->IsPaneVisible(CMainFrame::ID_PANE_BACKUP));
  const Chaine first = bar->GetPaneText(CMainFrame::ID_PANE_BACKUP);
  EXPECT_EQ(std::string(first.GetString()), std::string("Sauvegarde recommand\xE9""e              "));
  QTest::qWait(220);
  frame.OnUpdateCommands();
  EXPECT_EQ(bar->GetPaneText(CMainFrame::ID_PANE_BACKUP), RotateMarquee(first));
  EXPECT_EQ(bar->GetPaneTextColor(CMainFrame::ID_PANE_BACKUP), QColor(255, 0, 0));
  frame.OnUpdateCommands();  // too soon for another step
  EXPECT_EQ(bar->GetPaneText(CMainFrame::ID_PANE_BACKUP), RotateMarquee(first));
  EXPECT_FALSE(bar->IsPaneVisible(CMainFrame::ID_PANE_EXCHANGE));
  // No dossier: the reminder goes, the work pane keeps its text.
  const Chaine work = bar->GetPaneText(CMainFrame::ID_PANE_WORK);
  app->CloseAllFiles();
  EXPECT_FALSE(bar->IsPaneVisible(CMainFrame::ID_PANE_BACKUP));
  EXPECT_EQ(bar->GetPaneText(CMainFrame::ID_PANE_WORK), work);
}

TEST(StatusPanes, WorkLineByWhatIsGoingOn) {
  std::vector<uint8_t> societe(CSociete::kRecordSize, 0);
  std::strcpy(reinterpret_cast<char*>(&societe[CSociete::kLibelleDevise]), "Euro");
  std::strcpy(reinterpret_cast<char*>(&societe[CSociete::kDepotDefaut]), "1");
  std::strcpy(reinterpret_cast<char*>(&societe[CSociete::kNomDepotDefaut]), "Principal");
  std::vector<CTralonApp::DepotCacheEntry> two = {{}, {"1", "Principal", 0}, {"2", "Annexe", 1}};
  std::vector<CTralonApp::DepotCacheEntry> one = {{}, {"1", "Principal", 0}};
  struct Case {
    const char* what;
    bool index, sms, frontOffice;
    const std::vector<CTralonApp::DepotCacheEntry>* depots;
    const char* current;
    const char* expected;
  };
  const Case kCases[] = {
      {"index and SMS", true, true, false, &two, "2", "Cr\xE9""ation d'un index en cours..."},
      {"SMS", false, true, false, &two, "2", "Envoi de SMS en cours..."},
      {"SMS in the register", false, true, true, &one, "", "Dossier en Euro"},
      {"one depot", false, false, false, &one, "1", "Dossier en Euro"},
      {"two depots", false, false, false, &two, "2", " <2 Annexe> Dossier en Euro"},
      {"unknown depot", false, false, false, &two, "9", " <9 Principal> Dossier en Euro"},
  };
  for (const Case& c : kCases) {
    CWorkLineInputs in;
    in.indexBuilding = c.index;
    in.smsSending = c.sms;
    in.frontOffice = c.frontOffice;
    in.societe = societe.data();
    in.depots = c.depots;
    in.currentDepot = c.current;
    EXPECT_EQ(std::string(BuildWorkLine(in).GetString()), c.expected) << c.what;
  }
  CWorkLineInputs none;
  EXPECT_TRUE(BuildWorkLine(none).IsEmpty());
  societe[CSociete::kLibelleDevise] = 0;
  none.societe = societe.data();
  EXPECT_TRUE(BuildWorkLine(none).IsEmpty());
  EXPECT_EQ(RotateMarquee("abc"), Chaine("bca"));
  EXPECT_EQ(RotateMarquee("a"), Chaine("a"));
}

TEST_F(MainFrame, TheDefaultDepotIsChosenForTheUser) {
  auto app = StartApp();
  {
    GDataTable depots(1362);
    for (const char* code : {"2", "3"}) {
      depots.InitBuffer();
      auto* record = static_cast<char*>(depots.GetBuffer());
      std::strcpy(record + CDepot::kCode, code);
      std::strcpy(record + CDepot::kLibelle, code[0] == '2' ? "Annexe" : "Entrep\xF4t");
      ASSERT_GE(depots.Insert(), 0);
    }
  }
  CDepot().ChargerCache();
  ASSERT_EQ(app->GetDepots().size(), 4u);
  CMainFrame& frame = Frame(*app);
  frame.OnUpdateCommands();
  // Shown with two depots; a dossier without users has no per-user depot
  // to choose from the menu.
  ASSERT_TRUE(frame.FindCommand(20725)->isVisible());
  EXPECT_FALSE(frame.FindCommand(20725)->isEnabled());
  const Chaine user = GetELogin().GetCurrentUser();

  // Annuler changes nothing.
  OnNextModal([](QWidget* dialog) {
    auto* combo = dialog->findChild<QComboBox*>(u"ctl26241"_qs);
    combo->setCurrentIndex(2);
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"ctl2"_qs), Qt::LeftButton);
  });
  app->ExecuteCommand(CTralonApp::ID_DEPOT_DEFAUT);
  EXPECT_EQ(app->GetCurrentDepot(), Chaine("1"));
  {
    CDepotUser table;
    EXPECT_EQ(table.GetDepotUser(user), Chaine("1"));  // no record: the company's default depot
  }

  // OK stores the choice for the user and applies it at once.
  QString shownUser;
  int shownIndex = -2;
  OnNextModal([&](QWidget* dialog) {
    shownUser = dialog->findChild<QLabel*>(u"ctl28233"_qs)->text();
    auto* combo = dialog->findChild<QComboBox*>(u"ctl26241"_qs);
    shownIndex = combo->currentIndex();
    combo->setCurrentIndex(1);
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"ctl1"_qs), Qt::LeftButton);
  });
  app->ExecuteCommand(CTralonApp::ID_DEPOT_DEFAUT);
  EXPECT_EQ(shownUser.toStdString(), user.GetString());
  EXPECT_EQ(shownIndex, 0);  // the company's default depot
  EXPECT_EQ(app->GetCurrentDepot(), Chaine("2"));
  {
    CDepotUser table;
    EXPECT_EQ(table.GetDepotUser(user), Chaine("2"));
    EXPECT_FALSE(table.SetDepotUser(Chaine(), "3"));
  }
  // The next opening takes the user's depot, and shows it as selected.
  const Chaine dossier = app->GetDossierPath();
  ASSERT_TRUE(app->OpenDossier(dossier.GetString()));
  EXPECT_EQ(app->GetCurrentDepot(), Chaine("2"));
  OnNextModal([&](QWidget* dialog) {
    shownIndex = dialog->findChild<QComboBox*>(u"ctl26241"_qs)->currentIndex();
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"ctl2"_qs), Qt::LeftButton);
  });
  app->ExecuteCommand(CTralonApp::ID_DEPOT_DEFAUT);
  EXPECT_EQ(shownIndex, 1);
  app->CloseAllFiles();
}

}  // namespace

// Closing a window gives the document area back to the window the user
// came from, not to the first one opened; a window deleted in place, as
// the record windows are when the program ends, leaves the area first, in
// either view mode.
TEST_F(MainFrame, AClosedWindowGivesTheAreaBackToTheOneBeforeIt) {
  auto app = StartApp();
  ASSERT_TRUE(app->IsDossierOpen());
  CMainFrame& frame = Frame(*app);
  QMdiArea* area = frame.GetMdiArea();
  frame.show();
  for (const QMdiArea::ViewMode mode : {QMdiArea::TabbedView, QMdiArea::SubWindowView}) {
    area->setViewMode(mode);
    // A list maximised, or a record in its own frame.
    const auto open = [area](const char* title, bool record) {
      auto* window = new EMDIChildWnd;
      window->setWidget(new QLineEdit(QString::fromUtf8(title)));
      window->setWindowTitle(QString::fromUtf8(title));
      window->setAttribute(Qt::WA_DeleteOnClose);
      area->addSubWindow(window);
      record ? window->showNormal() : window->showMaximized();
      area->setActiveSubWindow(window);
      return window;
    };
    // The families, then the stock entries, then an entry opened from them.
    QMdiSubWindow* familles = open("Familles", false);
    QMdiSubWindow* entrees = open("Entrées", false);
    open("Entrée", true)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area->activeSubWindow(), entrees) << mode;
    // A record opened, its list active again, then deleted in place as
    // the program's end does.
    QMdiSubWindow* fiche = open("Fiche", true);
    area->setActiveSubWindow(entrees);
    delete entrees;
    EXPECT_EQ(area->activeSubWindow(), fiche) << mode;
    EXPECT_EQ(area->subWindowList(), (QList<QMdiSubWindow*>{familles, fiche})) << mode;
    delete fiche;
    delete familles;
    EXPECT_TRUE(area->subWindowList().isEmpty()) << mode;
  }
}

// The exchange mailbox (a folder holding one message of a trusted sender)
// is checked by timer 2001 alone, and by the command of the menu.
TEST_F(MainFrame, TheExchangeMailboxIsCheckedByTheExchangeTimerOnly) {
  const std::string box = m_root + "/box";
  fs::create_directories(box);
  std::ofstream(box + "/1.eml", std::ios::binary) << ExchangeMail("agence@example.org", {{"Pieces.xml", "<x/>"}});
  int sounds = 0;
  // The player counts for this test alone, even when it stops half-way.
  struct Player {
    ESound::Player before;
    ~Player() { ESound::SetPlayer(before); }
  } player{ESound::SetPlayer([&sounds](const Chaine&) { return ++sounds > 0; })};
  const auto checked = [](CTralonApp& app) {
    // The check reads and imports the mail: seconds on a loaded machine.
    return QTest::qWaitFor([&app] { return !app.GetZephalManager().IsWatching() && !app.GetZephalManager().GetWaitWindow(); },
                           30000);
  };
  // The settings where the program reads them.
  ERegKey::SetDefaultRoot(CTralonApp().GetAppTitle(), Chaine());
  UseExchangeFolder(box, "agence@example.org");
  ERegValue(ERegKey("Zephal"), "VerifierAuDemarrage").Set(1u);
  {
    // No interval: no timer, and nothing checked at the start either.
    auto app = StartApp();
    CMainFrame& frame = Frame(*app);
    EXPECT_FALSE(frame.IsTimerActive(CMainFrame::kTimerExchange));
    EXPECT_FALSE(app->GetZephalManager().IsWatching());
    EXPECT_EQ(app->GetZephalManager().GetWaitWindow(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(sounds, 0);
    // "Ventes", "Réception de pièces", "Depuis des e-mails...".
    QAction* command = frame.FindCommand(CTralonApp::ID_IMPORT_PIECES_MAILS);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), u"Depuis des e-&mails..."_qs);
    frame.OnUpdateCommands();
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    // The command started a check: its window shows until the check, on a
    // thread of its own that may be over already, has the window closed.
    EXPECT_NE(app->GetZephalManager().GetWaitWindow(), nullptr);
    ASSERT_TRUE(checked(*app));
    EXPECT_EQ(sounds, 1);
  }
  ERegValue(ERegKey("Zephal"), "Intervalle").Set(60u);
  {
    // Every 60 s, and once as soon as the frame has its dossier.
    auto app = StartApp();
    CMainFrame& frame = Frame(*app);
    ASSERT_TRUE(frame.IsTimerActive(CMainFrame::kTimerExchange));
    auto* timer = frame.findChild<QTimer*>(u"timer2001"_qs);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_NE(app->GetZephalManager().GetWaitWindow(), nullptr);
    ASSERT_TRUE(checked(*app));
    EXPECT_EQ(sounds, 2);
    // Its next tick, sooner.
    timer->setInterval(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sounds >= 3; }, 30000));
    timer->stop();
    ASSERT_TRUE(checked(*app));
    app->CloseAllFiles();
    EXPECT_FALSE(frame.IsTimerActive(CMainFrame::kTimerExchange));
  }
}
