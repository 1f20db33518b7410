#include "editor/CPMDocTemplate.h"

#include <QApplication>

#include "data/EAppServices.h"
#include "device/CDeviceModele.h"
#include "editor/CMainFrame.h"
#include "editor/CTemplateDoc.h"
#include "editor/PlemoraResources.h"
#include "editor/TemplateLock.h"

namespace {

// "Le modele %s est déja ouvert par un autre utilisateur, ..."
constexpr unsigned kTemplateLocked = 4011;

}  // namespace

CPMDocTemplate::CPMDocTemplate() = default;

void CPMDocTemplate::ShowLocked(const Chaine& path) {
  CDeviceModele modele;
  modele.Open(path, false);
  Chaine message;
  message.Format(PlemoraText(kTemplateLocked).GetString(), modele.GetName().GetString());
  EAppServices::ShowTaskMessage(m_frame.get(), message, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, EAppServices::kIdOk);
}

CPMDocTemplate::~CPMDocTemplate() {
  // The window shows the document: it goes first.
  m_frame.reset();
  m_document.reset();
}

CTemplateDoc* CPMDocTemplate::OpenDocumentFile(const Chaine& path, bool makeVisible) {
  if (!path.IsEmpty()) {
    CDeviceModele modele;
    if (modele.Open(path, false) && IsTemplateLocked(path)) {
      ShowLocked(path);
      return nullptr;
    }
  }
  const bool created = !m_document;
  if (created) {
    m_document = std::make_unique<CTemplateDoc>();
    m_frame = std::make_unique<CMainFrame>();
    m_frame->CreateView(m_document.get());
  } else if (!m_document->SaveModified()) {
    return nullptr;
  }
  bool opened = false;
  if (path.IsEmpty()) {
    opened = m_document->OnNewDocument(m_frame->isVisible() ? m_frame.get() : nullptr);
  } else {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    opened = m_document->OnOpenDocument(path);
    QApplication::restoreOverrideCursor();
    // Another editor took the template since it was looked at.
    if (!opened && m_document->WasLockRefused()) ShowLocked(path);
  }
  if (!opened) {
    if (created) {
      m_frame.reset();
      m_document.reset();
    }
    return nullptr;
  }
  if (!path.IsEmpty()) m_document->SetPathName(path, true);
  m_frame->UpdateFrameTitle(m_document->GetTitle());
  if (makeVisible && !m_frame->isVisible()) m_frame->show();
  if (!path.IsEmpty() && m_document->IsReadOnly() && m_document->GetModele().IsSystem() &&
      EAppServices::ShowTaskMessage(m_frame.get(), PlemoraText(CTemplateDoc::kSystemPrompt),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, EAppServices::kIdNo) == EAppServices::kIdYes)
    m_document->OnFileSaveAs(m_frame.get());
  return m_document.get();
}
