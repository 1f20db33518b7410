#pragma once
// Plandor, the report engine: a report run lays out the sections that its
// call-back plays, with the record buffers it registered, by the report's
// model, and sends the pages to a PDF file, a printer or the preview, or the
// sections' texts to a CSV export.
//
// A run (CreateReport) is synchronous: the call-back is called once, inside
// CreateReport, and the output is finished when CreateReport returns. The
// run owns its provider from the call on and deletes it exactly once,
// whatever the outcome; the provider's end-of-job notification is posted
// exactly once too, after the output is closed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/EUnknown.h"
#include "framework/plandor/PlandorPage.h"

class CompositeDoc;
class DDico;
class QObject;
class TReport;
struct SReport;

namespace plandor {
class Run;
}

// The notification that a print job ended, posted once to the application's
// event loop when the job ends, whatever its outcome. Created with one
// reference, held by its creator.
class EIdlePrintMessage : public ECountedUnknown {
 public:
  // Called on the user-interface thread once the job has ended.
  virtual void OnIdleMessage() = 0;

 protected:
  ~EIdlePrintMessage() override = default;
};

// The engine's parameters of a provider: the run it belongs to while one
// runs. AddRubricToReport registers buffers with that run.
struct SEngineParams {
  plandor::Run* run = nullptr;
};

// The engine's side of a report provider: what to print, how and where.
class SPrintBase {
 public:
  // Output kinds.
  enum { kOutputNormal = 0, kOutputAdvancedExport = 1, kOutputExport = 7, kOutputPdf = 8 };
  // Markings.
  enum { kMarkingNormal = 1, kMarkingProvisional = 9 };

  SPrintBase() = default;
  virtual ~SPrintBase();
  SPrintBase(const SPrintBase&) = delete;
  SPrintBase& operator=(const SPrintBase&) = delete;

  // The buffer of a rubric the model names and the call-back did not
  // register; null when the provider has none.
  virtual const void* FindRubricToReport(const Chaine& name);
  // Frees the buffer the provider built for dictionary structure `rubric`
  // (its report options), once the call-back played its last section;
  // nothing when it holds none.
  virtual void DeleteRubricBuffer(const Chaine& rubric);

  const Chaine& GetModelPath() const { return m_modelPath; }
  void SetModelPath(const Chaine& path) { m_modelPath = path; }
  const Chaine& GetModelFamily() const { return m_modelFamily; }
  void SetModelFamily(const Chaine& family) { m_modelFamily = family; }
  const Chaine& GetModelName() const { return m_modelName; }
  void SetModelName(const Chaine& name) { m_modelName = name; }
  int GetMarking() const { return m_marking; }
  void SetMarking(int marking) { m_marking = marking; }
  int GetOutputKind() const { return m_outputKind; }
  void SetOutputKind(int kind) { m_outputKind = kind; }
  int GetPrinterId() const { return m_printerId; }
  void SetPrinterId(int id) { m_printerId = id; }
  int GetCopies() const { return m_copies; }
  void SetCopies(int copies) { m_copies = copies < 1 ? 1 : copies; }
  const Chaine& GetAssignment() const { return m_assignment; }
  void SetAssignment(const Chaine& assignment) { m_assignment = assignment; }
  // Where a PDF or an export is written; a temporary file named by the
  // title when empty.
  const Chaine& GetPrefOutputPathName() const { return m_outputPath; }
  void SetPrefOutputPathName(const Chaine& path) { m_outputPath = path; }
  std::vector<Chaine>& GetMailRecipients() { return m_mailRecipients; }
  std::vector<Chaine>& GetFaxRecipients() { return m_faxRecipients; }
  // The e-mail that carries the output: its subject, its text and the
  // files attached beside the output.
  const Chaine& GetMailSubject() const { return m_mailSubject; }
  void SetMailSubject(const Chaine& subject) { m_mailSubject = subject; }
  const Chaine& GetMailText() const { return m_mailText; }
  void SetMailText(const Chaine& text) { m_mailText = text; }
  std::vector<Chaine>& GetMailAttachments() { return m_mailAttachments; }
  const std::vector<Chaine>& GetMailAttachments() const { return m_mailAttachments; }
  // Lets the user choose the printer of the provider's printer id (its
  // queue and copies); false when cancelled.
  bool SetupPrinter(QObject* window = nullptr);
  // The job's end notification; the provider takes a reference.
  void SetPrintEndNotification(EIdlePrintMessage* message);
  EIdlePrintMessage* GetPrintEndNotification() const { return m_endNotification; }
  // A file receiving one line per played section with its values.
  void SetTraceOutput(const Chaine& path) { m_tracePath = path; }
  const Chaine& GetTraceOutput() const { return m_tracePath; }
  // A text written at the top of every page, whatever the model (a print
  // made in training mode says so); empty: none.
  void SetPageMark(const Chaine& mark) { m_pageMark = mark; }
  const Chaine& GetPageMark() const { return m_pageMark; }

  SEngineParams* GetEngineParams() { return &m_engine; }

