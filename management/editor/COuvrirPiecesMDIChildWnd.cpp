#include "management/editor/COuvrirPiecesMDIChildWnd.h"

#include "management/editor/COuvrirPiecesDoc.h"
#include "management/editor/COuvrirPiecesView.h"

COuvrirPiecesMDIChildWnd::COuvrirPiecesMDIChildWnd(std::unique_ptr<COuvrirPiecesDoc> document, QWidget* parent)
    : CSearchMDIChildWnd(parent), m_panel(new CCliSearchPanel(this)), m_document(std::move(document)) {
  m_panel->hide();
  m_view = new COuvrirPiecesView(m_document.get(), m_panel);
  SetListView(m_view);
}

// The view goes first: it saves its layout with the document still there.
COuvrirPiecesMDIChildWnd::~COuvrirPiecesMDIChildWnd() { delete m_view; }
