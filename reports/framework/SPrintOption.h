#pragma once
// SPrintOption: the data provider of a report. It carries what the report
// dialog collected (key range, saved filter, selection, sort, flags), what
// the engine needs (model, output kind, title) and the report's call-back,
// and runs the report (RunReport), first having a sort index built when the
// chosen order needs one.
//
// Ownership: the caller creates the provider with new and hands it to
// RunReport; from then on the run owns it and deletes it exactly once
// (the engine at the end of the run, OnError, or the run's own refusals).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EData.h"
#include "framework/plandor/Plandor.h"
#include "framework/yelbrin/EIxIndexer.h"

class CCondition;
class CompositeDoc;
class ObjLib;
class EDataTable;
class QWidget;

// The output commands that end a report dialog.
enum {
  ID_REPORT_PRINT = 27251,
  ID_REPORT_PREVIEW = 27252,
  ID_REPORT_PDF = 25161,
  ID_REPORT_FAX = 25892,
  ID_REPORT_EXPORT = 25505,
};

class SPrintOption : public SPrintBase, public EIxINotify {
 public:
  enum { kRightBuildIndex = 248, kCodeLength = 41, kShortCodeLength = 9 };
  // Logical printers used by the report commands.
  enum { kPrinterDefault = 0, kPrinterPdf = 4, kPrinterLabels = 14 };
  // The refusal of a report that the engine could not produce.
  enum { kMsgReportRefused = 5766 };

  SPrintOption();
  ~SPrintOption() override;

  // Runs the report and gives the provider to the run: with `sortIndex`,
  // once the table has an index at least as strong (built when missing,
  // with right 248; without it the run ends with the sort's message).
  void RunReport(const EIxIndex* sortIndex, ReportCallback callback, const Chaine& title,
                 CompositeDoc* composite = nullptr);
  // Sets the attached title and hands the run to the engine.
  virtual int CreateReportFromProvider();

  void OnDone(const EIxIndex& index) override;
  void OnError(const EIxError& error) override;

  // Registers the report's option values (a record of the structure named
  // by the model family, `size` bytes copied) when given, then "Infos".
  void AddOptionsRubric(const void* values, int size);
  // The options rubric's buffer; null until options were registered.
  const void* GetOptionsBuffer() const { return m_optionsBuffer.empty() ? nullptr : m_optionsBuffer.data(); }
  // Frees the options buffer when `rubric` is its structure (the model
  // family), the run then no longer reading it.
  void DeleteRubricBuffer(const Chaine& rubric) override;
  // "Infos", then the company record under the company table's name.
  void AddInfosRubrics();
  // Registers `table`'s buffer under its dictionary name (nothing when the
  // table has no rubric).
  void AddTableRubric(EDataTable& table);

  // The key range the report reads its main table by.
  sKeyRange& KeyRange() { return m_keyRange; }
  // Sets `table`'s key (range when bounded) and reading order.
  void ApplyRangeTo(EDataTable& table) const;

  // The saved filter's condition, shared with the page or dialog that
  // built it, so that it outlives them for the run.
  CCondition* GetCondition() const { return m_condition.get(); }
  void SetCondition(std::shared_ptr<CCondition> condition) { m_condition = std::move(condition); }

  std::vector<int32_t>& Selection() { return m_selection; }
  int m_tableId = 0;
  uint8_t m_bounded = 0;
  uint8_t m_printSelection = 0;
  uint8_t m_printEuro = 1;
  uint8_t m_printThousands = 0;
  uint8_t m_ascending = 1;
  uint8_t m_silent = 0;
  char m_codeFrom[kCodeLength] = {};
  char m_codeTo[kCodeLength] = {};
  char m_shortFrom[kShortCodeLength] = {};
  char m_shortTo[kShortCodeLength] = {};
  int m_outputCommand = 0;
  int m_sortFieldId = 0;
  // The run only starts a run of its own for each document of a selection
  // (into a composite output) and plays no section: that it printed
  // nothing itself is no refusal.
  bool m_selectionRun = false;

  const Chaine& GetTitle() const { return m_title; }
  void SetTitle(const Chaine& title) { m_title = title; }
  // The title of the attached print document (the report's title shown
  // by the engine).
  const Chaine& GetDocumentTitle() const { return m_documentTitle; }
  void SetDocumentTitle(const Chaine& title) { m_documentTitle = title; }
  const ReportCallback& GetCallback() const { return m_callback; }
  bool IsBuildingIndex() const { return m_indexer != nullptr; }