 private:
  friend class plandor::Run;
  friend int CreateReport(QObject*, DDico*, int, bool, const Chaine&, const std::function<int(SReport*)>&,
                          SPrintBase*, CompositeDoc*, int);
  Chaine m_modelPath;
  Chaine m_modelFamily;
  Chaine m_modelName;
  int m_marking = kMarkingNormal;
  int m_outputKind = kOutputNormal;
  int m_printerId = 0;
  int m_copies = 1;
  Chaine m_assignment;
  Chaine m_outputPath;
  std::vector<Chaine> m_mailRecipients;
  std::vector<Chaine> m_faxRecipients;
  Chaine m_mailSubject;
  Chaine m_mailText;
  std::vector<Chaine> m_mailAttachments;
  Chaine m_tracePath;
  Chaine m_pageMark;
  EIdlePrintMessage* m_endNotification = nullptr;
  SEngineParams m_engine;
};

// One chart list of a report: the graphs of the model that draw the list's
// name, one a chart item, in the model's order. The operations on the list
// apply to each of its graphs; a list the model does not draw has none.
class CChartList {
 public:
  // Clears the values, names, texts, annotations and titles of every graph.
  void KillData();
  // Names series `series` (0: the base series) of every graph.
  void SetHeader(int series, const Chaine& text);
  void SetGraphTitle(const Chaine& title);
  void SetValue(int point, int series, double value);
  // The label of `point` on every graph's axis.
  void SetText(int point, const Chaine& text);
  // A note on `point`, shown as its label where it has no text.
  void SetAnnotation(int point, const Chaine& text);
  int Size() const { return static_cast<int>(m_graphs.size()); }
  // Graph `index`, 0 <= index < Size().
  plandor::ChartData& operator[](int index) { return m_graphs.at(static_cast<size_t>(index)); }
  const plandor::ChartData& operator[](int index) const { return m_graphs.at(static_cast<size_t>(index)); }

 private:
  friend class CReportCharts;
  std::vector<plandor::ChartData> m_graphs;
};

// The chart lists of a run, by the name a chart item gives as its source.
class CReportCharts {
 public:
  // The first graph of list `name`, made when the list has none: what every
  // chart of that name draws when the list has no graph of its own.
  plandor::ChartData& Chart(const Chaine& name);
  const plandor::ChartData* Find(const QString& name) const;
  // Graph `ordinal` of list `name`, else its first graph; null without.
  const plandor::ChartData* Graph(const QString& name, size_t ordinal) const;
  // List `name`, holding at least the graphs of `types` (one a chart of the
  // model drawing it, each graph of that type).
  CChartList& List(const Chaine& name, const std::vector<QString>& types);
  void Clear() { m_lists.clear(); }

 private:
  std::map<std::string, CChartList> m_lists;
};

// What the call-back drives: the run of one report.
class TReport {
 public:
  explicit TReport(plandor::Run& run) : m_run(run) {}

  // Reads the model and opens the output; 0 on failure.
  int Start();
  // Lays out section `section` with the rubrics' current values; 0 when
  // the run was cancelled or failed (stop), else 1 (also when the model has
  // no such section: nothing is printed).
  int Play(int section);
  void StartPage();
  void EndPage();
  // Finishes the output; only after a complete run. 0 on failure.
  int End();
  bool IsCanceled() const;
  // Cancels the run: every later Play gives 0.
  void Cancel();
  void SetProgressText(const Chaine& text);
  // Plays `by` wherever `section` is asked; `by` = `section` undoes it.
  void ReplaceSection(int section, int by);
  void AddCondition(const Chaine& name, bool value);
  void SetCondition(const Chaine& name, bool value);
  void DelCondition(const Chaine& name);
  // True when the model names "Rubric.Field" (any case).
  bool IsUsingField(const Chaine& field) const;
  // True when a field the model names reads bytes of rubric `rubric` in
  // [offset, offset + size) (a field the dictionary does not know counts);
  // false before Start, when there is no model yet.
  bool IsUsingBytes(const Chaine& rubric, int offset, int size) const;
  CReportCharts& Charts();
  // Chart list `name` of the model ("Graphique Article"...): one graph per
  // chart of the model drawn from it; no graph when the model draws none
  // or is not read yet.
  CChartList& Charts(const Chaine& name);
  // True when the model holds a chart.
  bool HasCharts() const;
  // True when a chart of the model draws list `name`; an empty name asks
  // for any chart.
  bool HasCharts(const Chaine& name) const;
  // The type ("bar", "line", "pie") of the first chart of the model drawn
  // from `source`; empty when the model has none or is not read yet.
  QString GetChartType(const Chaine& source) const;
  // Pages laid out so far.
  int GetPageCount() const;

 private:
  plandor::Run& m_run;
};

// The handle the call-back gets.
struct SReport {
  SPrintBase* pProvider;
  TReport* pReport;
};

using ReportCallback = std::function<int(SReport*)>;

// Runs a report: calls `callback` once with the handle, then finishes the
// output. `mode` 1: print, PDF or fax; 0: preview or export. Nonzero on
// success. `provider` is deleted before the call returns, except when it
// already belongs to a run in progress (that run deletes it).
int CreateReport(QObject* application, DDico* dico, int listFormat, bool noWindow, const Chaine& title,
                 const ReportCallback& callback, SPrintBase* provider, CompositeDoc* composite, int mode);

// Why the last report run of this thread failed; empty after a success.
Chaine LastReportError();

// Registers `buffer` as the rubric `name` (a structure of the dictionary)
// of the run of `params`, until the call-back returns; false when no run is
// going on or the dictionary has no such structure.
bool AddRubricToReport(const Chaine& name, const void* buffer, SEngineParams* params);
// The run of `params` no longer reads rubric `name`, whose buffer is about
// to go; nothing when no run is going on.
void RemoveRubricFromReport(const Chaine& name, SEngineParams* params);
