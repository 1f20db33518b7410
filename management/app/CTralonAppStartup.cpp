// The start-up and shutdown of the application: InitInstance and its
// steps, StartSession, the login, the batch jobs and ExitInstance.
#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLocale>
#include <QMetaObject>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/StringText.h"
#include "base/AppIdentity.h"
#include "base/ELoc.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "business/parties/RegisterPartyEffects.h"
#include "data/CFolder.h"
#include "framework/crandel/EStatsLog.h"
#include "framework/mosgarn/EDynFolders.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/DialogLayout.h"
#include "framework/qt/QtText.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/plandor/ZelkPrn.h"
#include "framework/quenti/QuentiFiles.h"
#include "framework/quenti/QuentiFolders.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CDemoDossier.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "framework/fonsar/CListFormat.h"
#include "management/app/DesktopFileTypes.h"
#include "management/app/DossierProblems.h"
#include "management/app/GCommandLineInfo.h"
#include "trace/Vistrel.h"

namespace {

enum {
  kShortName = 32,
  kTitle = 57344,
  kCannotCheckInstance = 5841,
  kAlreadyRunning = 5842,
  kDdeWithoutFile = 2746,
  kClientServerKey = 5955,
  kNoDossier = 61210,
  kCannotOpen = 61211,
  kNoCommand = 61212,
  kNoCredentials = 61213,
  kWrongLogin = 61214,
  kUnreadableUsers = 61215,
  kUnsafePasswordFile = 61216,
  kDossierFileKind = 61301,
  // The register program's trace categories.
  kTracePorts = 65179,
  kTracePrints = 65180,
  kTraceTickets = 65181,
  kTraceTpe = 65182,
};
// Usage events of the statistics log.
enum { kEventLogin = -2, kEventLogout = -3 };

Chaine TexteTralonAppStartup(unsigned id, const Chaine& value) {
  Chaine text = Texte(id);
  text.Replace("%1", value);
  return text;
}

void Error(const Chaine& text) {
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}

// A dossier that did not open, and why when its files tell.
Chaine CannotOpenText(const Chaine& dossier) {
  Chaine text = TexteTralonAppStartup(kCannotOpen, dossier);
  if (const Chaine problem = DossierProblem(dossier); !problem.IsEmpty()) text += "\n" + problem;
  return text;
}

// The data folder of the dossier of parameter file `path`; empty when it
// has none.
Chaine DataFolderOf(const Chaine& path) {
  CFolder folder;
  Chaine data;
  folder.Open(path);
  if (!folder.GetFiscalYearFolder(data, 0)) data.Empty();
  return data;
}

}  // namespace

bool CTralonApp::InitInstance() {
  // The run mode first: a job that is refused writes why instead of
  // waiting for someone to answer a window.
  GCommandLineInfo info;
  ParseCommandLine(info);
  if (CheckSingleInstance()) {
    m_nExitCode = kExitStartFailed;
    return false;
  }
  SetAppShortName(Texte(kShortName));
  // The mnemonic marks of the windows' labels lead to their fields.
  InstallLabelMnemonics();
  InitRegistry();
  InitCountry();
  InitReportPublishing();
  InitFolderRules();
  if (!DeclareInstallPackage(info)) return false;
  InitPrinters();
  InitDocumentTypeNames();
  InitSounds();
  RegisterPartyEffects();
  if (!CreateMainFrame()) {
    m_nExitCode = kExitStartFailed;
    return false;
  }
  RegisterFileTypes();
  // The register program traces its devices and tickets when the trace
  // settings ask for it.
  if (m_frontOffice && m_runMode == GCommandLineInfo::RUN_INTERACTIVE) {
    FAssociative<uint16_t, Chaine> categories;
    for (const auto& [bit, name] : {std::pair{1, kTracePorts}, {4, kTracePrints}, {8, kTraceTickets}, {0x10, kTraceTpe}})
      categories.SetAt(static_cast<uint16_t>(bit), Texte(name));
    InitTrace(categories);
  }
  if (GetCommandTargets().started) GetCommandTargets().started(*this);
  // The session starts at once, in every run mode: the login comes before
  // the dossiers are offered, since each dossier has its own users.
  return StartSession();
}

