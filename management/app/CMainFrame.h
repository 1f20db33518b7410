#pragma once
// CMainFrame: the one top-level window of the back office: the menu bar
// (menu 128 without a dossier, 159 with one), the toolbars, the task panel
// "Tâches" as a dock, the document windows in an MDI area shown as tabs in
// workbook mode, the status bar and its panes, the frame's timers and job
// mode, and its state kept in the settings store under "MainFrame".
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"

class CTralonApp;
class GStatusBar;
class GView;
class QAction;
class QDockWidget;
class QMdiArea;
class QToolBox;
class GTaskPanelManager;
class QToolBar;
class QStackedWidget;
class WelcomeScreen;

class CMainFrame : public QMainWindow {
 public:
  // Commands of the frame itself, and its panes.
  enum {
    ID_APP_EXIT = 57665,
    ID_VIEW_TASKPANEL = 6243,      // "&Volet de navigation"
    ID_VIEW_WORKBOOK = 20082,      // "&Barre de fenêtres"
    ID_PANE_USER = 6112,
    ID_PANE_WORK = 6059,
    ID_PANE_BACKUP = 6880,
    ID_PANE_EXCHANGE = 7293,
    ID_TASK_PANE = 5212,
  };
  // The menus of the frame.
  enum { IDR_MAINFRAME = 128, IDR_DOSSIER = 159 };
  // Shows the welcome screen unless a dossier is open; its result is 1
  // when nothing was shown.
  enum { WM_SHOWWELCOME = 2358 };
  // The frame's timers: minute, exchange, poll.
  enum { kTimerMinute = 2000, kTimerExchange = 2001, kTimerPoll = 2002 };
  // The layout version: a new one starts every user from the default
  // layout.
  enum { kLayoutVersion = 20 };

  explicit CMainFrame(CTralonApp& app);
  ~CMainFrame() override;

  // The caption: the application title, then the open dossier's name.
  void OnUpdateFrameTitle();
  // The one update function of the frame: every command's enabled,
  // checked and shown state, from the frame's own rules and the
  // application's, then the status-bar panes.
  void OnUpdateCommands();

  // Rebuilds the menu bar from the current menu (128 or 159); the task
  // panel follows it.
  bool CreateMenuBar();
  // Creates the toolbars; with `dock` only the first four are shown.
  bool CreateToolBars(bool dock);
  // Saves the bars, the task panel's visibility and workbook mode (run
  // mode 0 only).
  void SaveBarsState();
  // Restores them; the application calls these after CreateToolBars.
  void LoadBarsState();
  void LoadWorkbookMode();
  void LoadTaskPanelVisibility();
  void LoadDockingLayout();
  // Saves the placement as "WindowPlacement".
  void SaveWindowPlacement();
  // Applies the saved placement; false when none was saved or it does not
  // read, and the caller then shows the window itself.
  bool RestoreWindowPlacement(int showCommand);

  void StartTimers();
  void StopTimers();
  bool IsTimerActive(int id) const;
  // The command-line jobs: no bars, no task panel, from now on.
  void EnterJobMode();
  bool IsJobMode() const { return m_bJobMode; }

  void SetWorkbookMode(bool on);
  bool IsWorkbookMode() const { return m_bWorkbookMode && m_bAllowWorkbookMode; }
  void SetShowTaskPanel(bool show);
  bool IsTaskPanelShown() const { return m_bShowTaskPanel && m_bAllowTaskPanel; }

  // Shows or hides the first control of command `id`: in `bar` when given,
  // else in the menu bar (sub-menus included, hidden controls too).
  void ShowCommandControl(int id, bool visible, QToolBar* bar = nullptr);
  void ShowMenuBarControl(int id, bool visible);

  // Whether the open dossier's folder is due for a backup, as its opening
  // found it: the status bar then reminds the user.
  void SetBackupRecommended(bool recommended) { m_bBackupRecommended = recommended; }

