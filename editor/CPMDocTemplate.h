#pragma once
// CPMDocTemplate: the editor's single-document template: it makes the
// document and its main window with the first template opened and loads
// every later one into the same document. A template that another editor
// holds (its lock file is there) is refused with message 4011.
#include <memory>

#include "base/Chaine.h"

class CMainFrame;
class CTemplateDoc;

class CPMDocTemplate {
 public:
  CPMDocTemplate();
  ~CPMDocTemplate();
  CPMDocTemplate(const CPMDocTemplate&) = delete;
  CPMDocTemplate& operator=(const CPMDocTemplate&) = delete;

  // Opens the template file `path` into the document, made with its
  // window the first time (shown when `makeVisible`); without a path, a
  // new template (CTemplateDoc::OnNewDocument). A modified template open
  // is offered its save first. The document, or null when the template is
  // locked, does not open, the new one is not made or the user cancels.
  // A window made by a failed first open goes with it.
  CTemplateDoc* OpenDocumentFile(const Chaine& path, bool makeVisible);

  CTemplateDoc* GetDocument() const { return m_document.get(); }
  // Message 4011 for the template `path`.
  void ShowLocked(const Chaine& path);
  CMainFrame* GetFrame() const { return m_frame.get(); }

 private:
  std::unique_ptr<CTemplateDoc> m_document;
  std::unique_ptr<CMainFrame> m_frame;
};