bool CTralonApp::CheckSingleInstance() {
  if (m_instanceLock >= 0) return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const Chaine folder = runtime && *runtime == '/' ? FromNativePath(runtime) : GetTempAppDirectory();
  const Chaine path = CombinePath(folder, Texte(kShortName) + "Running");
  const int fd = open(ToNativePath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    Error(Texte(kCannotCheckInstance));
    return true;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    if (errno != EWOULDBLOCK) {
      Error(Texte(kCannotCheckInstance));
      return true;
    }
    Error(TexteTralonAppStartup(kAlreadyRunning, GetAppTitle()));
    return true;
  }
  m_instanceLock = fd;
  return false;
}

Chaine CTralonApp::GetAppTitle() const { return m_title.IsEmpty() ? Texte(kTitle) : m_title; }

void CTralonApp::SetAppTitle(const Chaine& title) {
  m_title = title;
  // The libraries' windows show it too.
  SetAppDisplayName(title);
}

void CTralonApp::InitRegistry() { ERegKey::SetDefaultRoot(Texte(kTitle), Chaine()); }

void CTralonApp::InitPrinters() {
  struct Printer {
    int id;
    unsigned name;
    bool frontOffice;
  };
  static constexpr Printer kPrinters[] = {
      {ZelkPrn::kPrinterDelivery, 5316, false}, {ZelkPrn::kPrinterInvoice, 6497, false},
      {ZelkPrn::kPrinterQuote, 6498, false},    {ZelkPrn::kPrinterOrder, 6499, false},
      {ZelkPrn::kPrinterLabels, 5476, true},    {ZelkPrn::kPrinterFax, 5317, true},
      {ZelkPrn::kPrinterPdf, 5318, true},
  };
  for (const Printer& printer : kPrinters)
    if (printer.frontOffice || !m_frontOffice) ZelkPrn::DeclarePrinter(printer.id, Texte(printer.name));
  ZelkPrn::RestorePrinterList(ERegValue(ERegKey("Préférences"), "Sauvegarder Imprimante").Get(0u) != 0);
}

