#include "management/app/CMainFrame.h"

#include <map>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "business/company/CInfos.h"
#include "exchange/GZephalManager.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/qt/QtText.h"
#include "ui/controls/GTaskPanelManager.h"
#include "framework/wistral/ELogin2.h"
#include "management/app/CCommandState.h"
#include "management/app/CDossierAcces.h"
#include "management/app/CSocietePages.h"
#include "management/app/CStatusPanes.h"
#include "management/app/CTralonApp.h"
#include "management/app/GCommandLineInfo.h"
#include "ui/controls/ECommandMessage.h"
#include "management/app/WelcomeScreen.h"
#include "ui/CSkinManager.h"
#include "ui/CThemePaint.h"
#include "ui/GStatusBar.h"
#include "framework/qt/GView.h"
#include "ui/views/CFichiersView.h"

namespace {

enum {
  kMenuFile = 61220,
  kExit = 61221,
  kMenuLists = 61222,
  kMenuSales = 61223,
  kMenuPurchases = 61224,
  kMenuStock = 61225,
  kMenuUsers = 61226,
  kMenuView = 61227,
  kTasks = 61228,
  kMenuTools = 61232,
  kMenuHelp = 65172,
  kMenuBar = 20619,
  kMenuPrints = 63000,
  kMenuJournals = 63001,
  kMenuStockReports = 63002,
  kMenuGroupingSales = 63714,
  kMenuGroupingPurchases = 63715,
  kMenuExports = 63720,
  kMenuReceptionPieces = 63721,
  kMenuEcoExports = 63722,
  kMenuImportsParam = 53307,  // "&Imports paramétrables"
  kMenuDataDeb = 63724,
  kMenuDataMisc = 63725,
  kMenuEcoImports = 63734,
  kMenuPeriodicInvoicing = 63723,
  kMenuDataEco = 63730,
  kMenuRegister = 63003,
  kMenuSalesHistory = 63004,
  kMenuOrderPortfolios = 63005,
  kMenuReminders = 63006,
  kMenuDocumentLists = 63007,
  kMenuSchedules = 63008,
  kMenuPayments = 63009,
  kMenuLetters = 63010,
  kMenuStatistics = 63011,
  kMenuDataLists = 63012,
  kMenuLabels = 63013,
  kMenuTurnover = 63261,
  kMenuHistoVentes = 63262,
  kMenuHistoLivraisons = 63263,
  kMenuHistoAchats = 63264,
  kMenuHistoReceptions = 63265,
};

// "&Coordonnées...\tAlt+Entrée", the company's information.
constexpr int kCoordonnees = 5757;
// The customers list's payments entry, which the register posts here.
constexpr int kSaisieReglementsListe = 6268;

struct SubMenuDef {
  unsigned title;
  std::vector<int> commands;  // 0: a separator
  bool frontOfficeOnly = false;
  bool backOfficeOnly = false;
  unsigned parent = 0;  // a sub-menu of the sub-menu of that title
};

struct MenuDef {
  unsigned title;
  std::vector<int> commands;              // 0: a separator
  bool withoutDossier;                    // also in menu 128
  std::vector<SubMenuDef> submenus = {};  // after the commands
  bool frontOfficeOnly = false;           // the register program's only
};

// The menus: those marked go into menu 128 too, with only their commands
// that make sense without a dossier.
const std::vector<MenuDef>& Menus() {
  static const std::vector<MenuDef> kMenus = {
      {kMenuFile,
       {57600, 6525, 6262, 0, kCoordonnees, 5590, 20094, 0, 20033, 0, 6197, 6198, 6279, CTralonApp::ID_RECALCUL_DONNEES,
        CTralonApp::ID_RECALCUL_AVANCE, CTralonApp::ID_REPARER_COMPOSANTS, CTralonApp::ID_CHAMPS_PERSO, CTralonApp::ID_ARCHIVAGE,
        CTralonApp::ID_EXPORT_L2153, CTralonApp::ID_RECOPIER_DOSSIER, CTralonApp::ID_SUPPRESSION_DONNEES, 0,
        6199, 57606, 0, CMainFrame::ID_APP_EXIT},
       true},
      {kMenuLists,
       {5579, 5595, 5596, 5592, 6166, 6289, 5597, 0, 20520, 20408, 20410, 20411, 20412, 20421, 0, 5588, 5601, 6225,
        6189, 0, 6428, 20468, 5585, 5586, 5587, 5589, 20010, 20028, 20029, 20042, 20076, 20077, 20130, 20208, 20462,
        0, 20191, 20215, 20217, 20224, 20266, 20323, 20346, 20579, 20745, 20775, 20793, 20796},
       false},
      {kMenuSales, {6214, 6215, 6216, 6217, 0, 5541, 0, 6181, 6167, 20392, 0, 5740, 5748, 20495, 20252, 0, 6326, 0, 20251}, false,
       {{kMenuGroupingSales, {6320, 20133, 20132}}, {kMenuReminders, {6321, 20576, 0, 6265, 20602}},
        {kMenuPeriodicInvoicing, {6267, CTralonApp::ID_RECALCUL_FACT_PERIODIQUES, 0, 20494, 20577, 0, 20586}},
        {kMenuReceptionPieces, {CTralonApp::ID_IMPORT_PIECES_MAILS, CTralonApp::ID_IMPORT_PIECES_XML}}}},
      {kMenuPurchases, {6233, 6234, 6236, 0, 6228, 0, 6269, 6308, 20393, 0, 6264, 6300, 0, 20145, 0, 6245}, false,
       {{kMenuGroupingPurchases, {20135, 20134}}}},
      {kMenuStock, {5738, 5739, 6290, 20528, 20530, 20394, 0, 6251, 6263, 0, 6175, 0, 20415, 20807, 20816, 0, 20146}, false},
      {kMenuRegister, {20271, 20272, 0, 20312, 20311, 20347, 20313, 0, 20304, 0, 20322, 0, 20342, 0, 20315, 20316}, false, {}, true},
      {kMenuPrints,
       {20138, 0, 20136, 20078, 20795, 0, 20047, 6272, 20070, 20106, 20110, 0, 20052, 20256},
       false,
       {{kMenuJournals, {5628, 20788, 20212, 0, 6244}},
        {kMenuOrderPortfolios, {20053, 20054}},
        {kMenuSchedules, {20099, 20100}},
        {kMenuPayments, {20101, 20102, 0, 20157}},
        {kMenuLetters, {20048, 20049}},
        {kMenuDocumentLists, {6276, 6277}},
        {kMenuStockReports, {20034, 20037, 0, 20041, 20084, 0, 20139}},
        {kMenuStatistics, {20035, 20036, 20055, 0, 20115, 20116, 20117, 20419, 0, 20038, 20787, 0, 20081, 20083, 0, 20418, 20069, 0, 20329, 0, 20773}},
        {kMenuDataLists, {20056, 20060, 20064, 20521, 20112, 20057, 20105, 20021, 20059, 20192, 20062, 20058, 20378, 20061, 20063, 20747, 20216, 20416, 20417, 20420, 20290, 0, 20020, 20018, 20019, 20332}},
        {kMenuLabels, {6278, 6205, 6206}},
        {kMenuSalesHistory, {20347, 0, 20253, 20350, 20748, 0, 6159, 6160, 20583, 20742}, true},
        {kMenuTurnover, {20327, 20325, 20326}},
        {kMenuHistoVentes, {6160, 6159, 20748, 0, 20789}, false, true},
        {kMenuHistoLivraisons, {20784, 20783, 0, 20791}, false, true},
        {kMenuHistoAchats, {20087, 20085, 0, 20790}, false, true},
        {kMenuHistoReceptions, {20786, 20785, 0, 20792}, false, true},
        {kMenuDataDeb, {20209, 20065, 20103, 20104}, false, true, kMenuDataLists},
        {kMenuDataMisc, {20463, 20068, 20131, 20066, 20067}, false, true, kMenuDataLists},
        {kMenuDataEco, {20802, 20794}, false, true, kMenuDataMisc},
        {kMenuHistoLivraisons, {20784, 20783}, true, false, kMenuSalesHistory}}},
      {kMenuTools,
       {CTralonApp::ID_NOTES, CTralonApp::ID_MS_FILTERS, CTralonApp::ID_APPARENCE, 20496, 20088, 20213,
        CTralonApp::ID_CLASSIFICATION_CLIENTS, 0, CTralonApp::ID_EXPORT_BO2FO, CTralonApp::ID_ENVOI_PIECES, 0, 4170, 0, CTralonApp::ID_MAJ_DONNEES_DEMO},
       false, {{kMenuExports, {CTralonApp::ID_EXPORT_CLIENTS, CTralonApp::ID_EXPORT_FOURNISSEURS, CTralonApp::ID_EXPORT_CONTACTS,
                                CTralonApp::ID_EXPORT_ARTICLES, CTralonApp::ID_EXPORT_FAMILLE_ARTICLE,
                                CTralonApp::ID_EXPORT_GAMMES, CTralonApp::ID_EXPORT_ART_MASTER}}, {kMenuEcoExports, {20849, 20855}},
              {kMenuImportsParam, {CTralonApp::ID_IMPORT_ARTICLES, CTralonApp::ID_IMPORT_ARTMASTER,
                                   CTralonApp::ID_IMPORT_CATALOGUE_FOURN, 0, 20044, 20046, 20588, 20154, 0, 20550,
                                   20422, 0, 20835, 0, CTralonApp::ID_IMPORT_DEVIS}},
              {kMenuEcoImports, {20803, 20805}, false, false, kMenuImportsParam}}},
      {kMenuUsers, {6284, 6285, 6286, 6287, 0, 20152, 20153, 0, 20725}, true},
      {kMenuView, {CMainFrame::ID_VIEW_TASKPANEL, CMainFrame::ID_VIEW_WORKBOOK}, true},
      {kMenuHelp, {57664}, true},
  };
  return kMenus;
}

// Commands of menu 128 (no dossier).
bool InMenuWithoutDossier(int id) {
  switch (id) {
    case 57600: case 6525: case 6198: case CMainFrame::ID_APP_EXIT: case 6284: case 6285: case 6286: case 6287:
    case CMainFrame::ID_VIEW_TASKPANEL: case CMainFrame::ID_VIEW_WORKBOOK: case 57606: case 57664: case 0:
      return true;
    default:
      return false;
  }
}

struct ToolBarDef {
  unsigned title;
  int resource;
  std::vector<int> commands;
};

// The toolbars, with the buttons that have a caption in this program.
const std::vector<ToolBarDef>& ToolBars() {
  static const std::vector<ToolBarDef> kBars = {
      {5322, 128, {57600, 6525}},
      {5105, 4920, {5579, 6166, 5596, 5592, 5595, 6289, 5597, 6189, 6245}},
      {6883, 6841, {6307, 20251}},
      {5101, 4842, {6285, 6286}},
  };
  return kBars;
}

// The main window's texts come from this program's own table first: a
// library may give the number of one of its commands to a text of its own.
QString TextMainFrame(unsigned id) {
  Chaine text;
  HRESMODULE own = FindResourceModule("management_app");
  if (!own || !text.LoadUIString(id, own)) text.LoadString(id);
  return ToQString(text);
}

QString NameMainFrame(int id) { return QString(u"ctl%1"_qs).arg(id); }

ERegKey FrameKey() { return ERegKey("MainFrame"); }
ERegKey ThemesKey() { return ERegKey("Settings\\Themes"); }
ERegKey BarsKey() {
  Chaine path;
  path.Format("ToolBarsCJv%d\\ToolBars", static_cast<int>(CMainFrame::kLayoutVersion));
  return ERegKey(path);
}

bool ReadBool(const char* name, bool def) { return ERegValue(FrameKey(), name).Get(def ? 1u : 0u) != 0; }
void WriteBool(const char* name, bool value) { ERegValue(FrameKey(), name).Set(value ? 1u : 0u); }

// The company's name in the open dossier's identity record; empty when
// the record or the name is missing.
Chaine CompanyName() {
  CInfos infos;
  if (infos.IsError() != 0 || infos.RePos(CDossierAcces::kInfosPosition) < 0) return Chaine();
  return Chaine(static_cast<const char*>(infos.GetBuffer()) + infos::kNomSociete, infos::kNomSocieteSize, true);
}

// Milliseconds since the program started, for the panes' animations.
qint64 TickCount() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.elapsed() + 1;
}

}  // namespace

