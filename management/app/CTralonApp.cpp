#include "management/app/CTralonApp.h"
#include "ui/views/CFichiersDocTemplate.h"

#include "business/company/CConnexions.h"
#include "business/company/CSociete.h"

#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <cstdio>
#include <filesystem>

#include "base/AppIdentity.h"
#include "base/Path.h"
#include "data/CFolder.h"
#include "data/EFilters.h"
#include "data/ETaskDialog.h"
#include "data/reorg/TralonLoader.h"
#include "exchange/GZephalManager.h"
#include "exchange/ui/CListeSynchroImportDlg.h"
#include "exchange/ui/CPopupFacture.h"
#include "exchange/ui/CPopupSynchro.h"
#include "framework/embrel/EPopupControlManager.h"
#include "framework/barquel/ESaveEngine.h"
#include "framework/orvasse/EReOrgLauncher.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/DesktopOpen.h"
#include "framework/qt/ELongOperationFeedback.h"
#include "framework/qt/QtText.h"
#include "framework/plandor/CApView.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/ZelkPrn.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/GObjLib.h"
#include "framework/fonsar/CListFormat.h"
#include "management/app/AvertissementRupture.h"
#include "business/documents/CPiece.h"
#include "management/app/CDossierAcces.h"
#include "management/app/CMainFrame.h"
#include "management/app/GCommandLineInfo.h"
#include "management/app/TralonSchema.h"
#include "management/app/CTQDocManager.h"
#include "management/app/CTralonReportServices.h"
#include "management/app/DossierProblems.h"
#include "framework/qt/GDocument.h"
#include "reports/framework/ReportAppServices.h"
#include "ui/browse/CBrowseViewTralon.h"

namespace {
CTralonApp* g_app = nullptr;
}  // namespace

CTralonApp::CTralonApp()
    : m_statsLog(CombinePath(Chaine::GetAppDataFolder(), "tralon/usage.log")),
      m_feedback(std::make_unique<ELongOperationFeedback>()),
      m_docManager(std::make_unique<CTQDocManager>()),
      m_listFormat(std::make_unique<CListFormat>()),
      m_queued(std::make_unique<QObject>()),
      m_popups(std::make_unique<EPopupControlManager>()),
      m_zephal(std::make_unique<GZephalManager>(*m_popups, [this] { return GetAppTitle(); })) {
  g_app = this;
  GCommandLineInfo::SetRunModeListener([](int mode) {
    if (g_app) g_app->SetRunMode(mode);
  });
  m_targets = std::make_unique<CAppCommandTargets>();
  m_docManager->SetSaveModified([this](GDocument& document) { return SaveModified(document); });
  m_windowsTemplate = new GDocTemplate(GDocTemplate::kWindow, "Documents");
  m_docManager->AddDocTemplate(m_windowsTemplate);
  m_printTemplate = new GDocTemplate(GDocTemplate::kPrint, "Aper\xE7u");
  m_docManager->AddDocTemplate(m_printTemplate);
  EAppServices::Register(this);
  ZelkSaveRestoreApp::Register(this);
  ReportAppServices::Register(&TralonReportServices());
  // The preview of the reports.
  CompositeDoc::SetPreviewOpener([this](std::unique_ptr<CompositeDoc> document) {
    if (m_mainFrame) OpenPreview(std::move(document));
    else CApView::ShowDocument(std::move(document));
  });
  InstallerDialoguesRupture(*this);
  // The waiting register export files of the mailbox, imported from their
  // popup.
  // The documents waiting in the mailbox; their reception is run from the
  // popup's link.
  m_popups->AddPopupType(
      "PopupFacture", [this] { return new CPopupFacture(GetAppTitle(), [this] { OnReceptionPiecesMessages(); }); },
      true);
  m_popups->AddPopupType(
      "PopupSynchro",
      [this] {
        return new CPopupSynchro(GetAppTitle(), m_frontOffice, [this] {
          if (IsDossierOpen()) CListeSynchroImportDlg::ImporterMessages(GetZephalManager(), GetMainWnd());
        });
      },
      true);
}

