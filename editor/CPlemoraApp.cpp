#include "editor/CPlemoraApp.h"

#include <QApplication>
#include <QStatusBar>

#include "base/AppIdentity.h"
#include "base/EAssociative.h"
#include "data/ETaskDialog.h"
#include "device/ui/COpenReportDlg.h"
#include "editor/CMainFrame.h"
#include "editor/CPMCommandLineInfo.h"
#include "editor/CPMDocTemplate.h"
#include "editor/CPMParams.h"
#include "editor/CPMRecentFileList.h"
#include "editor/CPMReportList.h"
#include "editor/CTemplateDoc.h"
#include "editor/PlemoraResources.h"
#include "editor/TemplatePaths.h"
#include "editor/ui/CAboutDlg.h"
#include "editor/ui/CParamsDlg.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/ProgramOptions.h"
#include "framework/qt/ELongOperationFeedback.h"
#include "trace/Vistrel.h"

namespace {

CPlemoraApp* g_plemora = nullptr;

enum : unsigned {
  kTitle = 44001,
  kHelpIdText = 44027,
  kTraceTemplates = 44030,
  kTracePorts = 44031,
  kTracePrints = 44032,
  kSettingsCancelled = 44033,
  kPlanUnreadable = 44034,
  kChooserCancelled = 44035,
  kTemplateNotOpened = 44036,
  kDicoNotLoaded = 44037,
};

// The settings the start writes and the dialog's prefill reads.
constexpr const char* kDicoPath = "DicoPath";
constexpr const char* kSysModelesPath = "SysModelesPath";
constexpr const char* kSharedModelesPath = "SharedModelesPath";
constexpr const char* kDefCountry = "DefCountry";
constexpr const char* kPreviewPages = "PreviewPages";

Chaine FormatPlemora(unsigned id, const Chaine& value) {
  Chaine text;
  text.Format(PlemoraText(id).GetString(), value.GetString());
  return text;
}

}  // namespace

CPlemoraApp::CPlemoraApp(std::vector<Chaine> arguments)
    : m_arguments(std::move(arguments)), m_feedback(std::make_unique<ELongOperationFeedback>()) {
  g_plemora = this;
  EAppServices::Register(this);
}

CPlemoraApp::~CPlemoraApp() {
  // The document and its window before what they use.
  m_docTemplate.reset();
  if (EAppServices::Get() == this) EAppServices::Register(nullptr);
  if (g_plemora == this) g_plemora = nullptr;
}

CPlemoraApp* CPlemoraApp::Get() { return g_plemora; }

Chaine CPlemoraApp::GetAppTitle() const { return PlemoraText(kTitle); }

CMainFrame* CPlemoraApp::GetMainWnd() const { return m_docTemplate ? m_docTemplate->GetFrame() : nullptr; }

bool CPlemoraApp::InitInstance() {
  // The program's settings: "Software\Zelk\Plemora".
  ERegKey::SetDefaultRoot(GetAppTitle(), "Zelk");
  FAssociative<uint16_t, Chaine> categories;
  for (const auto& [bit, name] : {std::pair{1, kTracePorts}, {kTraceEditor, kTraceTemplates}, {4, kTracePrints}})
    categories.SetAt(static_cast<uint16_t>(bit), PlemoraText(name));
  InitTrace(categories);
  Vistrel scope("CPlemoraApp::InitInstance", kTraceEditor);

  const ERegKey settings(kSettings);
  m_recent = std::make_unique<CPMRecentFileList>();
  m_recent->ReadList();
  m_previewPages = static_cast<int>(settings[kPreviewPages].Get(0u));
  m_docTemplate = std::make_unique<CPMDocTemplate>();

  CPMCommandLineInfo info;
  info.ParseCommandLine(m_arguments);
  if (info.m_hasCountry) info.m_country = NormaliserPays(info.m_country, true);
  if (!AskSettings(info)) return StopStart(PlemoraText(kSettingsCancelled));

  theParams = info;
  settings[kDicoPath].Set(theParams.m_dicoPath);
  settings[kSysModelesPath].Set(theParams.Folder(CDeviceReportList::DirSystem));
  settings[kSharedModelesPath].Set(theParams.Folder(CDeviceReportList::DirShared));
  settings[kDefCountry].Set(theParams.m_country);

  m_plan.SetPath(theParams.Folder(CDeviceReportList::DirSystem));
  SetAppShortName(GetAppTitle());
  // The libraries' windows and files name the program by it.
  SetAppName(GetAppTitle());
  // A dictionary that does not load shows an empty dictionary; the
  // templates are edited all the same.
  if (!m_dico.Load(theParams.m_dicoPath)) scope.Print(FormatPlemora(kDicoNotLoaded, m_dico.GetLoadError()));

  const Chaine planPath = CDevicePlan::GetPlanPath(m_plan.GetFolder());
  if (!m_plan.ReadPlan(Chaine())) return StopStart(FormatPlemora(kPlanUnreadable, planPath));
  if (m_plan.familyNames.GetSize() == 0) m_plan.familyNames.Add(Chaine());
  m_family = m_plan.familyNames[0];
  if (!m_plan.ReadPlan(m_family)) return StopStart(FormatPlemora(kPlanUnreadable, planPath));

  Chaine path;
  if (!theParams.m_template.IsEmpty()) {
    const CPMReportList list(false);
    Chaine family, name;
    theParams.SplitTemplate(family, name);
    path = list.GetModelePathName(family, name);
  }
  // "Nouveau" in the chooser leaves the path empty: a new template.
  if (path.IsEmpty()) {
    const unsigned chosen = ShowOpenReportDlg(path, theParams.m_folders, 0, Chaine());
    if (chosen == COpenReportDlg::kResultCancel || (chosen == COpenReportDlg::kResultOk && path.IsEmpty()))
      return StopStart(PlemoraText(kChooserCancelled));
  }
  if (!m_docTemplate->OpenDocumentFile(path, false)) return StopStart(FormatPlemora(kTemplateNotOpened, path));

  CMainFrame* frame = GetMainWnd();
  frame->showMaximized();
  frame->update();
  return true;
}