CMainFrame::CMainFrame(CTralonApp& app) : m_app(app) {
  setObjectName(u"ctl128"_qs);
  LoadSkin();
  resize(1024, 700);
  m_mdiArea = new QMdiArea(this);
  m_mdiArea->setObjectName(u"ctl59648"_qs);
  m_mdiArea->setTabsClosable(true);
  m_mdiArea->setViewMode(QMdiArea::TabbedView);
  // A window that closes hands the area back to the one the user was in
  // before it, not to the first one opened.
  m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  // A window larger than the area scrolls into view: its size never
  // pushes the main window past the screen.
  m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The welcome screen takes the document area's place while no dossier
  // is open.
  m_central = new QStackedWidget(this);
  m_central->addWidget(m_mdiArea);
  setCentralWidget(m_central);
  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    GView* view = window ? dynamic_cast<GView*>(window->widget()) : nullptr;
    if (view == m_activeView.data()) return;
    if (auto* previous = dynamic_cast<GView*>(m_activeView.data())) previous->OnActivateView(false);
    m_activeView = view;
    if (view) view->OnActivateView(true);
  });

  m_statusBar = new GStatusBar(this);
  setStatusBar(m_statusBar);
  for (int id : {ID_PANE_USER, ID_PANE_WORK, ID_PANE_BACKUP, ID_PANE_EXCHANGE}) {
    Chaine text;
    text.LoadString(id);
    m_statusBar->AddIndicator(id, text);
  }
  m_statusBar->SetPaneVisible(ID_PANE_BACKUP, false);
  m_statusBar->SetPaneVisible(ID_PANE_EXCHANGE, false);
  connect(m_statusBar, &GStatusBar::paneClicked, this, &CMainFrame::OnCommand);

  m_taskPanel = new QToolBox;
  m_taskPanel->setObjectName(u"ctl564"_qs);
  m_taskPane = new QDockWidget(TextMainFrame(kTasks), this);
  m_taskPane->setObjectName(NameMainFrame(ID_TASK_PANE));
  m_taskPane->setWidget(m_taskPanel);
  m_taskPane->setMinimumWidth(250);
  addDockWidget(Qt::LeftDockWidgetArea, m_taskPane);
  m_taskPane->hide();
  // Closing the pane with its own button is remembered at the next save.
  connect(m_taskPane->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
    if (!shown && !m_bJobMode && isVisible()) m_bShowTaskPanel = false;
  });

  connect(&m_minuteTimer, &QTimer::timeout, this, [this] { OnTimer(kTimerMinute); });
  connect(&m_pollTimer, &QTimer::timeout, this, [this] { OnTimer(kTimerPoll); });
  connect(&m_exchangeTimer, &QTimer::timeout, this, [this] { OnTimer(kTimerExchange); });
  m_minuteTimer.setObjectName(u"timer2000"_qs);
  m_exchangeTimer.setObjectName(u"timer2001"_qs);
  m_pollTimer.setObjectName(u"timer2002"_qs);

  CreateMenuBar();
  OnUpdateFrameTitle();
  SetPaintTheme();
  ApplyLook();
  // The program's colours changed (a skin, a colour filter): the bars
  // painted with the image set's colours take them too.
  m_skinListener = CSkinManager::Instance().AddListener([this] { ApplyLook(); });
  m_created = true;
}

