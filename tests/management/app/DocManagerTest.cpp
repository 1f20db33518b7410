// The document templates: which take part in the file handling, saving and
// closing every document with its window, and the report preview's panes
// and pending accounting transfer.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/EAppServices.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTQDocManager.h"
#include "management/app/CTralonAPView.h"
#include "management/app/CTralonApp.h"
#include "management/app/GObjLib.h"
#include "tests/management/app/AppFolders.h"
#include "ui/GStatusBar.h"

namespace {

struct Log {
  std::vector<std::string> closed;
};

class Document : public GDocument {
 public:
  Document(const char* title, bool modified, Log& log) : m_title(title), m_modified(modified), m_log(log) {}
  Chaine GetTitle() const override { return m_title; }
  bool IsModified() const override { return m_modified; }
  bool DoSave() override {
    m_modified = false;
    return true;
  }
  void OnCloseDocument() override { m_log.closed.push_back(m_title.GetString()); }

 private:
  Chaine m_title;
  bool m_modified;
  Log& m_log;
};

class DocManager : public AppFolders {
 protected:
  std::unique_ptr<CTralonApp> Start() {
    auto app = std::make_unique<CTralonApp>();
    EXPECT_TRUE(app->InitInstance());
    return app;
  }
  QMdiSubWindow* Open(CTralonApp& app, GDocTemplate& docTemplate, const char* title, bool modified) {
    return app.OpenDocumentWindow(docTemplate, std::make_unique<Document>(title, modified, m_log), new QWidget);
  }
  static int Windows(CTralonApp& app) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(app.GetMainFrame()->GetMdiArea()->subWindowList().size());
  }
  Log m_log;
  EMessageRecorder m_messages;
};

TEST(DocTemplates, OnlyTheDossierAndPrintTemplatesTakePartInTheFileHandling) {
  // `kept` outlives the manager, which reads its flag as it goes.
  GDocTemplate kept(GDocTemplate::kWindow, "Outils");
  kept.SetAutoDelete(false);
  CTQDocManager manager;
  auto* dossier = new GDocTemplate(GDocTemplate::kDossier, "Dossier", ".fenk");
  auto* records = new GDocTemplate(GDocTemplate::kWindow, "Articles", ".fenk");
  manager.AddDocTemplate(dossier);
  manager.AddDocTemplate(records);
  manager.AddDocTemplate(&kept);
  manager.AddDocTemplate(nullptr);
  EXPECT_EQ(manager.GetFileTemplates(), std::vector<GDocTemplate*>{dossier});
  EXPECT_EQ(manager.GetSetAsideTemplates(), (std::vector<GDocTemplate*>{records, &kept}));
  EXPECT_EQ(manager.MatchFile("/dossiers/Demo.FENK"), dossier);
  EXPECT_EQ(manager.MatchFile("/dossiers/fenk"), nullptr);
  EXPECT_EQ(manager.MatchFile("/dossiers/Demo.txt"), nullptr);
  // The manager deletes the others; `kept` stays its owner's.
}

TEST_F(DocManager, EveryTemplateSavesAndClosesItsDocumentsAndWindows) {
  auto app = Start();
  auto* lists = new GDocTemplate(GDocTemplate::kWindow, "Listes");
  auto* tools = new GDocTemplate(GDocTemplate::kWindow, "Outils");
  app->GetDocManager().AddDocTemplate(lists);
  app->GetDocManager().AddDocTemplate(tools);
  Open(*app, *lists, "Clients", false);
  Open(*app, *tools, "Facture 4", true);
  Open(*app, *tools, "Devis 2", true);
  EXPECT_EQ(app->GetDocumentCount(), 3);
  EXPECT_EQ(Windows(*app), 3);

  // The first refusal stops the round: the second modified one is not asked.
  m_messages.QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(app->ExecuteCommand(CTralonApp::ID_FILE_CLOSE_ALL) && app->GetDocumentCount() == 0);
  EXPECT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(app->GetDocumentCount(), 3);
  EXPECT_FALSE(app->IsClosingAll());
  EXPECT_TRUE(m_log.closed.empty());

  // Closing a modified document's window asks first; Cancel keeps both.
  QMdiSubWindow* devis = tools->GetWindow(1);
  m_messages.QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(devis->close());
  EXPECT_EQ(tools->GetDocumentCount(), 2);
  m_messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(devis->close());
  EXPECT_EQ(tools->GetDocumentCount(), 1);
  EXPECT_EQ(m_log.closed, std::vector<std::string>{"Devis 2"});
  EXPECT_EQ(Windows(*app), 2);

  // "Tout fermer" closes the rest, the windows with them.
  m_messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(app->OnFileCloseAll());
  EXPECT_EQ(app->GetDocumentCount(), 0);
  EXPECT_EQ(Windows(*app), 0);
  EXPECT_EQ(m_log.closed, (std::vector<std::string>{"Devis 2", "Clients", "Facture 4"}));
  app->CloseAllFiles();
}