CTralonApp::~CTralonApp() {
  m_queued.reset();
  StopIdle();
  CompositeDoc::SetPreviewOpener(nullptr);
  CPiece::SetDialoguesRupture({});
  // The next program of the process shows its own title.
  if (!m_title.IsEmpty()) SetAppDisplayName(Chaine());
  if (m_fichiersTemplate) {
    CBrowseViewTralon::SetApplicationCommand(nullptr);
    CBrowseViewTralon::SetFormulaCopy(nullptr);
    CBrowseViewTralon::SetPendingCustomer(nullptr);
    CBrowseViewTralon::SetPartyReport(nullptr);
  }
  // The documents and their windows go before the frame that holds them.
  m_docManager->CloseAllDocuments(false);
  m_mainFrame.reset();
  CloseAllFiles();
  if (m_instanceLock >= 0) close(m_instanceLock);
  while (qApp && m_waitCursorCount > 0) DoWaitCursor(-1);
  if (ZelkSaveRestoreApp::Get() == this) ZelkSaveRestoreApp::Register(nullptr);
  if (EAppServices::Get() == this) EAppServices::Register(nullptr);
  if (ReportAppServices::Get() == &TralonReportServices()) ReportAppServices::Register(nullptr);
  if (g_app == this) {
    g_app = nullptr;
    GCommandLineInfo::SetRunModeListener(nullptr);
  }
}

CTralonApp* CTralonApp::GetApp() { return g_app; }

void CTralonApp::TransactionStarted() { ++m_transactions; }

void CTralonApp::TransactionEnded() {
  if (m_transactions > 0) --m_transactions;
}

bool CTralonApp::IsShiftKeyDown() const {
  return qGuiApp && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void CTralonApp::ShowLongOperation(const Chaine& text) { m_feedback->Show(text); }
void CTralonApp::HideLongOperation() { m_feedback->Hide(); }
bool CTralonApp::IsBreakRequested() { return m_feedback->IsBreakRequested(); }

void CTralonApp::CloseAllFiles() {
  if (IsDossierOpen() && m_targets && m_targets->dossierClosing) m_targets->dossierClosing(*this);
  if (m_snapshot) {
    m_snapshot.reset();
    m_statsLog.ResetDB();
  }
  m_filters.reset();
  SetSociete(nullptr);
  m_societe.reset();
  if (IsDossierOpen() && !m_frontOffice && ESchema::GetCurrent() &&
      ESchema::GetCurrent()->GetRubric(CConnexions::kTableId))
    CConnexions().Deconnecter();
  m_transactions = 0;
  if (m_schema && ESchema::GetCurrent() == m_schema.get()) ESchema::SetCurrent(nullptr);
  // The loader outlives the files: a rebuild closes them and goes on with
  // the loader's dictionary; the next opening replaces it.
  if (m_loader) m_loader->CloseFile();
  if (m_schema) m_schema->Close();
  const bool wasOpen = IsDossierOpen();
  SetDossierOpen(false);
  if (wasOpen) OnDossierClosed();
}

namespace {
constexpr const char* kStaysDisabled = "staysDisabled";

// The window that owns a modal step started from the current context.
QWidget* OwnerWindow(QWidget* main) {
  QWidget* active = QApplication::activeWindow();
  return active ? active : main;
}
}  // namespace

void CTralonApp::DisableOwnerWindow() {
  if (QWidget* owner = OwnerWindow(GetMainWnd())) {
    owner->setProperty(kStaysDisabled, true);
    owner->setEnabled(false);
  }
}

void CTralonApp::ReactivateOwnerWindow() {
  QWidget* owner = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->property(kStaysDisabled).toBool()) owner = window;
  if (!owner) owner = OwnerWindow(GetMainWnd());
  if (!owner) return;
  owner->setProperty(kStaysDisabled, QVariant());
  owner->setEnabled(true);
  owner->activateWindow();
  owner->setFocus();
}

int CTralonApp::OpenWithDesktop(const Chaine& target) { return DesktopOpen(target, "open"); }

void CTralonApp::ParseCommandLine(GCommandLineInfo& info) const {
  for (size_t i = 0; i < m_arguments.size(); ++i) {
    const Chaine& argument = m_arguments[i];
    const bool isSwitch = GCommandLineInfo::IsSwitch(argument);
    info.ParseParam(argument.GetString() + (isSwitch ? 1 : 0), isSwitch, i + 1 == m_arguments.size());
  }
  if (info.m_nShellCommand == CCommandLineInfo::FileNew) info.m_nShellCommand = CCommandLineInfo::FileNothing;
}

