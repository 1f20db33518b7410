#pragma once
// CompositeDoc: one output gathered from several report runs, and the
// document of a preview (the pages of a report as the engine laid them out).
//
// Runs given a composite document add their pages to it instead of making
// an output of their own. The first run that adds pages decides the output
// (PDF, printer or preview). While the document is locked (LockAll), the
// output stays open after each run; unlocked, the output is finished at the
// end of the next run; Close finishes it at once. The runs' end-of-job
// notifications are posted when the output is finished.
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/GDocument.h"

class DDico;
class EIdlePrintMessage;
class QObject;
class SPrintBase;
struct SReport;

namespace plandor {
class PageOutput;
class Run;
}  // namespace plandor

class CompositeDoc : public GDocument {
 public:
  explicit CompositeDoc(const Chaine& title = Chaine());
  ~CompositeDoc() override;

  Chaine GetTitle() const override { return m_title; }
  bool IsModified() const override { return false; }
  bool DoSave() override { return true; }

  // Starts a new gathering: what was gathered and not closed is dropped.
  void StartNew();
  void LockAll() { m_locked = true; }
  void UnlockAll() { m_locked = false; }
  bool IsLocked() const { return m_locked; }
  // Finishes the gathered output; false when it failed or held nothing.
  bool Close();
  // True from the first run's pages to Close.
  bool IsOpen() const { return m_open; }

  // The pages kept for the preview.
  const std::vector<plandor::Page>& GetPages() const { return m_pages; }
  int GetPageCount() const;

  // Where previews open: the application gives its preview window; by
  // default a window of its own (CApView) shows the document.
  using PreviewOpener = std::function<void(std::unique_ptr<CompositeDoc>)>;
  static void SetPreviewOpener(PreviewOpener opener);
  static void OpenPreview(std::unique_ptr<CompositeDoc> document);

 private:
  friend class plandor::Run;
  friend int CreateReport(QObject*, DDico*, int, bool, const Chaine&, const std::function<int(SReport*)>&,
                          SPrintBase*, CompositeDoc*, int);
  void SetTitle(const Chaine& title) { m_title = title; }
  // For the runs: the output is opened by the first one.
  bool Join(std::unique_ptr<plandor::PageOutput> output, bool preview);
  bool AddPage(const plandor::Page& page);
  void KeepNotification(EIdlePrintMessage* message);
  void AddPreviewPage(const plandor::Page& page) { m_pages.push_back(page); }
  void Fail() { m_failed = true; }

  Chaine m_title;
  bool m_locked = false;
  bool m_open = false;
  bool m_preview = false;
  bool m_failed = false;
  std::unique_ptr<plandor::PageOutput> m_output;
  std::vector<plandor::Page> m_pages;
  std::vector<EIdlePrintMessage*> m_notifications;
};