  // Where reports find their table objects, the engine and the places of
  // their files; the application installs its own, tests theirs.
  struct Services {
    // A table object of dictionary id `id`; null when none can be made.
    std::function<std::unique_ptr<EDataTable>(int id)> allocTable;
    // The database file of a table object (for the index builder).
    std::function<Chaine(EDataTable& table)> tablePath;
    // Runs a report in the engine: the engine's CreateReport by default.
    std::function<int(const Chaine& title, const ReportCallback& callback, SPrintBase* provider,
                      CompositeDoc* composite, int mode)>
        createReport;
    // The model library of the open dossier; null when none.
    std::function<ObjLib*()> modelLibrary;
    // The file a PDF is written to, asked of the user in a file dialog
    // titled `caption` that proposes `proposed`; empty when the user gave
    // none.
    std::function<Chaine(const Chaine& caption, const Chaine& proposed, QWidget* parent)> pdfFile;
    // The file name of the program the desktop opens ".csv" files with
    // ("soffice"); empty when there is none. Looked up once per process.
    std::function<Chaine()> csvProgram;
  };
  static Services& GetServices();

 private:
  sKeyRange m_keyRange;
  std::shared_ptr<CCondition> m_condition;
  std::vector<int32_t> m_selection;
  Chaine m_title;
  Chaine m_documentTitle;
  CompositeDoc* m_composite = nullptr;
  ReportCallback m_callback;
  std::unique_ptr<EIxIndexer> m_indexer;
  std::vector<uint8_t> m_optionsBuffer;
  std::vector<uint8_t> m_infosBuffer;
  std::vector<uint8_t> m_companyBuffer;
};

// The running report of a call-back, started on its first section.
class TReportTralon : public TReport {
 public:
  explicit TReportTralon(SReport* handle);
  // Starts the report when not started yet (0 when that fails), then
  // plays `section`.
  int StartAndPlay(int section);
  // Starts the report when not started yet; 0 when that fails.
  int EnsureStarted();
  int IsStarted() const { return m_started; }

 private:
  int m_started = 0;
};

// Runs the report in the engine: mode 1 (to a device) for print, PDF and
// fax, 0 for the others. A refusal is said (kMsgReportRefused); the engine
// has then deleted the provider. Nonzero on success.
int PrintReport(const Chaine& title, const ReportCallback& callback, SPrintOption* provider, CompositeDoc* composite,
                int command);
// The engine mode of an output command.
int ReportMode(int command);

// A PDF of `title` in the user's private temporary folder (0700, the
// user's own); empty when no such folder can be had.
Chaine GetTempPdfPath(const Chaine& title);
// The same, under a name no file of that folder has yet: "<title>.pdf",
// else "<title> (2).pdf" and so on, so that a file placed there is never
// replaced.
Chaine GetFreshTempPdfPath(const Chaine& title);

// The PDF of `title` proposed on the user's desktop (in the home folder
// when there is no desktop folder), or in the folder of the last PDF the
// user chose in this run (plandor::ProposedPdfPath).
Chaine DesktopPdfPath(const Chaine& title);

// The file "Fichier PDF" writes the PDF of `title` to, asked of the user
// (the file dialog titled `caption`, proposing DesktopPdfPath(title));
// empty when the user gave none. The engine replaces the file only once
// the PDF is complete.
Chaine AskPdfFile(const Chaine& caption, const Chaine& title, QWidget* parent);

// What a report command does with the command that closed its dialog:
// PDF asks for its file, export sets the output, print and preview
// nothing, fax goes on only when `faxOffered`. False for a cancel, a PDF
// without a file or a fax not offered: the provider is then deleted and
// the command stops.
bool PrepareOutput(SPrintOption*& provider, int command, bool faxOffered = false, QWidget* parent = nullptr);
// The same for a report whose PDF goes, unasked, to GetTempPdfPath(title);
// the export only when `exportOffered`. False for a cancel, a PDF without
// a temporary folder or an export not offered; the provider stays the
// caller's.
// With `freshName`, the PDF goes to GetFreshTempPdfPath(title).
bool PrepareTempOutput(SPrintOption& provider, int command, const Chaine& title, bool exportOffered = true,
                       bool freshName = false);

// The generic list call-back: options rubric, range and order, "Infos",
// the table's buffer under its name, then section 0 per record (the
// selection's records in its order when printing the selection), stopping
// at the first refused section. The table is the caller's.
int PlayTableList(SReport* handle, EDataTable& table, const void* options = nullptr, int optionsSize = 0);
// What a list adds to PlayTableList: the buffers it registers after the
// table's, the sections it plays before each section 0 (their result
// unused) and after it (given what that play returned; 0 stops the run).
struct TableListHooks {
  std::function<void()> registerMore;
  std::function<void(TReportTralon& report)> beforeRecord;
  std::function<int(TReportTralon& report, int played)> afterRecord;
};
int PlayTableList(SReport* handle, EDataTable& table, const void* options, int optionsSize,
                  const TableListHooks& hooks);
