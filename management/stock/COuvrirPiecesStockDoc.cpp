#include "management/stock/COuvrirPiecesStockDoc.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "management/stock/COuvrirPiecesStock.h"
#include "management/stock/CStkSearchPanel.h"
#include "management/stock/CPieceStockMultiDocTemplate.h"

COuvrirPiecesStockDoc::COuvrirPiecesStockDoc(QMdiArea* area, CPieceStockMultiDocTemplate* editeur)
    : m_area(area), m_editeur(editeur) {}

COuvrirPiecesStockDoc::~COuvrirPiecesStockDoc() { delete m_window; }

COuvrirPiecesStock* COuvrirPiecesStockDoc::GetView() const {
  return m_window ? static_cast<COuvrirPiecesStockMDI*>(m_window.data())->GetView() : nullptr;
}

COuvrirPiecesStock* COuvrirPiecesStockDoc::Open(uint8_t type) {
  if (COuvrirPiecesStock* vue = GetView()) {
    vue->SelectType(type);
    if (m_area) m_area->setActiveSubWindow(m_window);
    return vue;
  }
  auto* fenetre = new COuvrirPiecesStockMDI(m_editeur, type);
  COuvrirPiecesStock* vue = fenetre->GetView();
  vue->SetCommande(m_commande);
  m_window = fenetre;
  m_window->setAttribute(Qt::WA_DeleteOnClose);
  // A document saved shows in the list while it is open.
  if (m_editeur)
    m_editeur->SetApresEnregistrement([garde = m_window] {
      if (garde) static_cast<COuvrirPiecesStockMDI*>(garde.data())->GetView()->Refresh();
    });
  if (m_area) m_area->addSubWindow(m_window);
  m_window->show();
  return vue;
}
