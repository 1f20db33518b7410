#include "management/stock/CStockMDIChildWnd.h"

#include "management/stock/CPieceStockMultiDocTemplate.h"
#include "management/stock/CStockDoc.h"
#include "management/stock/CStockTabbedView.h"
#include "ui/layout/GLayoutSettings.h"

int& CStockMDIChildWnd::OngletCourant() {
  static int onglet = 0;
  return onglet;
}

CStockMDIChildWnd::CStockMDIChildWnd(CPieceStockMultiDocTemplate* owner, CStockDoc* document)
    : m_owner(owner), m_document(document) {
  setAttribute(Qt::WA_DeleteOnClose);
  OngletCourant() = 0;
  GLayoutSettings layout;
  layout.Load(m_keyName);
  layout.RestoreWindowPlacement(this);
  m_view = new CStockTabbedView(document, this);
  setWidget(m_view);
}

CStockMDIChildWnd::~CStockMDIChildWnd() {
  GLayoutSettings layout;
  layout.Load(m_keyName);
  layout.SaveWindowPlacement(this);
  // The pages let go of the document before it goes with the window.
  delete m_view;
  m_view = nullptr;
  if (m_owner) m_owner->OnFrameDestroyed(m_document);
}

bool CStockMDIChildWnd::PreTranslateKey(int key, Qt::KeyboardModifiers modifiers) {
  const int dernier = m_view ? m_view->GetTabCount() - 1 : 0;
  int& onglet = OngletCourant();
  switch (key) {
    case Qt::Key_Escape:
      close();
      return true;
    case Qt::Key_F2:
      if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;
      if (m_document) m_document->OnFileSave();
      if (m_document && !m_document->IsModified()) close();
      return true;
    case Qt::Key_PageDown:
      if (modifiers & Qt::ControlModifier) return false;
      if (++onglet > dernier) onglet = 0;
      if (m_view) m_view->SelectTab(onglet);
      return true;
    case Qt::Key_PageUp:
      if (modifiers & Qt::ControlModifier) return false;
      if (--onglet < 0) onglet = dernier;
      if (m_view) m_view->SelectTab(onglet);
      return true;
    default:
      return false;
  }
}

bool CStockMDIChildWnd::CanClose() { return !m_owner || !m_document || m_owner->CanCloseFrame(m_document); }
