#pragma once
// COuvrirPiecesMDIChildWnd: the window of the sales or the purchase
// document list, with its search pane.
#include <memory>

#include "ui/browse/CCliSearchPanel.h"
#include "ui/browse/CSearchMDIChildWnd.h"

class COuvrirPiecesDoc;
class COuvrirPiecesView;

class COuvrirPiecesMDIChildWnd : public CSearchMDIChildWnd {
 public:
  // The window owns its document; `achat`: the purchase list.
  explicit COuvrirPiecesMDIChildWnd(std::unique_ptr<COuvrirPiecesDoc> document, bool achat = false,
                                    QWidget* parent = nullptr);
  ~COuvrirPiecesMDIChildWnd() override;
  CSearchPanel* GetSearchPanel() override { return m_panel; }
  COuvrirPiecesView* GetView() const { return m_view; }
  COuvrirPiecesDoc* GetDocument() const { return m_document.get(); }

 private:
  CCliSearchPanel* m_panel;
  COuvrirPiecesView* m_view;
  std::unique_ptr<COuvrirPiecesDoc> m_document;
};