CMainFrame::~CMainFrame() {
  CSkinManager::Instance().RemoveListener(m_skinListener);
  // The bars are hidden as the window goes, after this object is gone.
  m_taskPane->toggleViewAction()->disconnect(this);
}

QAction* CMainFrame::Command(int id) {
  if (auto found = m_commands.find(id); found != m_commands.end()) return found->second;
  auto* action = new QAction(TextMainFrame(id == ID_APP_EXIT ? kExit : id), this);
  action->setObjectName(NameMainFrame(id));
  action->setData(id);
  if (id == ID_APP_EXIT) action->setShortcut(QKeySequence::Quit);
  if (id == 57600) action->setShortcut(QKeySequence::New);
  if (id == 6525) action->setShortcut(QKeySequence::Open);
  if (id == kCoordonnees) action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
  if (id == ID_VIEW_TASKPANEL || id == ID_VIEW_WORKBOOK) action->setCheckable(true);
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  m_commands[id] = action;
  return action;
}

QAction* CMainFrame::FindCommand(int id, bool inTaskPanel) const {
  const std::map<int, QAction*>& commands = inTaskPanel ? m_taskCommands : m_commands;
  const auto found = commands.find(id);
  return found == commands.end() ? nullptr : found->second;
}

bool CMainFrame::CreateMenuBar() {
  QMenuBar* bar = menuBar();
  // The bar owns its menus and clear() only takes their actions away; the
  // command that rebuilds the bar may come from one of them, hence later.
  for (QAction* action : bar->actions())
    if (QMenu* menu = action->menu()) menu->deleteLater();
  bar->clear();
  bar->setObjectName(NameMainFrame(kMenuBar));
  bar->setWindowTitle(TextMainFrame(kMenuBar));
  if (m_taskManager) m_taskManager->SaveState();
  while (m_taskPanel->count() > 0) {
    QWidget* page = m_taskPanel->widget(0);
    m_taskPanel->removeItem(0);
    delete page;
  }
  for (auto& [id, action] : m_taskCommands) delete action;
  m_taskCommands.clear();
  const bool dossier = m_nFrameMenu == IDR_DOSSIER;
  for (const MenuDef& def : Menus()) {
    if (!dossier && !def.withoutDossier) continue;
    if (def.frontOfficeOnly && !m_app.IsFrontOffice()) continue;
    QMenu* menu = bar->addMenu(TextMainFrame(def.title));
    menu->setObjectName(QString(u"menu%1"_qs).arg(def.title));
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::OnUpdateCommands);
    // The task panel shows the same groups, without the frame's own
    // commands.
    QWidget* page = nullptr;
    QVBoxLayout* layout = nullptr;
    if (def.title != kMenuView && def.title != kMenuHelp) {
      page = new QWidget;
      layout = new QVBoxLayout(page);
    }
    // The commands of `target`, each also a button of the task panel's page.
    auto addCommands = [&](QMenu* target, const std::vector<int>& commands) {
      bool separator = false;
      for (int id : commands) {
        if (!dossier && !InMenuWithoutDossier(id)) continue;
        if (id == 0) {
          separator = !target->isEmpty();
          continue;
        }
        if (separator) target->addSeparator();
        separator = false;
        target->addAction(Command(id));
        if (!layout || id == ID_APP_EXIT) continue;
        auto* task = new QAction(Command(id)->text().remove(u'&'), this);
        task->setObjectName(QString(u"task%1"_qs).arg(id));
        task->setData(id);
        connect(task, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_taskCommands[id] = task;
        auto* button = new QToolButton(page);
        button->setDefaultAction(task);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(button);
      }
    };
    addCommands(menu, def.commands);
    std::map<unsigned, QMenu*> submenus;
    for (const SubMenuDef& sub : def.submenus) {
      if (sub.frontOfficeOnly && !m_app.IsFrontOffice()) continue;
      if (sub.backOfficeOnly && m_app.IsFrontOffice()) continue;
      const auto parent = sub.parent ? submenus.find(sub.parent) : submenus.end();
      if (sub.parent && parent == submenus.end()) continue;
      QMenu* submenu = (sub.parent ? parent->second : menu)->addMenu(TextMainFrame(sub.title));
      submenus[sub.title] = submenu;
      submenu->setObjectName(QString(u"menu%1"_qs).arg(sub.title));
      connect(submenu, &QMenu::aboutToShow, this, &CMainFrame::OnUpdateCommands);
      addCommands(submenu, sub.commands);
    }
    if (page) {
      layout->addStretch();
      m_taskPanel->addItem(page, menu->title().remove(u'&'));
    }
  }
  m_taskManager = std::make_unique<GTaskPanelManager>(m_taskPanel);
  m_taskManager->commandIcon = [this](int id) {
    auto it = m_commands.find(id);
    return it == m_commands.end() ? QIcon() : it->second->icon();
  };
  m_taskManager->LoadState();
  m_taskManager->InitCommands();
  OnUpdateCommands();
  return true;
}