TEST_F(DocManager, ThePreviewAddsItsPanesAndDiscardsATransferOnlyPreviewed) {
  auto app = Start();
  CMainFrame& frame = *app->GetMainFrame();
  GStatusBar* bar = frame.GetStatusBar();
  Chaine transferName;
  transferName.LoadString(CTralonAPView::IDS_TRANSFER_PREVIEW);

  // Another report never enables the transfer.
  app->SetPendingTransfer(std::make_unique<CTralonApp::CPendingTransfer>());
  CTralonAPView* other = app->OpenPreview("Grand livre");
  frame.GetMdiArea()->setActiveSubWindow(frame.GetMdiArea()->subWindowList().front());
  frame.OnUpdateCommands();
  EXPECT_FALSE(other->IsTransferReady());
  EXPECT_TRUE(other->FindCommand(CTralonAPView::ID_PREVIEW_CHECKED)->isChecked());
  EXPECT_FALSE(other->FindCommand(CTralonAPView::ID_FILE_PRINT)->isEnabled());
  // Its panes, at their widths.
  ASSERT_NE(bar->FindPane(CTralonAPView::ID_PANE_PAGE), nullptr);
  ASSERT_NE(bar->FindPane(CTralonAPView::ID_PANE_ZOOM), nullptr);
  EXPECT_EQ(bar->FindPane(CTralonAPView::ID_PANE_PAGE)->width(), 150);
  EXPECT_EQ(bar->FindPane(CTralonAPView::ID_PANE_ZOOM)->width(), 120);

  // The transfer's preview is ready while the transfer is pending.
  CTralonAPView* transfer = app->OpenPreview(transferName);
  frame.GetMdiArea()->setActiveSubWindow(frame.GetMdiArea()->subWindowList().back());
  frame.OnUpdateCommands();
  EXPECT_TRUE(transfer->IsTransferReady());
  // Its own command runs the transfer previewed.
  EXPECT_TRUE(transfer->FindCommand(CTralonAPView::ID_TRANSFERT_COMPTA)->isEnabled());

  // Closed without running it: the pending transfer is gone, and a later
  // preview of the transfer is not ready.
  m_messages.QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(app->OnFileCloseAll());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(app->GetPendingTransfer(), nullptr);
  EXPECT_EQ(bar->FindPane(CTralonAPView::ID_PANE_PAGE), nullptr);
  EXPECT_EQ(bar->FindPane(CTralonAPView::ID_PANE_ZOOM), nullptr);
  CTralonAPView* later = app->OpenPreview(transferName);
  frame.OnUpdateCommands();
  EXPECT_FALSE(later->IsTransferReady());
  app->CloseAllFiles();
}

TEST_F(DocManager, AReportPreviewShowsItsPagesInThePreviewWindow) {
  auto app = Start();
  CMainFrame& frame = *app->GetMainFrame();
  QTemporaryDir dir;
  const QString model = dir.filePath(QStringLiteral("apercu.xml"));
  QFile file(model);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"(<model><section number="1" height="200"><text w="100" h="8">Ligne</text></section></model>)");
  file.close();
  auto* provider = new SPrintBase;
  provider->SetModelPath(FromQString(model));
  const int before = static_cast<int>(frame.GetMdiArea()->subWindowList().size());
  EXPECT_EQ(CreateReport(nullptr, nullptr, 0, true, "Aper\xE7u des articles",
                         [](SReport* handle) {
                           handle->pReport->Start();
                           for (int i = 0; i < 3; ++i) handle->pReport->Play(1);
                           return handle->pReport->End();
                         },
                         provider, nullptr, 0),
            1);
  const auto windows = frame.GetMdiArea()->subWindowList();
  ASSERT_EQ(static_cast<int>(windows.size()), before + 1);
  auto* view = dynamic_cast<CTralonAPView*>(windows.back()->widget());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPageCount(), 3);
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Aperçu des articles"));
  frame.GetMdiArea()->setActiveSubWindow(windows.back());
  frame.OnUpdateCommands();
  EXPECT_TRUE(view->FindCommand(CTralonAPView::ID_FILE_PRINT)->isEnabled());
  EXPECT_TRUE(view->WritePdf(dir.filePath(QStringLiteral("apercu.pdf"))));
  app->CloseAllFiles();
}

TEST_F(DocManager, TheOpenDossierHasItsModelLibrary) {
  auto app = Start();
  ASSERT_TRUE(app->IsDossierOpen());
  ASSERT_NE(app->GetObjLib(), nullptr);
  const QFileInfo dossier(ToQString(app->GetDossierPath()));
  const QString folder = dossier.isDir() ? dossier.absoluteFilePath() : dossier.absolutePath();
  ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Modeles")));
  QFile file(QDir(folder).filePath(QStringLiteral("Modeles/liste-test.xml")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"(<model family="Articles!Liste" name="Essai"/>)");
  file.close();
  app->GetObjLib()->Refresh();
  EXPECT_FALSE(app->GetObjLib()->GetPath("Articles!Liste", "Essai").IsEmpty());
  file.remove();
  app->CloseAllFiles();
  EXPECT_EQ(app->GetObjLib(), nullptr);
}

}  // namespace
