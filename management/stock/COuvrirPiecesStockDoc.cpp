#include "management/stock/COuvrirPiecesStockDoc.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "management/stock/COuvrirPiecesStock.h"
#include "management/stock/CPieceStockMultiDocTemplate.h"

COuvrirPiecesStockDoc::COuvrirPiecesStockDoc(QMdiArea* area, CPieceStockMultiDocTemplate* editeur)
    : m_area(area), m_editeur(editeur) {}

COuvrirPiecesStockDoc::~COuvrirPiecesStockDoc() { delete m_window; }

COuvrirPiecesStock* COuvrirPiecesStockDoc::GetView() const {
  return m_window ? dynamic_cast<COuvrirPiecesStock*>(m_window->widget()) : nullptr;
}

COuvrirPiecesStock* COuvrirPiecesStockDoc::Open(uint8_t type) {
  if (COuvrirPiecesStock* vue = GetView()) {
    vue->SelectType(type);
    if (m_area) m_area->setActiveSubWindow(m_window);
    return vue;
  }
  auto* vue = new COuvrirPiecesStock(m_editeur, type, nullptr);
  vue->SetCommande(m_commande);
  m_window = new QMdiSubWindow;
  m_window->setAttribute(Qt::WA_DeleteOnClose);
  m_window->setWidget(vue);
  m_window->setWindowTitle(vue->windowTitle());
  QObject::connect(vue, &QWidget::windowTitleChanged, m_window, &QWidget::setWindowTitle);
  // A document saved shows in the list while it is open.
  if (m_editeur)
    m_editeur->SetApresEnregistrement([fenetre = m_window] {
      if (COuvrirPiecesStock* liste = fenetre ? dynamic_cast<COuvrirPiecesStock*>(fenetre->widget()) : nullptr)
        liste->Refresh();
    });
  if (m_area) m_area->addSubWindow(m_window);
  m_window->show();
  return vue;
}