bool CMainFrame::CreateToolBars(bool dock) {
  for (QToolBar* bar : m_toolBars) {
    removeToolBar(bar);
    delete bar;
  }
  m_toolBars.clear();
  for (const ToolBarDef& def : ToolBars()) {
    auto* bar = new QToolBar(TextMainFrame(def.title), this);
    bar->setObjectName(QString(u"bar%1"_qs).arg(def.resource));
    for (int id : def.commands) {
      if (id == 0)
        bar->addSeparator();
      else
        bar->addAction(Command(id));
    }
    addToolBar(Qt::TopToolBarArea, bar);
    m_toolBars.push_back(bar);
  }
  if (dock)
    for (size_t i = 4; i < m_toolBars.size(); ++i) m_toolBars[i]->hide();
  if (m_bJobMode)
    for (QToolBar* bar : m_toolBars) bar->hide();
  if (m_created) ApplyLook();
  OnUpdateCommands();
  return true;
}

void CMainFrame::SaveBarsState() {
  if (m_app.GetRunMode() != GCommandLineInfo::RUN_INTERACTIVE) return;
  const QByteArray state = saveState(kLayoutVersion);
  ERegValue(BarsKey(), "State").Set(state.constData(), static_cast<int>(state.size()));
  if (m_bAllowWorkbookMode) WriteBool("WorkbookMode", IsWorkbookMode());
  if (m_bAllowTaskPanel) WriteBool("ShowTaskPanel", IsTaskPanelShown());
  if (m_taskManager) m_taskManager->SaveState();
  WriteBool("FullMenu", false);
}