  // The look. SetPaintTheme takes the command bars' theme value and, for
  // the Office look, its image set (a style library and its section);
  // ApplyTheme gives the bars, the task panel and the document tabs the
  // look in force, redraws everything and keeps the loaded skin under
  // "Settings\Themes"; LoadSkin loads the skin kept there.
  void SetPaintTheme();
  void ApplyTheme();
  void LoadSkin();
  int GetPaintTheme() const { return m_paintTheme; }
  int GetDockingTheme() const { return m_dockingTheme; }
  const Chaine& GetImageLibrary() const { return m_imageLibrary; }
  const Chaine& GetImageSection() const { return m_imageSection; }

  // The welcome screen in place of the document windows, its dossiers
  // listed again; unless `asked`, not while a dossier is open. Never in a
  // batch run. True when shown.
  bool ShowWelcome(bool asked);
  // The document windows back in its place.
  void CloseWelcome();
  bool IsWelcomeShown() const;
  WelcomeScreen* GetWelcome() const { return m_welcome; }

  // The dossier opened or closed: menus, timers, panes (and the welcome
  // screen once it is closed).
  void OnDossierOpened(int runMode);
  void OnDossierClosed();

  // Runs command `id`: the frame's own, else the application's.
  void OnCommand(int id);

  int GetFrameMenu() const { return m_nFrameMenu; }
  GStatusBar* GetStatusBar() const { return m_statusBar; }
  QMdiArea* GetMdiArea() const { return m_mdiArea; }
  // The view of the active document window; null when none.
  GView* GetActiveView() const;
  QDockWidget* GetTaskPane() const { return m_taskPane; }
  // The command's action in the menus and toolbars, or in the task panel.
  QAction* FindCommand(int id, bool inTaskPanel = false) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A command posted by a window (0x0111, the id in the low 16 bits of
  // wParam) runs as the menu's would.
  bool event(QEvent* event) override;
  // The system changed its colours: the look is applied again.
  void changeEvent(QEvent* event) override;

 private:
  QAction* Command(int id);
  void OnTimer(int id);
  void UpdateStatusPanes();
  void UpdateFrameCommand(QAction* action);
  // The bars, the task panel and the tabs take the look in force.
  void ApplyLook();
  // Hands the style library `name` and its `section` to the bars as their
  // image set; false, nothing changed, when the library does not load.
  bool SetImageSet(const char* name, const char* section);

  CTralonApp& m_app;
  GStatusBar* m_statusBar = nullptr;
  QMdiArea* m_mdiArea = nullptr;
  QStackedWidget* m_central = nullptr;
  WelcomeScreen* m_welcome = nullptr;
  QDockWidget* m_taskPane = nullptr;
  QToolBox* m_taskPanel = nullptr;
  std::unique_ptr<GTaskPanelManager> m_taskManager;
  std::vector<QToolBar*> m_toolBars;
  // One action per command of the menus and toolbars, and per command of
  // the task panel (updated as coming from the task panel).
  std::map<int, QAction*> m_commands;
  std::map<int, QAction*> m_taskCommands;
  const bool m_bAllowWorkbookMode = true;
  bool m_bWorkbookMode = true;
  const bool m_bAllowTaskPanel = true;
  bool m_bShowTaskPanel = true;
  bool m_bJobMode = false;
  bool m_bBackupRecommended = false;
  int m_nFrameMenu = IDR_MAINFRAME;
  QTimer m_minuteTimer;
  QTimer m_exchangeTimer{this};
  QTimer m_pollTimer;
  // The view of the active document window, told when it stops being
  // active.
  QPointer<QWidget> m_activeView;
  // The look: the bars' paint theme and their image set, the images given
  // to the bars once, the docking panes' theme; whether construction is
  // over.
  int m_paintTheme = 2;
  Chaine m_imageLibrary;
  Chaine m_imageSection;
  Chaine m_resourceImages;
  int m_dockingTheme = 2;
  bool m_created = false;
  int m_skinListener = 0;
  // The last scroll step of the backup reminder; 0 before the first.
  qint64 m_lastScroll = 0;
};
