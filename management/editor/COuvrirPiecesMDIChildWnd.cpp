#include "management/editor/COuvrirPiecesMDIChildWnd.h"

#include "management/editor/COuvrirPiecesDoc.h"
#include "management/editor/COuvrirPiecesFrnView.h"

COuvrirPiecesMDIChildWnd::COuvrirPiecesMDIChildWnd(std::unique_ptr<COuvrirPiecesDoc> document, bool achat,
                                                   QWidget* parent)
    : CSearchMDIChildWnd(parent), m_document(std::move(document)) {
  if (achat) {
    auto* panel = new CFrnSearchPanel(this);
    m_panel = panel;
    m_view = new COuvrirPiecesFrnView(m_document.get(), panel);
  } else {
    m_panel = new CCliSearchPanel(this);
    m_view = new COuvrirPiecesView(m_document.get(), m_panel);
  }
  m_panel->hide();
  SetListView(m_view);
}

// The view goes first: it saves its layout with the document still there.
COuvrirPiecesMDIChildWnd::~COuvrirPiecesMDIChildWnd() { delete m_view; }