void CMainFrame::LoadBarsState() {
  std::vector<unsigned char> bytes;
  if (ERegValue(BarsKey(), "State").GetBinary(bytes) && !bytes.empty())
    restoreState(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())),
                 kLayoutVersion);
  LoadWorkbookMode();
  LoadTaskPanelVisibility();
  LoadDockingLayout();
  if (m_bJobMode) EnterJobMode();
}

void CMainFrame::LoadWorkbookMode() {
  if (!m_bAllowWorkbookMode) return;
  // Applied even when the value does not change, so that the area follows.
  m_bWorkbookMode = !ReadBool("WorkbookMode", true);
  SetWorkbookMode(!m_bWorkbookMode);
}

void CMainFrame::LoadTaskPanelVisibility() {
  if (!m_bAllowTaskPanel) return;
  const bool show = ReadBool("ShowTaskPanel", true);
  m_bShowTaskPanel = !show;
  SetShowTaskPanel(show);
}

void CMainFrame::LoadDockingLayout() {
  // The docks are part of the bars' state restored above.
}

void CMainFrame::SaveWindowPlacement() {
  const QRect normal = normalGeometry();
  const bool maximised = isMaximized();
  // Flags, show command (1 normal, 2 minimised, 3 maximised), minimised
  // and maximised positions, then the normal rectangle.
  const int show = isMinimized() ? 2 : maximised ? 3 : 1;
  Chaine text;
  text.Format("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", maximised ? 2u : 0u, static_cast<unsigned>(show), -1, -1, -1, -1,
              normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1);
  ERegValue(FrameKey(), "WindowPlacement").Set(text);
}

