#include "editor/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <vector>

#include "base/NativePath.h"
#include "device/CDevicePlan.h"
#include "editor/CCommandTreeCtrl.h"
#include "editor/CDicoBar.h"
#include "editor/CPMDocTemplate.h"
#include "editor/CPMParams.h"
#include "editor/CPMRecentFileList.h"
#include "editor/CPlemoraApp.h"
#include "editor/CPreviewEdit.h"
#include "editor/CSectionListCtrl.h"
#include "editor/CTemplateDoc.h"
#include "editor/CTemplateEditView.h"
#include "editor/PlemoraResources.h"
#include "editor/ui/CPMPrintDialog.h"
#include "framework/ketrine/DDico.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

namespace {

enum : unsigned {
  kTitleText = 44001,
  kMenuBarText = 4012,
  kToolBarText = 4013,
  kRecentText = 57616,
  kFileMenuText = 44023,
  kExitText = 44024,
  kHelpMenuText = 44025,
  kAboutText = 44026,
  kNewText = 44060,
  kOpenText = 44061,
  kCloseText = 44062,
  kSaveText = 44063,
  kSaveAsText = 44064,
  kPropertiesText = 44065,
  kDeleteText = 44066,
  kPrintText = 44067,
  kPreviewText = 44068,
  kPrintSetupText = 44069,
  kEditMenuText = 44070,
  kCutText = 44071,
  kCopyText = 44072,
  kPasteText = 44073,
  kViewMenuText = 44074,
};

// The panes by number, with the command that shows and closes each.
struct PaneCommand {
  int pane;
  int toggle;
};
constexpr PaneCommand kPanes[] = {
    {CSectionListCtrl::kPaneId, CMainFrame::ID_VIEW_SECTIONS},
    {CPreviewEdit::kPaneId, CMainFrame::ID_VIEW_PREVIEW},
    {CDicoBar::kPaneId, CMainFrame::ID_VIEW_DICO},
    {CCommandTreeCtrl::kPaneId, CMainFrame::ID_VIEW_COMMANDS},
};

CTemplateDoc* CurrentDocument() {
  CPlemoraApp* app = CPlemoraApp::Get();
  return app && app->GetDocTemplate() ? app->GetDocTemplate()->GetDocument() : nullptr;
}

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("plemoraFrame"));
  setWindowTitle(ToQString(PlemoraText(kTitleText)));
  setAcceptDrops(true);
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
  statusBar()->setObjectName(QStringLiteral("ctl%1").arg(AFX_IDW_STATUS_BAR));
  menuBar()->setObjectName(QStringLiteral("menuBar"));
  menuBar()->setAccessibleName(ToQString(PlemoraText(kMenuBarText)));

  m_fileMenu = menuBar()->addMenu(ToQString(PlemoraText(kFileMenuText)));
  QAction* fileNew = AddCommand(m_fileMenu, ID_FILE_NEW, kNewText);
  fileNew->setShortcut(QKeySequence::New);
  connect(fileNew, &QAction::triggered, this, [] {
    if (CPlemoraApp* app = CPlemoraApp::Get()) app->OnFileNew();
  });
  QAction* open = AddCommand(m_fileMenu, ID_FILE_OPEN, kOpenText);
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, [this] {
    if (CTemplateDoc* document = CurrentDocument()) document->OnFileOpen(this);
  });
  QAction* closeDocument = AddCommand(m_fileMenu, ID_FILE_CLOSE, kCloseText);
  connect(closeDocument, &QAction::triggered, this, &QWidget::close);
  QAction* save = AddCommand(m_fileMenu, ID_FILE_SAVE, kSaveText);
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, [] {
    if (CTemplateDoc* document = CurrentDocument()) document->DoFileSave();
  });
  connect(AddCommand(m_fileMenu, ID_FILE_SAVE_AS, kSaveAsText), &QAction::triggered, this, [this] {
    if (CTemplateDoc* document = CurrentDocument()) document->OnFileSaveAs(this);
  });
  m_fileMenu->addSeparator();
  connect(AddCommand(m_fileMenu, ID_FILE_PROPERTIES, kPropertiesText), &QAction::triggered, this, [this] {
    if (CTemplateDoc* document = CurrentDocument()) document->OnFileProperties(this);
  });
  connect(AddCommand(m_fileMenu, ID_FILE_DELETE, kDeleteText), &QAction::triggered, this, [this] {
    if (CTemplateDoc* document = CurrentDocument()) document->OnFileDelete(this);
  });
  m_fileMenu->addSeparator();
  QAction* print = AddCommand(m_fileMenu, ID_FILE_PRINT, kPrintText);
  print->setShortcut(QKeySequence::Print);
  connect(print, &QAction::triggered, this, &CMainFrame::OnFilePrint);
  connect(AddCommand(m_fileMenu, ID_FILE_PRINT_PREVIEW, kPreviewText), &QAction::triggered, this,
          &CMainFrame::OnFilePrintPreview);
  connect(AddCommand(m_fileMenu, ID_FILE_PRINT_SETUP, kPrintSetupText), &QAction::triggered, this,
          &CMainFrame::OnFilePrintSetup);
  m_fileMenu->addSeparator();
  m_recent = m_fileMenu->addAction(ToQString(PlemoraText(kRecentText)));
  m_recent->setObjectName(QStringLiteral("recentFiles"));
  m_recent->setEnabled(false);
  m_fileMenu->addSeparator();
  QAction* exit = AddCommand(m_fileMenu, ID_APP_EXIT, kExitText);
  connect(exit, &QAction::triggered, this, &QWidget::close);
  // The recent templates and the states as they are when the menu opens.
  connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { OnUpdateCommands(); });

  QMenu* edit = menuBar()->addMenu(ToQString(PlemoraText(kEditMenuText)));
  const struct {
    int id;
    unsigned text;
    QKeySequence::StandardKey key;
    void (QPlainTextEdit::*slot)();
  } editCommands[] = {{ID_EDIT_CUT, kCutText, QKeySequence::Cut, &QPlainTextEdit::cut},
                      {ID_EDIT_COPY, kCopyText, QKeySequence::Copy, &QPlainTextEdit::copy},
                      {ID_EDIT_PASTE, kPasteText, QKeySequence::Paste, &QPlainTextEdit::paste}};
  for (const auto& command : editCommands) {
    QAction* action = AddCommand(edit, command.id, command.text);
    // The view has the keys itself: the menu's would take them from it.
    action->setShortcut(command.key);
    action->setShortcutContext(Qt::WidgetShortcut);
    const auto slot = command.slot;
    connect(action, &QAction::triggered, this, [this, slot] {
      if (m_view) (m_view->*slot)();
    });
  }
  connect(edit, &QMenu::aboutToShow, this, [this] { OnUpdateCommands(); });

  m_viewMenu = menuBar()->addMenu(ToQString(PlemoraText(kViewMenuText)));
  for (const PaneCommand& pane : kPanes) {
    QAction* toggle = AddCommand(m_viewMenu, pane.toggle, static_cast<unsigned>(pane.pane));
    toggle->setCheckable(true);
    const int id = pane.pane;
    connect(toggle, &QAction::triggered, this, [this, id] { TogglePane(id); });
  }
  connect(m_viewMenu, &QMenu::aboutToShow, this, [this] { OnUpdateCommands(); });

  QMenu* help = menuBar()->addMenu(ToQString(PlemoraText(kHelpMenuText)));
  QAction* about = AddCommand(help, ID_APP_ABOUT, kAboutText);
  connect(about, &QAction::triggered, this, [] {
    if (CPlemoraApp* app = CPlemoraApp::Get()) app->OnAppAbout();
  });

  QToolBar* tools = addToolBar(ToQString(PlemoraText(kToolBarText)));
  tools->setObjectName(QStringLiteral("toolBar%1").arg(IDR_MAINFRAME));
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (int id : std::initializer_list<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_FILE_PRINT,
                 0, ID_APP_ABOUT})
    if (id == 0)
      tools->addSeparator();
    else
      tools->addAction(GetAction(id));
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
  OnUpdateCommands();
}

