#pragma once
// CRechercheLigPiecesMDIChildWnd: the window of the line search: its view
// with the line search pane docked beside it.
#include "ui/browse/CSearchMDIChildWnd.h"

class CLigSearchPanel;
class CRechercheLigPiecesView;

class CRechercheLigPiecesMDIChildWnd : public CSearchMDIChildWnd {
 public:
  // The view opens on `type`.
  explicit CRechercheLigPiecesMDIChildWnd(uint8_t type, QWidget* parent = nullptr);
  ~CRechercheLigPiecesMDIChildWnd() override;

  CSearchPanel* GetSearchPanel() override;
  CLigSearchPanel* GetLigSearchPanel() const { return m_panel; }
  CRechercheLigPiecesView* GetView() const { return m_view; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CLigSearchPanel* m_panel;
  CRechercheLigPiecesView* m_view;
};
