#pragma once
// GDocTemplate: a kind of document of the program and its open documents,
// each shown in a sub-window of the main frame's document area. Closing a
// document's window asks to save its changes first; closing all closes
// the windows without asking.
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/qt/GDocument.h"

class QMdiArea;
class QWidget;

class GDocTemplate {
 public:
  // The kinds the shell's file handling deals with: the dossier and the
  // print documents (preview, event log); every other kind is a window of
  // the program that no file opens.
  enum Kind { kDossier, kPrint, kWindow };
  // Asked for a modified document before it closes: true to go on (saved
  // or changes dropped), false to keep it open.
  using SaveModifiedFn = std::function<bool(GDocument&)>;

  GDocTemplate(Kind kind, const Chaine& name, const Chaine& fileExtension = Chaine());
  virtual ~GDocTemplate();
  GDocTemplate(const GDocTemplate&) = delete;
  GDocTemplate& operator=(const GDocTemplate&) = delete;

  Kind GetKind() const { return m_kind; }
  const Chaine& GetName() const { return m_name; }
  // Whether the document manager deletes the template with itself.
  bool IsAutoDelete() const { return m_autoDelete; }
  void SetAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }
  void SetSaveModified(SaveModifiedFn ask) { m_saveModified = std::move(ask); }

  // True when `path` is a file of this kind (its extension, case ignored).
  bool MatchesFile(const Chaine& path) const;

  // Opens `document`, shown by `view` in a new sub-window of `area` (no
  // window without both). The sub-window is returned, shown.
  QMdiSubWindow* OpenDocument(std::unique_ptr<GDocument> document, QWidget* view = nullptr,
                              QMdiArea* area = nullptr);
  virtual int GetDocumentCount() const { return static_cast<int>(m_documents.size()); }
  GDocument* GetDocument(int index) const { return m_documents[index].document.get(); }
  QMdiSubWindow* GetWindow(int index) const { return m_documents[index].window; }

  // Asks for each modified document in turn; false at the first refusal.
  virtual bool SaveAllModified();
  // Closes every document and its window without asking; `endSession`
  // when the system is shutting down.
  virtual void CloseAllDocuments(bool endSession);
  // Closes one document (its window too) after asking; false when kept.
  bool CloseDocument(GDocument* document);

 private:
  struct Open {
    std::unique_ptr<GDocument> document;
    QPointer<QMdiSubWindow> window;
  };
  class WindowWatcher;
  void Forget(GDocument* document, bool closeWindow);

  Kind m_kind;
  Chaine m_name;
  Chaine m_extension;
  bool m_autoDelete = true;
  SaveModifiedFn m_saveModified;
  std::vector<Open> m_documents;
  std::unique_ptr<WindowWatcher> m_watcher;
};