void CTralonApp::InitCountry() {
  SetAppCountryCode("FR");
  ELoc::Instance().SetCountry("FR");
  // A French dossier reads and writes dates and numbers as in France,
  // whatever locale the process was started in: the record layer's texts
  // and the date and number controls alike.
  ELoc::SetFormatLCID(0x040C);
  // The program's words too: a settings file's "Oui" and "Non" read as
  // such, and are written so, under a service's or a kiosk's "C" locale.
  ELoc::Instance().SetLanguage(LANG_FRENCH_FRANCE);
  SetThreadLocale(0x040C);
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void CTralonApp::InitReportPublishing() { SetVremActivate(true); }

void CTralonApp::InitFolderRules() {
  struct Rule {
    const char* name;
    int id;
    const char* subFolder;
  };
  static const Rule kRules[] = {{"Styles", 0, "Styles"},
                                {"DocumentsSysteme", 7, "Documents"},
                                {"UserDocuments", 8, "Documents"},
                                {"DocumentsHtml", 7, "Html"},
                                {"UserDocumentsHtml", 8, "Html"},
                                {"DocumentsPieces", 7, "Pieces"},
                                {"UserDocumentsPieces", 8, "Pieces"}};
  SpecialZelkPath::SetLegacyDefaultAppFolder("Fenk");
  const char* dashboard = m_frontOffice ? "TableauDeBord/FO" : "TableauDeBord/BO";
  SpecialZelkPath::AddRule(dashboard, 0, dashboard);
  for (const Rule& rule : kRules) SpecialZelkPath::AddRule(rule.name, rule.id, rule.subFolder);
  if (m_frontOffice) SpecialZelkPath::AddRule("Themes", 12, "Themes");
}

bool CTralonApp::DeclareInstallPackage(const GCommandLineInfo& info) {
  // The package is the system's business: "install" and "uninstall" have
  // nothing left to do here and end the start.
  return info.m_nInstall == 2;
}

void CTralonApp::InitDocumentTypeNames() {
  static const std::vector<unsigned> kLists[5] = {
      {5237, 5238, 5127, 5239, 5962},
      {4055, 5129, 5964, 5128, 5126, 5442, 5963, 4811, 7001},
      {4056, 5129, 5240, 5241, 5242, 5243, 5443},
      {5244, 5245, 5246, 5247, 5248},
      {5249, 5250, 5251, 7008}};
  for (int list = 0; list < 5; ++list) {
    m_DocTypeNames[list].clear();
    for (unsigned id : kLists[list]) m_DocTypeNames[list].push_back(Texte(id));
  }
}

bool CTralonApp::CreateMainFrame() {
  m_mainFrame = std::make_unique<CMainFrame>(*this);
  return true;
}

QMainWindow* CTralonApp::GetMainWnd() const { return m_mainFrame.get(); }

bool CTralonApp::LoadListFormats() {
  // Once: the folders, once set, hold their sub-folder already.
  const Chaine sub = m_frontOffice ? "FO" : "BO";
  for (int id : {9, 13})
    if (!SpecialZelkPath::IsSet(id)) SpecialZelkPath::Set(id, CombinePath(SpecialZelkPath::Get(id), sub));
  m_listFormat->SetPaths(CombinePath(SpecialZelkPath::Get(9), CListFormat::kFileName),
                         CombinePath(SpecialZelkPath::Get(13), CListFormat::kFileName));
  // Unreadable files leave the built-in formats: the lists still show.
  m_listFormat->LoadXml();
  return true;
}

void CTralonApp::ShowMainWindow() {
  if (!m_mainFrame) return;
  // Without a placement of its own the window takes the screen.
  if (!m_mainFrame->RestoreWindowPlacement(0)) m_mainFrame->showMaximized();
  m_mainFrame->OnUpdateFrameTitle();
}

bool CTralonApp::RegisterFileTypes() {
  const Chaine shortName = Texte(kShortName);
  EDynFolders::SetDefaultParams(shortName, {{shortName, EFolder::kIniExtension, GetAppTitle()}}, false,
                                ESchema::kDictionaryFile);
  // The desktop opens the dossier files with the program; a job leaves the
  // user's desktop alone.
  if (m_runMode == 0 && !m_frontOffice) {
    DesktopFileTypes types;
    types.name = ToQString(shortName).toLower().toStdString();
    types.displayName = ToQString(GetAppTitle()).toStdString();
    types.executable = ToQString(Chaine::GetModuleFileName(nullptr)).toStdString();
    types.extension = EFolder::kIniExtension;
    types.mimeType = "application/x-" + types.name;
    types.comment = ToQString(TexteTralonAppStartup(kDossierFileKind, GetAppTitle())).toStdString();
    types.Install();
  }
  return true;
}

bool CTralonApp::StartSession() {
  // The dossier kinds declared at start-up are offered from now on.
  EDynFolders::ResumeDefaults();
  DoWaitCursor(1);
  bool result = LoadListFormats() && Login() && !m_terminationRequested;
  if (result) {
    LoadBars();
    if (m_mainFrame) m_mainFrame->OnUpdateFrameTitle();
    if (m_mainFrame && !m_mainFrame->isVisible()) ShowMainWindow();
    if (m_runMode == GCommandLineInfo::RUN_REORG_FOLDERS || m_runMode == GCommandLineInfo::RUN_TRANSFER_FOLDERS) {
      GCommandLineInfo info;
      ParseCommandLine(info);
      result = RunFolderJob(info);
    } else {
      result = ProcessStartupCommand();
      // No dossier to work on: the welcome screen offers them.
      if (result && m_mainFrame && !IsDossierOpen()) m_mainFrame->ShowWelcome(false);
    }
  }
  DoWaitCursor(-1);
  // Ended during the start: the main window's loop is not entered.
  return result && !m_terminationRequested;
}

bool CTralonApp::RunFolderJob(const GCommandLineInfo& info) {
  const Chaine folder =
      m_runMode == GCommandLineInfo::RUN_REORG_FOLDERS ? info.m_strReorgFolder : info.m_strTransferFolder;
  std::vector<Chaine> dossiers;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToNativePath(folder), error)) {
    const Chaine name = FromNativePath(entry.path().filename().string());
    const int length = name.GetLength();
    if (entry.is_regular_file(error) && length > 5 && name.Mid(length - 5, 5).EqualsNoCase(EFolder::kIniExtension))
      dossiers.push_back(CombinePath(folder, name));
  }
  if (error) {
    Error(TexteTralonAppStartup(kCannotOpen, folder));
    m_nExitCode = kExitDossier;
  }
  std::sort(dossiers.begin(), dossiers.end(),
            [](const Chaine& a, const Chaine& b) { return std::strcmp(a.GetString(), b.GetString()) < 0; });
  for (const Chaine& dossier : dossiers) {
    if (!LoginToDossier(dossier)) continue;  // said, and the exit code set
    if (!OpenDossier(dossier.GetString())) {
      if (!m_openFailureSaid) Error(CannotOpenText(dossier));
      m_nExitCode = kExitDossier;
      continue;
    }
    if (const int command = GetRunModeCommand(); command && !ExecuteCommand(command)) {
      Error(TexteTralonAppStartup(kNoCommand, Chaine(std::to_string(command).c_str())));
      m_nExitCode = kExitUnavailable;
    }
    CloseAllDocuments();
    CloseAllFiles();
  }
  return false;  // the process ends after the last dossier
}

