#include "framework/plandor/CompositeDoc.h"

#include "framework/plandor/CApView.h"
#include "framework/plandor/Plandor.h"
#include "framework/plandor/PlandorOutput.h"
#include "framework/plandor/PlandorRun.h"

namespace {

CompositeDoc::PreviewOpener& Opener() {
  static CompositeDoc::PreviewOpener opener;
  return opener;
}

}  // namespace

CompositeDoc::CompositeDoc(const Chaine& title) : m_title(title) {}

CompositeDoc::~CompositeDoc() {
  if (m_output) m_output->Abandon();
  for (EIdlePrintMessage* message : m_notifications) plandor::PostNotification(message);
}

int CompositeDoc::GetPageCount() const {
  if (m_output) return m_output->GetPageCount();
  return static_cast<int>(m_pages.size());
}

void CompositeDoc::StartNew() {
  if (m_output) m_output->Abandon();
  m_output.reset();
  m_pages.clear();
  m_open = false;
  m_preview = false;
  m_failed = false;
  for (EIdlePrintMessage* message : m_notifications) plandor::PostNotification(message);
  m_notifications.clear();
}

bool CompositeDoc::Join(std::unique_ptr<plandor::PageOutput> output, bool preview) {
  m_output = std::move(output);
  m_preview = preview;
  m_open = true;
  m_failed = false;
  m_pages.clear();
  return true;
}

bool CompositeDoc::AddPage(const plandor::Page& page) {
  if (!m_open || m_failed) return false;
  if (m_preview) {
    m_pages.push_back(page);
    return true;
  }
  if (!m_output || !m_output->AddPage(page)) {
    m_failed = true;
    return false;
  }
  return true;
}

void CompositeDoc::KeepNotification(EIdlePrintMessage* message) { m_notifications.push_back(message); }

bool CompositeDoc::Close() {
  if (!m_open) return false;
  m_open = false;
  bool done = !m_failed;
  if (m_output) {
    if (done) done = m_output->Finish();
    else m_output->Abandon();
    m_output.reset();
  } else if (m_preview && done && !m_pages.empty()) {
    auto preview = std::make_unique<CompositeDoc>(m_title);
    preview->m_pages = std::move(m_pages);
    OpenPreview(std::move(preview));
  }
  m_pages.clear();
  // The jobs end now that their output is closed.
  for (EIdlePrintMessage* message : m_notifications) plandor::PostNotification(message);
  m_notifications.clear();
  return done;
}

void CompositeDoc::SetPreviewOpener(PreviewOpener opener) { Opener() = std::move(opener); }

void CompositeDoc::OpenPreview(std::unique_ptr<CompositeDoc> document) {
  if (Opener()) {
    Opener()(std::move(document));
    return;
  }
  CApView::ShowDocument(std::move(document));
}
