#include "management/editor/CFactureMDIChildWnd.h"

#include <QApplication>

#include "business/documents/TypePiece.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/ETabFormView.h"
#include "management/editor/CFacturePage.h"

int CFactureMDIChildWnd::GetDernierOnglet(uint8_t type) {
  switch (type) {
    case TypePiece::kTicketCaisse: return 2;
    case TypePiece::kFactureFournisseur:
    case TypePiece::kFacture: return 5;
    case TypePiece::kFactureAcompte: return 3;
    default: return 4;
  }
}

bool CFactureMDIChildWnd::HasChampsPerso(uint8_t type) { return type != TypePiece::kTicketCaisse; }

CFactureMDIChildWnd::CFactureMDIChildWnd(CPieceMultiDocTemplate* owner, CFactureDoc* document, uint8_t type)
    : m_owner(owner),
      m_document(document),
      m_dernierOnglet(GetDernierOnglet(type)),
      m_champsPerso(HasChampsPerso(type)),
      m_valider([](CFactureDoc& doc) { doc.Valider(true); }) {
  setAttribute(Qt::WA_DeleteOnClose);
  CPieceEditorApp::Get().m_ongletCourant = 0;
  GLayoutSettings layout;
  layout.Load(m_keyName);
  layout.RestoreWindowPlacement(this);
  m_view = new CFactureTabbedView(document, type, m_dernierOnglet, m_champsPerso, this);
  setWidget(m_view);
}

CFactureMDIChildWnd::~CFactureMDIChildWnd() {
  GLayoutSettings layout;
  layout.Load(m_keyName);
  layout.SaveWindowPlacement(this);
  if (m_owner) m_owner->OnFrameDestroyed(m_document);
}

const Chaine& CFactureMDIChildWnd::GetFrameKey() {
  // A form page of a document answers with the document's caption.
  CFacturePage* page = m_view ? m_view->GetActivePage() : nullptr;
  if (page && page->GetDocument() && dynamic_cast<ETabFormView*>(page->GetWidget())) {
    m_keyAnswer = page->GetDocument()->GetCaption();
    return m_keyAnswer;
  }
  return m_keyName;
}

void CFactureMDIChildWnd::SelectTab(int index) {
  if (m_view) m_view->SelectTab(index);
}

bool CFactureMDIChildWnd::GridHasEdition() const {
  for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
    auto* window = dynamic_cast<EGridWnd*>(w);
    EGrid* grid = window ? window->GetGrid() : nullptr;
    if (!grid) continue;
    const bool rowChanged = grid->GetMsg() ? grid->GetMsg()->IsModifyLine() : grid->IsModifyLineState();
    return grid->IsCellInEdition() || rowChanged;
  }
  return false;
}

bool CFactureMDIChildWnd::PreTranslateKey(int key, Qt::KeyboardModifiers modifiers) {
  CPieceEditorApp& app = CPieceEditorApp::Get();
  const int last = m_view ? m_view->GetTabCount() - 1 : 0;
  switch (key) {
    case Qt::Key_Escape:
      // In a grid that has a cell or a row to give back, Escape gives it
      // back; only then does it close the window.
      if (GridHasEdition()) return false;
      close();
      return true;
    case Qt::Key_PageUp:
      if (--app.m_ongletCourant < 0) app.m_ongletCourant = last;
      SelectTab(app.m_ongletCourant);
      return true;
    case Qt::Key_PageDown:
      if (++app.m_ongletCourant > last) app.m_ongletCourant = 0;
      SelectTab(app.m_ongletCourant);
      return true;
    case Qt::Key_F2:
      if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;
      if (m_document && m_document->IsModified() && m_valider) m_valider(*m_document);
      return true;
    default:
      return false;
  }
}

bool CFactureMDIChildWnd::event(QEvent* event) {
  if (EWindowMessage* m = EWindowMessage::From(event)) {
    if (m->message == WM_FRAME_KEY || m->message == WM_FRAME_KEY2) {
      m->result = reinterpret_cast<intptr_t>(&GetFrameKey());
      return true;
    }
  }
  return EMDIChildWnd::event(event);
}

bool CFactureMDIChildWnd::CanClose() { return !m_owner || !m_document || m_owner->CanCloseFrame(m_document); }
