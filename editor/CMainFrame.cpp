#include "editor/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include "base/NativePath.h"
#include "device/CDevicePlan.h"
#include "editor/CCommandTreeCtrl.h"
#include "editor/CDicoBar.h"
#include "editor/CPMParams.h"
#include "editor/CPMRecentFileList.h"
#include "editor/CPlemoraApp.h"
#include "editor/CTemplateEditView.h"
#include "editor/PlemoraResources.h"
#include "framework/ketrine/DDico.h"
#include "framework/qt/QtText.h"

namespace {

enum : unsigned {
  kTitleText = 44001,
  kRecentText = 57616,
  kFileMenuText = 44023,
  kExitText = 44024,
  kHelpMenuText = 44025,
  kAboutText = 44026,
};

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("plemoraFrame"));
  setWindowTitle(ToQString(PlemoraText(kTitleText)));
  setAcceptDrops(true);
  statusBar()->setObjectName(QStringLiteral("ctl%1").arg(AFX_IDW_STATUS_BAR));

  m_fileMenu = menuBar()->addMenu(ToQString(PlemoraText(kFileMenuText)));
  m_recent = m_fileMenu->addAction(ToQString(PlemoraText(kRecentText)));
  m_recent->setObjectName(QStringLiteral("recentFiles"));
  m_recent->setEnabled(false);
  m_fileMenu->addSeparator();
  QAction* exit = AddCommand(m_fileMenu, ID_APP_EXIT, kExitText);
  connect(exit, &QAction::triggered, this, &QWidget::close);
  // The recent templates as they are when the menu opens.
  connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { OnUpdateCommands(); });

  QMenu* help = menuBar()->addMenu(ToQString(PlemoraText(kHelpMenuText)));
  QAction* about = AddCommand(help, ID_APP_ABOUT, kAboutText);
  connect(about, &QAction::triggered, this, [] {
    if (CPlemoraApp* app = CPlemoraApp::Get()) app->OnAppAbout();
  });
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::AddCommand(QMenu* menu, int id, unsigned text) {
  QAction* action = menu->addAction(ToQString(PlemoraText(text)));
  action->setObjectName(QStringLiteral("ctl%1").arg(id));
  return action;
}

void CMainFrame::UpdateFrameTitle(const Chaine& documentTitle) {
  const Chaine program = PlemoraText(kTitleText);
  setWindowTitle(ToQString(documentTitle.IsEmpty() ? program : documentTitle + " - " + program));
}

CTemplateEditView* CMainFrame::CreateView(CTemplateDoc* document) {
  if (m_view) return m_view;
  m_view = new CTemplateEditView(document, this);
  setCentralWidget(m_view);
  const auto pane = [this](QWidget* content, int id) {
    auto* dock = new QDockWidget(ToQString(PlemoraText(static_cast<unsigned>(id))), this);
    dock->setObjectName(QStringLiteral("pane%1").arg(id));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    dock->setWidget(content);
    addDockWidget(Qt::RightDockWidgetArea, dock, Qt::Vertical);
    return dock;
  };
  m_commands = new CCommandTreeCtrl;
  m_commands->FillCommands();
  m_dicoBar = new CDicoBar;
  CPlemoraApp* app = CPlemoraApp::Get();
  m_dicoBar->SetUp(app ? app->GetDico().GetDico() : nullptr, theParams.m_country, theParams.m_macros);
  pane(m_commands, CCommandTreeCtrl::kPaneId);
  pane(m_dicoBar, CDicoBar::kPaneId);
  return m_view;
}

void CMainFrame::ShowSectionTables(const Chaine& family, int row) {
  CPlemoraApp* app = CPlemoraApp::Get();
  if (!m_dicoBar || !app) return;
  CDevicePlan& plan = app->GetPlan();
  PTableau<Chaine> tables;
  const auto sections = plan.familySections.find(family);
  if (sections != plan.familySections.end() && row >= 0 && row < sections->second.GetSize()) {
    const auto collecs = plan.sectionCollecs.find(sections->second[row]);
    if (collecs != plan.sectionCollecs.end()) tables = collecs->second;
  }
  m_dicoBar->SetSectionTables(tables);
  m_dicoBar->GetTree()->Update();
  m_dicoBar->GetTree()->SortItems();
}

QAction* CMainFrame::GetAction(int id) const { return findChild<QAction*>(QStringLiteral("ctl%1").arg(id)); }

void CMainFrame::OnUpdateCommands() {
  CPlemoraApp* app = CPlemoraApp::Get();
  if (CPMRecentFileList* recent = app ? app->GetRecentFileList() : nullptr)
    recent->UpdateMenu(m_fileMenu, m_recent, [](int index) {
      if (CPlemoraApp* app = CPlemoraApp::Get()) app->OnOpenRecentFile(index);
    });
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (CPlemoraApp* app = CPlemoraApp::Get(); app && !app->OnFrameClose()) {
    event->ignore();
    return;
  }
  event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) return event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  CPlemoraApp* app = CPlemoraApp::Get();
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile() && app) {
      event->acceptProposedAction();
      // One document at a time: the first file dropped opens.
      app->OpenDocumentFile(FromNativePath(url.toLocalFile().toStdString()));
      return;
    }
}