Chaine CTralonApp::GetStartupDossier(const GCommandLineInfo& info) const {
  if (info.m_nShellCommand != CCommandLineInfo::FileNothing) return info.m_strFileName;
  if (m_runMode != GCommandLineInfo::RUN_INTERACTIVE || IsShiftKeyDown()) return Chaine();
  const Chaine last = ERegValue(ERegKey("Settings"), "LastDoc").Get(Chaine());
  return !last.IsEmpty() && last.FileExists() ? last : Chaine();
}

bool CTralonApp::ProcessStartupCommand() {
  GCommandLineInfo info;
  ParseCommandLine(info);
  if (info.m_nShellCommand == CCommandLineInfo::FileDDE) {
    if (info.m_strFileName.IsEmpty()) {
      Error(Texte(kDdeWithoutFile));
      return false;
    }
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
  }
  Chaine dossier = GetStartupDossier(info);
  const bool job = m_runMode != GCommandLineInfo::RUN_INTERACTIVE;
  if (dossier.IsEmpty() && job) {
    // A job never falls back on another dossier than the one it names.
    Error(Texte(kNoDossier));
    m_nExitCode = kExitDossier;
    return false;
  }
  if (dossier.IsEmpty() && info.m_nShellCommand == CCommandLineInfo::FileNothing)
    dossier = CDemoDossier::Ensure();
  if (!dossier.IsEmpty() && !OpenDossier(dossier.GetString())) {
    if (m_terminationRequested) return false;
    if (!m_openFailureSaid) Error(CannotOpenText(dossier));
    if (job) {
      m_nExitCode = kExitDossier;
      return false;
    }
  }
  if (m_mainFrame) m_mainFrame->OnUpdateFrameTitle();
  m_startLevel = 1;
  if (job) {
    const int command = GetRunModeCommand();
    QMetaObject::invokeMethod(
        m_queued.get(), [this, command] { RunBatchCommand(command); }, Qt::QueuedConnection);
  }
  return true;
}

int CTralonApp::GetRunModeCommand() const { return GCommandLineInfo::RunModeCommand(m_runMode); }

void CTralonApp::RunBatchCommand(int id) {
  if (ExecuteCommand(id)) return;  // the job's handler ends the run
  Error(TexteTralonAppStartup(kNoCommand, Chaine(std::to_string(id).c_str())));
  EndBatchRun(kExitUnavailable);
}

bool CTralonApp::EndBatchRun(int exitCode) {
  if (m_runMode == GCommandLineInfo::RUN_INTERACTIVE || !m_mainFrame) return false;
  m_nExitCode = exitCode;
  // A main window closed during the job (its close cancels the job) is
  // hidden already: closing it again would never end the loop.
  return QMetaObject::invokeMethod(
      m_mainFrame.get(),
      [this, frame = m_mainFrame.get()] {
        if (frame->isVisible())
          frame->close();
        else
          EndMainLoop();
      },
      Qt::QueuedConnection);
}

