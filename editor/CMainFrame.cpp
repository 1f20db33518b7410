#include "editor/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include "base/NativePath.h"
#include "editor/CPMRecentFileList.h"
#include "editor/CPlemoraApp.h"
#include "editor/CTemplateEditView.h"
#include "editor/PlemoraResources.h"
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
  if (!m_view) {
    m_view = new CTemplateEditView(document, this);
    setCentralWidget(m_view);
  }
  return m_view;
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