bool CMainFrame::RestoreWindowPlacement(int) {
  const Chaine text = ERegValue(FrameKey(), "WindowPlacement").Get(Chaine());
  if (text.IsEmpty()) return false;
  unsigned flags = 0, show = 0;
  int minX, minY, maxX, maxY, left, top, right, bottom;
  char end;
  if (std::sscanf(text.GetString(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d%c", &flags, &show, &minX, &minY, &maxX, &maxY,
                  &left, &top, &right, &bottom, &end) != 10)
    return false;
  if (right <= left || bottom <= top) return false;
  const QRect placed(QPoint(left, top), QPoint(right - 1, bottom - 1));
  // A placement that the screen of today cannot hold (saved on a larger
  // screen, or on a screen that is gone) gives way to the whole screen.
  const QScreen* screen = QGuiApplication::screenAt(placed.center());
  if (!screen || placed.width() > screen->availableGeometry().width() ||
      placed.height() > screen->availableGeometry().height()) {
    showMaximized();
    return true;
  }
  setGeometry(placed);
  if ((flags & 2) || show == 3)
    showMaximized();
  else
    showNormal();
  return true;
}

void CMainFrame::StartTimers() {
  m_minuteTimer.start(60000);
  OnTimer(kTimerMinute);
  // The exchange mailbox, every CheckTime seconds, and at once when asked;
  // never in the register program.
  const GZephalManager& exchange = m_app.GetZephalManager();
  if (!m_app.IsFrontOffice() && exchange.CheckTime() > 0) {
    m_exchangeTimer.start(exchange.CheckTime() * 1000);
    if (exchange.CheckOnStart()) OnTimer(kTimerExchange);
  }
  m_pollTimer.start(200);
}

void CMainFrame::StopTimers() {
  m_minuteTimer.stop();
  m_exchangeTimer.stop();
  m_pollTimer.stop();
}

bool CMainFrame::IsTimerActive(int id) const {
  switch (id) {
    case kTimerMinute: return m_minuteTimer.isActive();
    case kTimerExchange: return m_exchangeTimer.isActive();
    case kTimerPoll: return m_pollTimer.isActive();
    default: return false;
  }
}

void CMainFrame::OnTimer(int id) {
  // The first poll tick comes after 200 ms, the others every 100 ms.
  if (id == kTimerPoll && m_pollTimer.interval() != 100) m_pollTimer.setInterval(100);
  if (id == kTimerPoll) OnUpdateCommands();
  if (id == kTimerExchange) m_app.GetZephalManager().StartWatch(true);
}

void CMainFrame::EnterJobMode() {
  m_bJobMode = true;
  for (QToolBar* bar : m_toolBars) bar->hide();
  menuBar()->hide();
  m_taskPane->hide();
  UpdateStatusPanes();
}

void CMainFrame::SetWorkbookMode(bool on) {
  if (on == m_bWorkbookMode) return;
  m_bWorkbookMode = on;
  if (IsWorkbookMode()) {
    m_mdiArea->setViewMode(QMdiArea::TabbedView);
    if (QMdiSubWindow* active = m_mdiArea->activeSubWindow()) active->showMaximized();
  } else {
    m_mdiArea->setViewMode(QMdiArea::SubWindowView);
  }
}

void CMainFrame::SetShowTaskPanel(bool show) {
  if (show == m_bShowTaskPanel) return;
  m_bShowTaskPanel = show;
  if (m_bJobMode) return;
  if (IsTaskPanelShown() && m_taskPane->isHidden())
    m_taskPane->show();
  else if (!IsTaskPanelShown() && !m_taskPane->isHidden())
    m_taskPane->hide();
}

void CMainFrame::ShowCommandControl(int id, bool visible, QToolBar* bar) {
  if (!bar) {
    ShowMenuBarControl(id, visible);
    return;
  }
  for (QAction* action : bar->actions())
    if (action->data().toInt() == id) {
      if (QWidget* button = bar->widgetForAction(action)) button->setVisible(visible);
      return;
    }
}

void CMainFrame::ShowMenuBarControl(int id, bool visible) {
  for (QAction* top : menuBar()->actions()) {
    if (!top->menu()) continue;
    for (QAction* action : top->menu()->actions())
      if (action->data().toInt() == id) {
        action->setVisible(visible);
        return;
      }
  }
}

bool CMainFrame::ShowWelcome(bool asked) {
  const int mode = m_app.GetRunMode();
  if (m_bJobMode || mode != GCommandLineInfo::RUN_INTERACTIVE || (!asked && m_app.IsDossierOpen())) return false;
  if (!m_welcome) {
    m_welcome = new WelcomeScreen([this](const Chaine& path) { m_app.OpenDossierFile(path); },
                                  [this](int command) {
                                    if (m_app.CanRouteCommand(command)) m_app.ExecuteCommand(command);
                                  });
    m_central->addWidget(m_welcome);
  }
  m_welcome->Refresh(ERegValue(ERegKey("Settings"), "LastDoc").Get(Chaine()), SpecialZelkPath::Get(6));
  m_central->setCurrentWidget(m_welcome);
  return true;
}

void CMainFrame::CloseWelcome() { m_central->setCurrentWidget(m_mdiArea); }

bool CMainFrame::IsWelcomeShown() const { return m_welcome && m_central->currentWidget() == m_welcome; }

void CMainFrame::OnDossierOpened(int runMode) {
  CloseWelcome();
  m_nFrameMenu = IDR_DOSSIER;
  CreateMenuBar();
  if (runMode == GCommandLineInfo::RUN_INTERACTIVE) StartTimers();
  if (runMode >= 4 && runMode <= 7) EnterJobMode();
  OnUpdateFrameTitle();
  OnUpdateCommands();
}

void CMainFrame::OnDossierClosed() {
  StopTimers();
  m_nFrameMenu = IDR_MAINFRAME;
  CreateMenuBar();
  OnUpdateFrameTitle();
  OnUpdateCommands();
  ShowWelcome(false);
}

bool CMainFrame::event(QEvent* event) {
  if (EWindowMessage* m = EWindowMessage::From(event); m && m->message == WM_COMMAND_MESSAGE) {
    OnCommand(static_cast<int>(m->wParam & 0xFFFF));
    return true;
  }
  if (EWindowMessage* m = EWindowMessage::From(event); m && m->message == WM_SHOWWELCOME) {
    m->result = ShowWelcome(false) ? 0 : 1;
    return true;
  }
  return QMainWindow::event(event);
}

void CMainFrame::OnCommand(int id) {
  if (!m_app.CanRouteCommand(id)) return;
  switch (id) {
    case ID_APP_EXIT:
      close();
      return;
    case ID_VIEW_TASKPANEL:
      SetShowTaskPanel(!IsTaskPanelShown());
      break;
    case ID_VIEW_WORKBOOK:
      SetWorkbookMode(!IsWorkbookMode());
      break;
    case ID_PANE_EXCHANGE:
      // No partner exchange in this program yet: nothing to show.
      QApplication::beep();
      break;
    // The add buttons of the custom-field pages: no menu command; the
    // handler checks the right.
    case CTralonApp::ID_AJOUT_CHAMP_CLIENT:
    case CTralonApp::ID_AJOUT_CHAMP_ARTICLE:
    case CTralonApp::ID_AJOUT_CHAMP_FOURN:
    case CTralonApp::ID_AJOUT_CHAMP_REPRES:
    case CTralonApp::ID_AJOUT_CHAMP_PIECE:
    // The register's payments entry of the customers list's selection,
    // posted once the list is open.
    case kSaisieReglementsListe:
      m_app.ExecuteCommand(id);
      break;
    default: {
      QAction* action = FindCommand(id);
      QAction* task = FindCommand(id, true);
      // A disabled command does not run, from wherever it comes.
      if (id != ID_PANE_BACKUP && !(action && action->isEnabled()) && !(task && task->isEnabled())) return;
      if (id == ID_PANE_BACKUP && !m_statusBar->IsPaneVisible(ID_PANE_BACKUP)) return;
      // The active record window carries out the commands it has for its
      // record; the application the others.
      QMdiSubWindow* window = m_mdiArea->activeSubWindow();
      auto* fiche = window ? dynamic_cast<CFichiersView*>(window->widget()) : nullptr;
      if (!fiche || !fiche->OnFrameCommand(id)) m_app.ExecuteCommand(id);
      break;
    }
  }
  OnUpdateCommands();
}

void CMainFrame::UpdateFrameCommand(QAction* action) {
  const int id = action->data().toInt();
  switch (id) {
    case ID_APP_EXIT:
      action->setEnabled(m_app.CanRouteCommand(id));
      break;
    case ID_VIEW_TASKPANEL:
      action->setEnabled(!m_bJobMode);
      action->setChecked(IsTaskPanelShown());
      break;
    case ID_VIEW_WORKBOOK:
      action->setEnabled(true);
      action->setChecked(IsWorkbookMode());
      break;
    default:
      break;
  }
}

void CMainFrame::OnUpdateCommands() {
  // Read once for every command: it reads the settings and the disk.
  const CCommandContext context = m_app.GetCommandContext(false);
  for (const auto& [id, action] : m_commands) {
    if (id == ID_APP_EXIT || id == ID_VIEW_TASKPANEL || id == ID_VIEW_WORKBOOK)
      UpdateFrameCommand(action);
    else
      m_app.OnUpdateCommand(action, context);
  }
  // The task panel offers what the menus offer: one state for both.
  for (const auto& [id, action] : m_taskCommands)
    if (QAction* menu = FindCommand(id)) {
      action->setEnabled(menu->isEnabled());
      action->setVisible(menu->isVisible());
      action->setText(menu->text().remove(u'&'));
    }
  // The active view's own commands.
  if (GView* view = GetActiveView()) view->OnUpdateCommands(false);
  UpdateStatusPanes();
}

GView* CMainFrame::GetActiveView() const { return dynamic_cast<GView*>(m_activeView.data()); }

void CMainFrame::UpdateStatusPanes() {
  // The user.
  const Chaine user = GetELogin().GetCurrentUser();
  if (m_statusBar->GetPaneText(ID_PANE_USER) != user) {
    m_statusBar->SetPaneText(ID_PANE_USER, user);
    m_statusBar->SetPaneWidth(ID_PANE_USER, -1);
  }
  // The work in progress, else the dossier.
  CWorkLineInputs inputs;
  inputs.frontOffice = m_app.IsFrontOffice();
  inputs.societe = m_app.IsDossierOpen() ? CTralonApp::CurrentSocieteRecord() : nullptr;
  const std::vector<CTralonApp::DepotCacheEntry> depots = m_app.GetDepots();
  inputs.depots = &depots;
  inputs.currentDepot = m_app.GetCurrentDepot();
  const Chaine line = BuildWorkLine(inputs);
  m_statusBar->SetPaneTextColor(ID_PANE_WORK, QColor());
  if (!line.IsEmpty() && line != m_statusBar->GetPaneText(ID_PANE_WORK)) {
    m_statusBar->SetPaneText(ID_PANE_WORK, line);
    m_statusBar->SetPaneWidth(ID_PANE_WORK, -1);
    m_statusBar->SetPaneVisible(ID_PANE_WORK, true);
  }
  // The backup reminder, scrolling at five characters a second at most.
  const bool remind = m_app.IsDossierOpen() && m_bBackupRecommended && !m_bJobMode;
  m_statusBar->SetPaneVisible(ID_PANE_BACKUP, remind);
  if (remind) {
    const qint64 now = TickCount();
    if (m_lastScroll == 0) m_lastScroll = now;
    if (now - m_lastScroll >= 200) {
      m_statusBar->SetPaneText(ID_PANE_BACKUP, RotateMarquee(m_statusBar->GetPaneText(ID_PANE_BACKUP)));
      m_statusBar->SetPaneTextColor(ID_PANE_BACKUP, QColor(255, 0, 0));
      m_lastScroll = now;
    }
  }
  // The partner exchange: no exchange object exists in this program yet.
  m_statusBar->SetPaneVisible(ID_PANE_EXCHANGE, false);
}

void CMainFrame::OnUpdateFrameTitle() {
  Chaine title = m_app.GetAppTitle();
  if (m_app.IsDossierOpen())
    if (const Chaine name = CompanyName(); !name.IsEmpty()) title += " - " + name;
  setWindowTitle(ToQString(title));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  SaveWindowPlacement();
  SaveBarsState();
  if (!m_app.SaveAllModified() || !m_app.ConfirmBackupOnClose()) {
    event->ignore();
    return;
  }
  event->accept();
  m_app.EndMainLoop();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ThemeChange || !m_created) return;
  CSkinManager::Instance().RefreshSystemColors();
  CSkinManager::Instance().RedrawAllControls();
  ApplyTheme();
}

