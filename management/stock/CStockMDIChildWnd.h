#pragma once
// CStockMDIChildWnd: the window of one stock document, holding its tabbed
// view. Its keys: Escape closes the window (asking to save), F2 saves and
// closes unless the document stays modified, Page Up and Page Down move
// through the tabs and wrap around. Its placement is kept under
// "Mouvements de Stock".
#include <Qt>

#include "base/Chaine.h"
#include "ui/views/EMDIChildWnd.h"

class CPieceStockMultiDocTemplate;
class CStockDoc;
class CStockTabbedView;

class CStockMDIChildWnd : public EMDIChildWnd {
 public:
  CStockMDIChildWnd(CPieceStockMultiDocTemplate* owner, CStockDoc* document);
  ~CStockMDIChildWnd() override;

  CStockTabbedView* GetTabbedView() const { return m_view; }
  CStockDoc* GetDocument() const { return m_document; }
  // The frame's keys, before the focused control sees them; true when
  // handled.
  bool PreTranslateKey(int key, Qt::KeyboardModifiers modifiers);
  // Closes without asking (the document was closed already).
  void CloseWithoutAsking();
  // The tab that Page Up and Page Down start from (shared by the stock
  // windows: 0 the body, 1 the information page).
  static int& OngletCourant();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  CPieceStockMultiDocTemplate* m_owner;
  CStockDoc* m_document;
  CStockTabbedView* m_view = nullptr;
  Chaine m_keyName = "Mouvements de Stock";
  bool m_sansQuestion = false;
};
