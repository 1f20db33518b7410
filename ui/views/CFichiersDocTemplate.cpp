#include "ui/views/CFichiersDocTemplate.h"

#include <QApplication>
#include <QObject>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersMDIChildWnd.h"
#include "ui/views/CFichiersView.h"

CFichiersDocTemplate::CFichiersDocTemplate(int resourceId, QMdiArea* area, CTableFactory tables,
                                           CViewFactory defaultView)
    : GDocTemplate(kWindow, "Fiches"),
      m_context(std::make_unique<QObject>()), m_resourceId(resourceId), m_area(area), m_tables(std::move(tables)), m_defaultView(std::move(defaultView)) {}

CFichiersDocTemplate::~CFichiersDocTemplate() { CloseAllDocuments(false); }

bool CFichiersDocTemplate::SaveAllModified() {
  for (const auto& document : m_documents)
    if (!document->SaveModified()) return false;
  return true;
}

void CFichiersDocTemplate::CloseAllDocuments(bool) {
  // The windows go before their documents.
  for (const auto& document : m_documents)
    for (CFichiersView* view : std::vector<CFichiersView*>(document->GetViews())) {
      view->SetDocument(nullptr);
      document->RemoveView(view);
      if (QWidget* frame = view->parentWidget()) delete frame;
    }
  m_documents.clear();
}

CFichiersDoc* CFichiersDocTemplate::CreateNewDocument() {
  m_documents.push_back(std::make_unique<CFichiersDoc>(*this));
  return m_documents.back().get();
}

void CFichiersDocTemplate::OnLastViewGone(CFichiersDoc* document) {
  QTimer::singleShot(0, m_context.get(), [this, document] {
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [document](const auto& d) { return d.get() == document; });
    if (found != m_documents.end() && (*found)->GetViews().empty()) m_documents.erase(found);
  });
}

void CFichiersDocTemplate::ShowCreationFailure() const {
  Chaine text;
  text.LoadString(AFX_IDP_FAILED_TO_CREATE_DOC);
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconInformation, 0);
}

void CFichiersDocTemplate::ActivateFrame(CFichiersMDIChildWnd* frame) const {
  if (m_area && frame) m_area->setActiveSubWindow(frame);
}

CFichiersMDIChildWnd* CFichiersDocTemplate::CreateFicheFrame(CFichiersDoc* document, const CViewFactory& view) {
  if (!m_area || !view) return nullptr;
  CFichiersView* form = view();
  if (!form) return nullptr;
  auto* frame = new CFichiersMDIChildWnd(document);
  frame->setObjectName(QStringLiteral("frame%1").arg(m_resourceId));
  form->SetDocument(document);
  frame->setWidget(form);
  m_area->addSubWindow(frame);
  return frame;
}

CFichiersView* CFichiersDocTemplate::OpenView(CFichiersDoc* document, const CViewFactory& view) {
  CFichiersMDIChildWnd* frame = CreateFicheFrame(document, view);
  if (!frame) return nullptr;
  auto* form = static_cast<CFichiersView*>(frame->widget());
  frame->show();
  form->OnInitialUpdate();
  return form;
}

CFichiersDoc* CFichiersDocTemplate::OpenFiche(uint32_t id, const CViewFactory& view, long position) {
  CFichiersDoc* document = CreateNewDocument();
  ESchema* schema = ESchema::GetCurrent();
  const auto* rubric =
      schema && schema->GetDico() ? dynamic_cast<const DRubricTable*>(schema->GetDico()->GetItem(id)) : nullptr;
  auto drop = [this, document] {
    m_documents.erase(std::find_if(m_documents.begin(), m_documents.end(),
                                   [document](const auto& d) { return d.get() == document; }));
  };
  if (!rubric) {
    drop();
    return nullptr;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool opened = document->OnOpenDocument(rubric->GetDDFName());
  QApplication::restoreOverrideCursor();
  if (!opened) {
    drop();
    return nullptr;
  }
  document->SetFiche(true);
  document->GetTable()->RePos(position, true);
  document->SetPathName(rubric->GetDDFName());
  CFichiersMDIChildWnd* frame = CreateFicheFrame(document, view ? view : m_defaultView);
  if (!frame) {
    ShowCreationFailure();
    drop();
    return nullptr;
  }
  auto* form = static_cast<CFichiersView*>(frame->widget());
  frame->show();
  form->OnInitialUpdate();
  return document;
}

CFichiersDoc* CFichiersDocTemplate::OpenDocumentFile(const Chaine& ddfName) {
  CFichiersDoc* document = CreateNewDocument();
  auto drop = [this, document] {
    m_documents.erase(std::find_if(m_documents.begin(), m_documents.end(),
                                   [document](const auto& d) { return d.get() == document; }));
  };
  if (!document->OnOpenDocument(ddfName)) {
    drop();
    return nullptr;
  }
  document->SetPathName(ddfName);
  CFichiersMDIChildWnd* frame = CreateFicheFrame(document, m_defaultView);
  if (!frame) {
    ShowCreationFailure();
    drop();
    return nullptr;
  }
  frame->show();
  static_cast<CFichiersView*>(frame->widget())->OnInitialUpdate();
  return document;
}

CFichiersDoc* CFichiersDocTemplate::OpenListeForCombo(const Chaine& ddfName, EEditCombo* combo) {
  m_bDirectOpen = false;
  m_pPendingCombo = combo;
  const auto done = [this](CFichiersDoc* document) {
    m_pPendingCombo = nullptr;
    m_bDirectOpen = true;
    return document;
  };
  const DRubricTable* rubric = CFichiersDoc::FindRubric(ddfName);
  CFichiersDoc* document = nullptr;
  if (rubric)
    for (const auto& open : m_documents)
      if (open->GetTitle() == rubric->GetHeader() && !open->GetViews().empty()) {
        document = open.get();
        break;
      }
  if (!document) document = OpenDocumentFile(ddfName);
  if (!document) return done(nullptr);
  if (document->GetViews().empty()) return done(nullptr);
  CFichiersView* view = document->GetViews().front();
  view->SetEditCombo(combo);
  if (auto* frame = dynamic_cast<CFichiersMDIChildWnd*>(view->parentWidget()); frame && view->isVisible()) {
    if (frame->isMinimized()) frame->showNormal();
    ActivateFrame(frame);
  }
  if (view->IsListView())
    view->OnLinkedToCombo(ERegValue(ERegKey("Settings"), "Supprimer coontenu zone recherche").Get(0u) != 0);
  return done(document);
}