QDockWidget* CMainFrame::AddPane(QWidget* content, int id, int toggle) {
  auto* dock = new QDockWidget(ToQString(PlemoraText(static_cast<unsigned>(id))), this);
  dock->setObjectName(QStringLiteral("pane%1").arg(id));
  dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable |
                    QDockWidget::DockWidgetFloatable);
  dock->setWidget(content);
  // A pane closed by its own button unchecks its command too.
  connect(dock, &QDockWidget::visibilityChanged, this, [this, toggle, dock] {
    if (QAction* action = GetAction(toggle)) action->setChecked(!dock->isHidden());
  });
  return dock;
}

CTemplateEditView* CMainFrame::CreateView(CTemplateDoc* document) {
  if (m_view) return m_view;
  m_document = document;
  m_view = new CTemplateEditView(document, this);
  setCentralWidget(m_view);

  m_sections = new CSectionListCtrl;
  m_sections->SetOnSectionChosen([this](int row) {
    if (m_document) m_document->SelectSection(row);
  });
  m_preview = new CPreviewEdit;
  m_dicoBar = new CDicoBar;
  CPlemoraApp* app = CPlemoraApp::Get();
  m_dicoBar->SetUp(app ? app->GetDico().GetDico() : nullptr, theParams.m_country, theParams.m_macros);
  m_commands = new CCommandTreeCtrl;
  m_commands->FillCommands();

  QDockWidget* sections = AddPane(m_sections, CSectionListCtrl::kPaneId, ID_VIEW_SECTIONS);
  QDockWidget* preview = AddPane(m_preview, CPreviewEdit::kPaneId, ID_VIEW_PREVIEW);
  QDockWidget* dico = AddPane(m_dicoBar, CDicoBar::kPaneId, ID_VIEW_DICO);
  QDockWidget* commands = AddPane(m_commands, CCommandTreeCtrl::kPaneId, ID_VIEW_COMMANDS);
  addDockWidget(Qt::BottomDockWidgetArea, sections);
  addDockWidget(Qt::LeftDockWidgetArea, preview);
  addDockWidget(Qt::RightDockWidgetArea, commands);
  // The device commands above the dictionary.
  splitDockWidget(commands, dico, Qt::Vertical);
  resizeDocks({preview, commands, dico}, {kPaneWidth, kPaneWidth, kPaneWidth}, Qt::Horizontal);
  resizeDocks({sections, commands, dico}, {kPaneHeight, kPaneHeight, kPaneHeight}, Qt::Vertical);
  RestoreLayout();
  OnUpdateCommands();
  return m_view;
}

