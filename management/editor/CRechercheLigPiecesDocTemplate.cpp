#include "management/editor/CRechercheLigPiecesDocTemplate.h"

#include <QMdiArea>

#include "business/documents/TypePiece.h"
#include "management/editor/CRechercheLigPiecesMDIChildWnd.h"
#include "management/editor/CRechercheLigPiecesView.h"

uint8_t CRechercheLigPiecesDocTemplate::GetCommandType(int command) {
  switch (command) {
    case ID_RECHERCHE_VENTES: return TypePiece::kFacture;
    case ID_RECHERCHE_ACHATS: return TypePiece::kFactureFournisseur;
    case ID_RECHERCHE_STOCK: return TypePiece::kInventaire;
    default: return 0;
  }
}

CRechercheLigPiecesMDIChildWnd* CRechercheLigPiecesDocTemplate::RunCommand(int command) {
  const uint8_t commandType = GetCommandType(command);
  if (!commandType) return nullptr;
  const uint8_t type = m_initialType ? m_initialType : commandType;
  m_initialType = 0;
  if (m_frame) {
    if (m_area) m_area->setActiveSubWindow(m_frame);
    m_frame->GetView()->SelectType(type);
    return m_frame;
  }
  auto* frame = new CRechercheLigPiecesMDIChildWnd(type);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  if (m_area) m_area->addSubWindow(frame);
  m_frame = frame;
  frame->show();
  frame->GetView()->OnInitialUpdate();
  return frame;
}
