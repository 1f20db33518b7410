#pragma once
// EDocumentWindows: the open documents of a document template and their
// windows, one window per document, as the templates of the document
// windows keep them. `Doc` has GetTitle(), SaveModified() and
// OnCloseDocument(); `Frame` is a QMdiSubWindow with CloseWithoutAsking(),
// whose destruction hands its document to OnFrameDestroyed.
// User-interface thread only.
#include <QMdiArea>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "framework/qt/QtText.h"

template <class Doc, class Frame>
class EDocumentWindows {
 public:
  const std::vector<std::unique_ptr<Doc>>& Documents() const { return m_documents; }

  // The window of `document`; null when it has none.
  Frame* GetFrame(const Doc* document) const {
    for (const auto& [doc, frame] : m_frames)
      if (doc == document) return frame;
    return nullptr;
  }
  // Keeps `document` open; the document.
  Doc* Keep(std::unique_ptr<Doc> document) {
    m_documents.push_back(std::move(document));
    return m_documents.back().get();
  }
  // `frame` becomes the window of `document`: titled after it, put in
  // `area` (when one is given) and shown when `visible`.
  void Attach(Doc* document, Frame* frame, QMdiArea* area, bool visible) {
    m_frames.emplace_back(document, frame);
    frame->setWindowTitle(ToQString(document->GetTitle()));
    if (area) area->addSubWindow(frame);
    if (visible) frame->show();
  }
  // The window of `document` comes to the front.
  void Activate(const Doc* document) const {
    Frame* frame = GetFrame(document);
    if (!frame) return;
    if (QMdiArea* area = frame->mdiArea())
      area->setActiveSubWindow(frame);
    else
      frame->activateWindow();
  }
  void OnTitleChanged(const Doc* document) const {
    if (Frame* frame = GetFrame(document)) frame->setWindowTitle(ToQString(document->GetTitle()));
  }
  // The window of `document` asks to close: true when it may (saved or
  // nothing to save); the document is then closed.
  bool CanCloseFrame(Doc* document) {
    if (!document->SaveModified()) return false;
    document->OnCloseDocument();
    return true;
  }
  // The window of `document` is gone: so is the document.
  void OnFrameDestroyed(const Doc* document) {
    std::erase_if(m_frames, [&](const auto& entry) { return entry.first == document; });
    std::erase_if(m_documents, [&](const auto& entry) { return entry.get() == document; });
  }
  bool SaveAllModified() const {
    for (const auto& document : m_documents)
      if (!document->SaveModified()) return false;
    return true;
  }
  // Every document closed and its window gone, without a question.
  void CloseAll() {
    while (!m_frames.empty()) {
      auto [document, frame] = m_frames.front();
      document->OnCloseDocument();
      frame->CloseWithoutAsking();
      delete frame;  // its destruction forgets the document
    }
    m_documents.clear();
  }

 private:
  std::vector<std::unique_ptr<Doc>> m_documents;
  std::vector<std::pair<Doc*, Frame*>> m_frames;
};