bool CTralonApp::Login() {
  if (m_frontOffice) {
    GetELogin().SetZelkLoginSupport(false, false);
    return true;
  }
  GetELogin().SetZelkLoginSupport(true, false);
  // Modes 8 and 9 log in to each dossier of their folder.
  if (m_runMode == GCommandLineInfo::RUN_REORG_FOLDERS || m_runMode == GCommandLineInfo::RUN_TRANSFER_FOLDERS)
    return true;
  GCommandLineInfo info;
  ParseCommandLine(info);
  return LoginToDossier(GetStartupDossier(info));
}

bool CTralonApp::BatchCredentials(Chaine& user, std::string& password) {
  const char* code = std::getenv("TRALON_USER");
  if (!code || !*code) return false;
  user = FromNativePath(code);
  if (const char* text = std::getenv("TRALON_PASSWORD"); text && *text) {
    password = text;
    return true;
  }
  const char* file = std::getenv("TRALON_PASSWORD_FILE");
  if (!file || !*file) return false;
  if (ReadOwnSecret(FromNativePath(file), password)) return true;
  Error(TexteTralonAppStartup(kUnsafePasswordFile, FromNativePath(file)));
  return false;
}

bool CTralonApp::LoginToDossier(const Chaine& path) {
  const Chaine previous = GetELogin().GetCurrentUser();
  ELogin2& login = GetELogin();
  if (!login.SetUserFolder(path.IsEmpty() ? Chaine() : DataFolderOf(path))) Error(TexteTralonAppStartup(kUnreadableUsers, path));
  if (m_terminationRequested) return false;
  bool logged;
  if (m_runMode == GCommandLineInfo::RUN_INTERACTIVE || !login.GetZelkLoginActive()) {
    logged = login.ChangeCurrentUser(nullptr);
  } else {
    Chaine user;
    std::string password;
    if (!BatchCredentials(user, password)) {
      Error(TexteTralonAppStartup(kNoCredentials, path));
      m_nExitCode = kExitLogin;
      return false;
    }
    logged = login.LoginAs(user, password.c_str());
    sodium_memzero(password.data(), password.size());
    if (!logged) Error(TexteTralonAppStartup(kWrongLogin, path));
  }
  if (!logged) {
    if (m_runMode != GCommandLineInfo::RUN_INTERACTIVE) m_nExitCode = kExitLogin;
    return false;
  }
  return OnUserChanged(previous);
}

bool CTralonApp::OnUserChanged(const Chaine& previousUser) {
  const Chaine current = GetELogin().GetCurrentUser();
  if (!previousUser.IsEmpty() && !previousUser.EqualsNoCase(current)) m_statsLog.Log(kEventLogout, previousUser);
  if (!current.IsEmpty()) m_statsLog.Log(kEventLogin, current);
  return true;
}

int CTralonApp::ExitInstance() {
  DoWaitCursor(1);
  // The documents still open (their changes were asked for at the close)
  // go while the dossier they read is open.
  CloseAllDocuments();
  CloseAllFiles();
  EDynFolders::DeleteDefaults();
  DoWaitCursor(-1);
  StopIdle();
  if (m_nExitCode != 0 || m_runMode == GCommandLineInfo::RUN_EXPORT || m_runMode == GCommandLineInfo::RUN_ANALYSE)
    return m_nExitCode;
  return 0;
}

Chaine CTralonApp::GetDefaultFolderName() { return Texte(kShortName) + ".0"; }

int CTralonApp::GetClientServerMode() {
  const ERegValue mode(ERegKey(Texte(kClientServerKey)), "Mode");
  if (!mode.Exist()) SetClientServerMode(0);
  return static_cast<int>(mode.Get(0u));
}

bool CTralonApp::SetClientServerMode(int mode) {
  return ERegValue(ERegKey(Texte(kClientServerKey)), "Mode").Set(static_cast<uint32_t>(mode));
}
