#include "ui/GDocTemplate.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "framework/qt/QtText.h"

// Watches the sub-windows: a window that the user closes closes its
// document once the changes are dealt with.
class GDocTemplate::WindowWatcher : public QObject {
 public:
  explicit WindowWatcher(GDocTemplate& owner) : m_owner(owner) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close) return false;
    for (const Open& open : m_owner.m_documents) {
      if (open.window != watched) continue;
      GDocument* document = open.document.get();
      if (document->IsModified() && m_owner.m_saveModified && !m_owner.m_saveModified(*document)) {
        event->ignore();
        return true;
      }
      // The window goes on closing by itself.
      m_owner.Forget(document, false);
      return false;
    }
    return false;
  }

 private:
  GDocTemplate& m_owner;
};

GDocTemplate::GDocTemplate(Kind kind, const Chaine& name, const Chaine& fileExtension)
    : m_kind(kind), m_name(name), m_extension(fileExtension), m_watcher(std::make_unique<WindowWatcher>(*this)) {}

GDocTemplate::~GDocTemplate() { CloseAllDocuments(false); }

bool GDocTemplate::MatchesFile(const Chaine& path) const {
  if (m_extension.IsEmpty() || path.GetLength() <= m_extension.GetLength()) return false;
  return path.Right(m_extension.GetLength()).CompareNoCase(m_extension) == 0;
}

QMdiSubWindow* GDocTemplate::OpenDocument(std::unique_ptr<GDocument> document, QWidget* view, QMdiArea* area) {
  Open open;
  open.document = std::move(document);
  if (view && area) {
    QMdiSubWindow* window = area->addSubWindow(view);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(ToQString(open.document->GetTitle()));
    window->installEventFilter(m_watcher.get());
    open.window = window;
    window->show();
  }
  m_documents.push_back(std::move(open));
  return m_documents.back().window;
}

bool GDocTemplate::SaveAllModified() {
  for (const Open& open : m_documents)
    if (open.document->IsModified() && m_saveModified && !m_saveModified(*open.document)) return false;
  return true;
}

void GDocTemplate::Forget(GDocument* document, bool closeWindow) {
  for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
    if (it->document.get() != document) continue;
    Open open = std::move(*it);
    m_documents.erase(it);
    open.document->OnCloseDocument();
    if (QMdiSubWindow* window = open.window) {
      window->removeEventFilter(m_watcher.get());
      if (closeWindow) window->close();
    }
    return;
  }
}

bool GDocTemplate::CloseDocument(GDocument* document) {
  if (document->IsModified() && m_saveModified && !m_saveModified(*document)) return false;
  Forget(document, true);
  return true;
}

void GDocTemplate::CloseAllDocuments(bool) {
  while (!m_documents.empty()) Forget(m_documents.front().document.get(), true);
}
