#include "management/editor/CRechercheLigPiecesMDIChildWnd.h"

#include <QCloseEvent>

#include "ui/browse/CLigSearchPanel.h"
#include "management/editor/CRechercheLigPiecesView.h"

CRechercheLigPiecesMDIChildWnd::CRechercheLigPiecesMDIChildWnd(uint8_t type, QWidget* parent)
    : CSearchMDIChildWnd(parent), m_panel(new CLigSearchPanel(this)), m_view(new CRechercheLigPiecesView(m_panel, type)) {
  SetListView(m_view);
}

CRechercheLigPiecesMDIChildWnd::~CRechercheLigPiecesMDIChildWnd() = default;

CSearchPanel* CRechercheLigPiecesMDIChildWnd::GetSearchPanel() { return m_panel; }

void CRechercheLigPiecesMDIChildWnd::closeEvent(QCloseEvent* event) {
  m_view->SaveState();
  CSearchMDIChildWnd::closeEvent(event);
}
