#pragma once
// CStockMDIChildWnd: the window of one stock document, holding its tabbed
// view. Its keys: Escape closes the window (asking to save), F2 saves and
// closes unless the document stays modified, Page Up and Page Down move
// through the tabs and wrap around. Its placement is kept under
// "Mouvements de Stock".
#include "base/Chaine.h"
#include "ui/views/EDocumentChildWnd.h"

class CPieceStockMultiDocTemplate;
class CStockDoc;
class CStockTabbedView;

class CStockMDIChildWnd : public EDocumentChildWnd {
 public:
  CStockMDIChildWnd(CPieceStockMultiDocTemplate* owner, CStockDoc* document);
  ~CStockMDIChildWnd() override;

  CStockTabbedView* GetTabbedView() const { return m_view; }
  CStockDoc* GetDocument() const { return m_document; }
  bool PreTranslateKey(int key, Qt::KeyboardModifiers modifiers) override;
  // The tab that Page Up and Page Down start from (shared by the stock
  // windows: 0 the body, 1 the information page).
  static int& OngletCourant();

 protected:
  bool CanClose() override;

 private:
  CPieceStockMultiDocTemplate* m_owner;
  CStockDoc* m_document;
  CStockTabbedView* m_view = nullptr;
  Chaine m_keyName = "Mouvements de Stock";
};
