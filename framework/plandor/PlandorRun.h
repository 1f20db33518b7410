#pragma once
// The state of one report run, behind TReport.
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QStringEncoder>
#include <QTextStream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/orvasse/EFieldText.h"
#include "framework/plandor/Plandor.h"
#include "framework/plandor/PlandorModel.h"
#include "framework/plandor/PlandorOutput.h"

class DRubric;
class QProgressDialog;

namespace plandor {

// Posts `message` to the event loop (or handles it at once without one),
// then lets it go.
void PostNotification(EIdlePrintMessage* message);

// Running jobs of the process.
int RunningJobs();

class Run {
 public:
  Run(DDico* dico, SPrintBase* provider, CompositeDoc* composite, int mode, bool noWindow, const Chaine& title);
  ~Run();

  int Start();
  int Play(int section);
  void StartPage();
  void EndPage();
  int End();
  bool IsCanceled() const { return m_canceled; }
  void Cancel() { m_canceled = true; }
  void SetProgressText(const QString& text);
  void ReplaceSection(int section, int by);
  void SetCondition(const QString& name, bool value) { m_conditions[name.toLower()] = value; }
  void DelCondition(const QString& name) { m_conditions.erase(name.toLower()); }
  bool IsUsingField(const QString& field) const;
  bool IsUsingBytes(const QString& rubric, int offset, int size) const;
  CReportCharts& Charts() { return m_charts; }
  QString ChartType(const QString& source) const;
  // The model's chart items drawn from `source`, in the model's order.
  std::vector<const ModelItem*> ChartItems(const QString& source) const;
  bool HasCharts() const;
  int GetPageCount() const;

  bool AddRubric(const Chaine& name, const void* buffer);
  // The call-back returned: buffers are no longer valid.
  void ForgetRubrics() {
    m_rubrics.clear();
    m_resolved.clear();
  }
  void ForgetRubric(const Chaine& name);
  // Finishes the output after the call-back; true when the run succeeded.
  bool Finish();
  // Drops the output of a run that failed.
  void Abandon();
  // True when the run's pages went to its composite document.
  bool InComposite() const { return m_inComposite; }
  // Why the run failed; empty when it did not, or gave no reason.
  const QString& Error() const { return m_error; }

 private:
  struct Rubric {
    DRubric* layout = nullptr;
    const void* buffer = nullptr;
  };
  enum class Target { Pdf, Printer, Preview, Csv };

  bool OpenOutput();
  QString FieldText(const TextPart& part);
  QString ItemText(const ModelItem& item);
  bool Visible(const ModelItem& item);
  void LaySection(const ModelSection& section, double left, double top, std::vector<QString>* values);
  void Emit(Page&& page);
  void Trace(int section, const std::vector<QString>* values);
  void Progress();
  bool Failed(const QString& reason);

  DDico* m_dico;
  SPrintBase* m_provider;
  CompositeDoc* m_composite;
  int m_mode;
  bool m_noWindow;
  QString m_title;
  Target m_target = Target::Preview;

  Model m_model;
  bool m_started = false;
  bool m_ended = false;
  bool m_failed = false;
  bool m_canceled = false;
  QString m_error;

  std::map<QString, Rubric> m_rubrics;  // by lower-case name
  // The buffer and field each field part of the model reads, found once
  // while the rubrics stay as they are (a section is played many times).
  struct Resolved {
    const void* buffer = nullptr;
    EFieldDesc field;
    // A field whose text its bytes alone make: the bytes and the text of
    // its last read, served again while the bytes stay the same.
    bool memo = false;
    std::string bytes;
    QString text;
  };
  // The part's text read from its field.
  QString FieldPartText(const TextPart& part, const Resolved& field);
  std::unordered_map<const TextPart*, Resolved> m_resolved;
  std::map<QString, bool> m_conditions;
  std::map<int, int> m_replacements;
  std::vector<QString> m_fields;  // lower-case "rubric.field" of the model
  CReportCharts m_charts;

  std::optional<Page> m_page;
  int m_pageNumber = 0;
  double m_y = 0;
  int m_labelCell = 0;

  std::unique_ptr<PageOutput> m_output;
  std::unique_ptr<CompositeDoc> m_preview;
  QString m_csvPath;
  QString m_csv;
  std::unique_ptr<QFile> m_traceFile;
  QString m_traceLine;  // the trace line being built, its room kept from line to line
  // The trace's UTF-8 bytes not yet written: the file takes them by blocks.
  std::string m_traceBytes;
  QStringEncoder m_traceEncoder{QStringEncoder::Utf8};
  void WriteTraceBytes();
  std::unique_ptr<QProgressDialog> m_progress;
  int m_played = 0;
  bool m_inComposite = false;
};

}  // namespace plandor