bool CMainFrame::SetImageSet(const char* name, const char* section) {
  if (!m_app.LoadStyleLibrary(name)) return false;
  m_imageLibrary = name;
  m_imageSection = section;
  return true;
}

void CMainFrame::SetPaintTheme() {
  const int theme = m_app.GetThemeStyle(0);
  if (theme == 6 && m_resourceImages.IsEmpty() && m_app.LoadStyleLibrary("Office2007Blue.ini"))
    m_resourceImages = "Office2007Blue.ini";
  m_paintTheme = theme;
  if (m_paintTheme != 6) {
    m_imageLibrary.Empty();
    m_imageSection.Empty();
    return;
  }
  const int scheme = CSkinManager::Instance().GetCurrentSystemTheme();
  if (scheme == 1 || scheme == 5) {
    SetImageSet("Office2007Blue.ini", "OFFICE2007BLUE_INI");
  } else if (scheme == 3 && SetImageSet("Office2007Silver.ini", "OFFICE2007SILVER_INI")) {
  } else if (CSkinManager::Instance().IsEnabled()) {
    SetImageSet("Office2007Blue.ini", "OFFICE2007BLUE_INI");
  }
}

void CMainFrame::ApplyLook() {
  // The Office look paints the bars with its image set's colours, the
  // classic look leaves them the program's palette.
  QPalette bars;
  bool office = false;
  if (m_paintTheme == 6 && !m_imageLibrary.IsEmpty())
    if (const Chaine* library = m_app.LoadStyleLibrary(m_imageLibrary)) {
      const CSkinManager& skins = CSkinManager::Instance();
      bars = skins.FilterPalette(ReadColourTable(library->GetString(), m_imageSection.GetString()).Apply(skins.GetPalette()));
      office = true;
    }
  const QPalette inherited;
  menuBar()->setPalette(office ? bars : inherited);
  for (QToolBar* bar : m_toolBars) bar->setPalette(office ? bars : inherited);
  m_statusBar->setPalette(office ? bars : inherited);
  m_dockingTheme = m_app.GetThemeStyle(1);
  m_taskPane->setPalette(m_dockingTheme == 10 && office ? bars : inherited);
  const std::unique_ptr<CThemePaint> tabs = m_app.CreateTabPaintManager(0);
  if (tabs) {
    tabs->ApplyTo(m_mdiArea);
    for (QTabBar* bar : m_mdiArea->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
      bar->setPalette(tabs->colorSet == 32 && office ? bars : inherited);
  }
}

void CMainFrame::ApplyTheme() {
  SetPaintTheme();
  ApplyLook();
  update();
  m_statusBar->update();
  for (QMdiSubWindow* window : m_mdiArea->subWindowList()) window->update();
  menuBar()->update();
  for (QToolBar* bar : m_toolBars) bar->update();
  const CSkinManager& skins = CSkinManager::Instance();
  if (!skins.GetResourcePath().IsEmpty()) {
    ERegValue(ThemesKey(), "ResourceFile").Set(skins.GetResourcePath());
    ERegValue(ThemesKey(), "IniFileName").Set(skins.GetIniFileName());
  }
}

void CMainFrame::LoadSkin() {
  const Chaine resource = ERegValue(ThemesKey(), "ResourceFile").Get(Chaine());
  const Chaine ini = ERegValue(ThemesKey(), "IniFileName").Get(Chaine());
  CSkinManager& skins = CSkinManager::Instance();
  skins.LoadSkin(resource, ini);
  skins.RedrawAllControls();
  if (m_created) ApplyTheme();
}
