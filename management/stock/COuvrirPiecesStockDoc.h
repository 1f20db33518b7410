#pragma once
// COuvrirPiecesStockDoc: the one window of the stock document list. A
// later opening brings it to the front on the tab of the kind asked.
#include <QPointer>
#include <cstdint>
#include <functional>

class COuvrirPiecesStock;
class CPieceStockMultiDocTemplate;
class QMdiArea;
class QMdiSubWindow;

class COuvrirPiecesStockDoc {
 public:
  COuvrirPiecesStockDoc(QMdiArea* area, CPieceStockMultiDocTemplate* editeur);
  ~COuvrirPiecesStockDoc();
  COuvrirPiecesStockDoc(const COuvrirPiecesStockDoc&) = delete;
  COuvrirPiecesStockDoc& operator=(const COuvrirPiecesStockDoc&) = delete;

  void SetCommande(std::function<void(int command)> commande) { m_commande = std::move(commande); }
  // The list of the kind `type`: the window made, or brought up on the
  // kind's tab.
  COuvrirPiecesStock* Open(uint8_t type);
  // The list's view; null while no window is open.
  COuvrirPiecesStock* GetView() const;

 private:
  QMdiArea* m_area;
  CPieceStockMultiDocTemplate* m_editeur;
  QPointer<QMdiSubWindow> m_window;
  std::function<void(int)> m_commande;
};
