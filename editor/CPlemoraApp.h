#pragma once
// CPlemoraApp: the ticket-template editor's application object, one per
// process. Its start (InitInstance) reads the command line the register
// builds (CPMCommandLineInfo), asks for the settings it lacks
// (CParamsDlg), reads the plan of the system templates, finds the template
// named (or lets the user choose one) and opens it in the main window. A
// start that cannot go on shows no window and writes why to the trace.
// It also keeps the list of recent templates, the plan of the current
// family and the dictionary, and is the program's message function.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/EAppServices.h"
#include "device/CDevicePlan.h"
#include "framework/ketrine/DDicoHandler.h"

class CMainFrame;
class CPMCommandLineInfo;
class CPMDocTemplate;
class CPMRecentFileList;
class CTemplateDoc;
class ELongOperationFeedback;

class CPlemoraApp : public EAppServices {
 public:
  // The help commands of WinHelp: context help, context help in a popup.
  enum : unsigned { kHelpContext = 1, kHelpContextPopup = 8 };
  // The option bits that show the help ids (GetZelkOptions).
  static constexpr uint64_t kHelpIdOptions = 0x101;
  // The trace category of the editor's own scopes.
  static constexpr uint16_t kTraceEditor = 2;
  static constexpr const char* kSettings = "Settings";

  // `arguments`: the command line, the program's name left out.
  explicit CPlemoraApp(std::vector<Chaine> arguments);
  ~CPlemoraApp() override;
  CPlemoraApp(const CPlemoraApp&) = delete;
  CPlemoraApp& operator=(const CPlemoraApp&) = delete;

  // The application of the process; null when none.
  static CPlemoraApp* Get();

  // The start: true when a template is open in the main window, shown
  // maximised; false when the program ends instead.
  bool InitInstance();

  // The title of the program ("Plemora").
  Chaine GetAppTitle() const;
  CMainFrame* GetMainWnd() const;
  CPMRecentFileList* GetRecentFileList() const { return m_recent.get(); }
  CPMDocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }
  CDevicePlan& GetPlan() { return m_plan; }
  // The family whose plan is read.
  const Chaine& GetFamily() const { return m_family; }
  DDicoHandler& GetDico() { return m_dico; }
  // The pages the print preview shows ("PreviewPages").
  int GetPreviewPages() const { return m_previewPages; }

  // Reads the plan for `family` and makes it the current family; the main
  // window's section pane lists its sections.
  void SetFamily(const Chaine& family);
  // New (57600): a new template in place of the one open, whose changes
  // are offered their save first.
  void OnFileNew();
  // Opens `path`: the template open already is only shown; another goes
  // through the document template (refused when locked). Null when
  // nothing opened.
  CTemplateDoc* OpenDocumentFile(const Chaine& path);
  // Entry `index` of the recent templates, opened as OpenDocumentFile
  // does; an entry that does not open leaves the list.
  void OnOpenRecentFile(int index);
  // `path` first in the recent templates, written and shown in the menu.
  void AddToRecentFileList(const Chaine& path);
  // The about box.
  void OnAppAbout();
  // The main window is asked to close: whether it may.
  bool OnFrameClose();
  // Help on `helpId`: under the option bits 0x101 the status bar shows the
  // id in decimal and hexadecimal. No help file comes with the editor, so
  // nothing else opens.
  void WinHelp(uint32_t helpId, unsigned command);

  // EAppServices.
  void TransactionStarted() override { ++m_transactions; }
  void TransactionEnded() override {
    if (m_transactions > 0) --m_transactions;
  }
  bool IsInTransaction() const override { return m_transactions > 0; }
  void ShowLongOperation(const Chaine& text) override;
  void HideLongOperation() override;
  bool IsBreakRequested() override;
  int TaskMessageBox(QWidget* parent, const Chaine& instruction, int buttons, const Chaine& content, int icon,
                     int defaultButton) override;

 private:
  // Asks for the dictionary and the system folder while the command line
  // lacks one of them; false when the user cancels.
  bool AskSettings(CPMCommandLineInfo& info);
  // Writes why the start ends to the trace; false.
  bool StopStart(const Chaine& reason);

  std::vector<Chaine> m_arguments;
  CDevicePlan m_plan;
  Chaine m_family;
  DDicoHandler m_dico;
  int m_previewPages = 0;
  int m_transactions = 0;
  std::unique_ptr<CPMRecentFileList> m_recent;
  std::unique_ptr<CPMDocTemplate> m_docTemplate;
  std::unique_ptr<ELongOperationFeedback> m_feedback;
};