bool CPlemoraApp::AskSettings(CPMCommandLineInfo& info) {
  const ERegKey settings(kSettings);
  while (!info.m_hasDico || !info.m_hasSystem) {
    CParamsDlg dialog;
    if (info.m_hasDico) {
      dialog.m_dicoPath = info.m_dicoPath;
    } else if (!info.m_hasSystem) {
      dialog.m_dicoPath = settings[kDicoPath].Get(Chaine());
      dialog.m_systemFolder = settings[kSysModelesPath].Get(Chaine());
      dialog.m_userFolder = settings[kSharedModelesPath].Get(Chaine());
    }
    if (info.m_hasSystem) {
      dialog.m_systemFolder = info.Folder(CDeviceReportList::DirSystem);
      dialog.m_userFolder = info.Folder(CDeviceReportList::DirShared);
    }
    dialog.m_country = info.m_hasCountry ? info.m_country : settings[kDefCountry].Get(Chaine());
    if (dialog.exec() != QDialog::Accepted) return false;
    info.m_dicoPath = dialog.m_dicoPath;
    // The folders are the dialog's alone: a legacy folder of the command
    // line goes.
    info.m_folders.clear();
    info.Folder(CDeviceReportList::DirSystem) = dialog.m_systemFolder;
    info.Folder(CDeviceReportList::DirShared) = dialog.m_userFolder;
    info.m_country = dialog.m_country;
    info.m_hasDico = !info.m_dicoPath.IsEmpty();
    info.m_hasSystem = !dialog.m_systemFolder.IsEmpty();
    info.m_hasCountry = !info.m_country.IsEmpty();
  }
  return true;
}

bool CPlemoraApp::StopStart(const Chaine& reason) {
  Vistrel("CPlemoraApp::StopStart", kTraceEditor).Print(reason);
  return false;
}

void CPlemoraApp::SetFamily(const Chaine& family) {
  m_plan.ReadPlan(family);
  m_family = family;
  if (CMainFrame* frame = GetMainWnd()) frame->SetFamily(family);
}

void CPlemoraApp::OnFileNew() {
  if (m_docTemplate) m_docTemplate->OpenDocumentFile(Chaine(), true);
}

CTemplateDoc* CPlemoraApp::OpenDocumentFile(const Chaine& path) {
  CTemplateDoc* open = m_docTemplate ? m_docTemplate->GetDocument() : nullptr;
  if (open && IsSameTemplatePath(open->GetPathName(), path)) {
    if (CMainFrame* frame = GetMainWnd()) {
      frame->raise();
      frame->activateWindow();
    }
    return open;
  }
  return m_docTemplate ? m_docTemplate->OpenDocumentFile(path, true) : nullptr;
}

void CPlemoraApp::OnOpenRecentFile(int index) {
  if (!m_recent || index < 0 || index >= m_recent->GetSize()) return;
  const Chaine path = (*m_recent)[index];
  if (path.IsEmpty() || OpenDocumentFile(path)) return;
  m_recent->Remove(index);
  m_recent->WriteList();
  if (CMainFrame* frame = GetMainWnd()) frame->OnUpdateCommands();
}

void CPlemoraApp::AddToRecentFileList(const Chaine& path) {
  if (!m_recent) return;
  m_recent->Add(path);
  m_recent->WriteList();
  if (CMainFrame* frame = GetMainWnd()) frame->OnUpdateCommands();
}

void CPlemoraApp::OnAppAbout() {
  CAboutDlg about(GetMainWnd());
  about.exec();
}

bool CPlemoraApp::OnFrameClose() {
  if (CTemplateDoc* document = m_docTemplate ? m_docTemplate->GetDocument() : nullptr) {
    if (!document->SaveModified()) return false;
    document->OnCloseDocument();
  }
  return true;
}

void CPlemoraApp::WinHelp(uint32_t helpId, unsigned command) {
  if ((command == kHelpContext || command == kHelpContextPopup) && (GetZelkOptions() & kHelpIdOptions)) {
    if (CMainFrame* frame = GetMainWnd()) {
      Chaine text;
      text.Format(PlemoraText(kHelpIdText).GetString(), static_cast<long>(helpId), static_cast<unsigned>(helpId));
      frame->statusBar()->showMessage(ToQString(text));
      frame->statusBar()->repaint();
    }
  }
}

void CPlemoraApp::ShowLongOperation(const Chaine& text) { m_feedback->Show(text); }
void CPlemoraApp::HideLongOperation() { m_feedback->Hide(); }
bool CPlemoraApp::IsBreakRequested() { return m_feedback->IsBreakRequested(); }

int CPlemoraApp::TaskMessageBox(QWidget* parent, const Chaine& instruction, int buttons, const Chaine& content,
                                int icon, int defaultButton) {
  if (!parent) parent = QApplication::activeWindow() ? QApplication::activeWindow() : GetMainWnd();
  return ShowTaskDialog(parent, GetAppTitle(), instruction, buttons, content, icon, defaultButton);
}