bool CTralonApp::IsQuietRun() {
  if (m_runMode == 0) return false;
  GCommandLineInfo info;
  ParseCommandLine(info);
  return info.m_bQuiet;
}

std::unique_ptr<TralonLoader> CTralonApp::NewDicoLoader(const Chaine& dataFolder) {
  const Chaine program = Chaine(std::filesystem::path(Chaine::GetModuleFileName(nullptr).GetString())
                                    .parent_path()
                                    .c_str()) +
                         "/" + ESchema::kDictionaryFile;
  return std::make_unique<TralonLoader>(dataFolder + "/" + ESchema::kDictionaryFile, program, Chaine(), Chaine());
}

bool CTralonApp::OpenDossier(const char* path) {
  CloseAllFiles();
  m_openFailureSaid = false;
  if (!path || !*path) return false;
  CFolder folder;
  Chaine dataFolder;
  if (!folder.IsValidFolder(path, 0xFFFF)) return false;
  folder.Open(path);
  if (!folder.GetFiscalYearFolder(dataFolder, 0)) return false;
  // Every opening writes into the data folder: one it cannot write into is
  // refused before anything is asked or read (the caller says why).
  if (!DataFolderProblem(dataFolder).IsEmpty()) return false;
  PutBackModelsOfStoppedExport(dataFolder);
  ESaveEngine::RemoveStoppedRestores(Chaine(path));
  auto schema = std::make_unique<TralonSchema>();
  std::unique_ptr<TralonLoader> loader = NewDicoLoader(dataFolder);
  const CDossierAcces access(path, dataFolder);
  if (!CheckDossierAccess(path, access)) return false;
  const unsigned long options = EReOrgLauncher::optionBackup | EReOrgLauncher::optionShow;
  if (!loader) return false;
  if (const int code = loader->OpenSchema(schema.get(), options); code != dlOk) {
    ReportSchemaError(code, dataFolder, schema->GetError());
    return false;
  }
  m_schema = std::move(schema);
  m_loader = std::move(loader);
  ESchema::SetCurrent(m_schema.get());
  SetDossierPath(path);
  // Freshly reorganised data is the opening's alone until its dictionary
  // is settled: a program that opened the dossier meanwhile makes the
  // opening give up.
  const bool reorganised = m_loader->TakeReorganised();
  if (reorganised && !m_loader->SetExclusive(true)) {
    CloseAllFiles();
    return false;
  }
  m_loader->ApplyRememberedLabels();
  if (reorganised) m_loader->SetExclusive(false);
  m_schema->SetTempPrefix("TQ5");
  access.Settle();
  if (!OpenDossierTables(path)) {
    CloseAllFiles();
    return false;
  }
  SetDossierOpen(true);
  if (m_runMode == 0) StartUsageSnapshot(folder.GetZelkKey());
  OnDossierOpened();
  return true;
}

int CTralonApp::TaskMessageBox(QWidget* parent, const Chaine& instruction, int buttons, const Chaine& content,
                               int icon, int defaultButton) {
  const Chaine shownContent = content.IsEmpty() ? instruction : content;
  if (buttons == 0) buttons = kTaskButtonOk;
  // Escape, the close box and the end of the program answer Cancel, or No
  // to a Yes/No question without Cancel.
  const int cancelled =
      (buttons & kTaskButtonYes) && (buttons & kTaskButtonNo) && !(buttons & kTaskButtonCancel) ? kIdNo : kIdCancel;
  if (m_runMode != 0) {
    std::fprintf(stderr, "%s\n", ToQString(shownContent).toUtf8().constData());
    return EMessageRecorder::DefaultAnswer(buttons, defaultButton);
  }
  // Ended during the start: nobody is left to answer, and the start stops.
  if (m_terminationRequested && !m_inMainLoop) {
    std::fprintf(stderr, "%s\n", ToQString(shownContent).toUtf8().constData());
    return cancelled;
  }
  if (!parent && GetMainWnd()) parent = QApplication::activeWindow() ? QApplication::activeWindow() : GetMainWnd();
  return ShowTaskDialog(parent, GetAppTitle(), instruction, buttons, content, icon, defaultButton);
}