QDockWidget* CMainFrame::GetPane(int id) const {
  return findChild<QDockWidget*>(QStringLiteral("pane%1").arg(id), Qt::FindDirectChildrenOnly);
}

void CMainFrame::RestoreLayout() {
  const ERegKey layout(kLayoutKey);
  std::vector<unsigned char> bytes;
  if (layout[kLayoutWindow].GetBinary(bytes) && !bytes.empty())
    restoreGeometry(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  bytes.clear();
  // A layout that does not read leaves the first docking.
  if (layout[kLayoutPanes].GetBinary(bytes) && !bytes.empty())
    restoreState(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

void CMainFrame::SaveLayout() const {
  const ERegKey layout(kLayoutKey);
  const QByteArray panes = saveState(), window = saveGeometry();
  layout[kLayoutPanes].Set(panes.constData(), static_cast<int>(panes.size()));
  layout[kLayoutWindow].Set(window.constData(), static_cast<int>(window.size()));
}

void CMainFrame::TogglePane(int id) {
  QDockWidget* pane = GetPane(id);
  if (!pane) return;
  if (pane->isHidden()) {
    pane->show();
    pane->raise();
    if (pane->widget()) pane->widget()->setFocus();
  } else {
    pane->close();
  }
  OnUpdateCommands();
}

void CMainFrame::SetFamily(const Chaine& family) {
  CPlemoraApp* app = CPlemoraApp::Get();
  if (!m_sections || !app) return;
  const CDevicePlan& plan = app->GetPlan();
  const auto found = plan.familySections.find(family);
  m_sections->SetSections(found == plan.familySections.end() ? PTableau<Chaine>() : found->second);
  ShowSectionTables(0);
}

void CMainFrame::ShowSectionTables(int row) {
  CPlemoraApp* app = CPlemoraApp::Get();
  if (!m_dicoBar || !app) return;
  const CDevicePlan& plan = app->GetPlan();
  Chaine section;
  const auto sections = plan.familySections.find(app->GetFamily());
  if (sections != plan.familySections.end() && row >= 0 && row < sections->second.GetSize())
    section = sections->second[row];
  // The empty section names no table: every table shows.
  PTableau<Chaine> tables;
  const auto collecs = plan.sectionCollecs.find(section);
  if (collecs != plan.sectionCollecs.end()) tables = collecs->second;
  m_dicoBar->SetSectionTables(tables);
  m_dicoBar->GetTree()->Update();
  m_dicoBar->GetTree()->SortItems();
}

void CMainFrame::SetPreviewText(const Chaine& text) {
  if (m_preview) m_preview->setPlainText(ToQString(text));
}

QAction* CMainFrame::GetAction(int id) const { return findChild<QAction*>(QStringLiteral("ctl%1").arg(id)); }

void CMainFrame::OnUpdateCommands() {
  const CTemplateDoc* document = m_document;
  const bool open = document && document->GetModele().IsOpen();
  const bool writable = open && !document->IsReadOnly();
  // A template saves only once changed; a read-only one not at all.
  for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS})
    if (QAction* action = GetAction(id)) action->setEnabled(writable && document->IsModified());
  for (int id : {ID_FILE_PROPERTIES, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW})
    if (QAction* action = GetAction(id)) action->setEnabled(open);
  for (int id : {ID_EDIT_CUT, ID_EDIT_PASTE})
    if (QAction* action = GetAction(id)) action->setEnabled(writable);
  for (const PaneCommand& pane : kPanes)
    if (QAction* action = GetAction(pane.toggle)) {
      const QDockWidget* dock = GetPane(pane.pane);
      action->setEnabled(dock != nullptr);
      action->setChecked(dock && !dock->isHidden());
    }
  CPlemoraApp* app = CPlemoraApp::Get();
  if (CPMRecentFileList* recent = app ? app->GetRecentFileList() : nullptr)
    recent->UpdateMenu(m_fileMenu, m_recent, [](int index) {
      if (CPlemoraApp* app = CPlemoraApp::Get()) app->OnOpenRecentFile(index);
    });
}

QPrinter& CMainFrame::GetPrinter() {
  if (!m_printer) {
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Half an inch all round, as the view's pages have.
    m_printer->setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
  }
  return *m_printer;
}

void CMainFrame::OnFilePrint() {
  if (!m_view || !m_document || !m_document->GetModele().IsOpen()) return;
  CPMPrintDialog dialog(&GetPrinter(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_view->Print(GetPrinter(), dialog.GetElement());
}

void CMainFrame::OnFilePrintPreview() {
  if (!m_view || !m_document || !m_document->GetModele().IsOpen()) return;
  QPrintPreviewDialog preview(&GetPrinter(), this);
  preview.setObjectName(QStringLiteral("printPreview"));
  CPlemoraApp* app = CPlemoraApp::Get();
  const int pages = app ? app->GetPreviewPages() : 0;
  if (auto* widget = preview.findChild<QPrintPreviewWidget*>(); widget && pages > 0)
    widget->setViewMode(pages >= 2 ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
    m_view->Print(*printer, CPMPrintDialog::kTemplate);
  });
  preview.exec();
}

void CMainFrame::OnFilePrintSetup() {
  QPageSetupDialog setup(&GetPrinter(), this);
  setup.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  SaveLayout();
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
