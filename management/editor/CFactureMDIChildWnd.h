#pragma once
// CFactureMDIChildWnd: the window of one document, holding its tabbed
// view. Its keys: Escape closes the window (asking to save), Page Up and
// Page Down move through the tabs and wrap around, F2 validates a modified
// document and starts a new one. The placement is kept under "Facture".
#include <cstdint>
#include <functional>

#include "base/Chaine.h"
#include "ui/views/EDocumentChildWnd.h"

class CFactureDoc;
class CFactureTabbedView;
class CPieceMultiDocTemplate;

class CFactureMDIChildWnd : public EDocumentChildWnd {
 public:
  enum { WM_FRAME_KEY = 10345, WM_FRAME_KEY2 = 10347 };
  CFactureMDIChildWnd(CPieceMultiDocTemplate* owner, CFactureDoc* document, uint8_t type);
  ~CFactureMDIChildWnd() override;

  // The last tab index and whether custom fields show, by document type.
  static int GetDernierOnglet(uint8_t type);
  static bool HasChampsPerso(uint8_t type);

  CFactureTabbedView* GetTabbedView() const { return m_view; }
  CFactureDoc* GetDocument() const { return m_document; }
  void SelectTab(int index);
  // The key name of the layout queries (10345, 10347): "Facture", or the
  // document's caption while a form page is active.
  const Chaine& GetFrameKey();
  bool PreTranslateKey(int key, Qt::KeyboardModifiers modifiers) override;
  // The focus is in a grid whose cell is in edition or whose row changed.
  bool GridHasEdition() const;
  // The routine of validate-and-new (F2 on a modified document): the
  // document's own by default.
  void SetValiderEtNouveau(std::function<void(CFactureDoc&)> valider) { m_valider = std::move(valider); }

 protected:
  bool event(QEvent* event) override;
  bool CanClose() override;

 private:
  CPieceMultiDocTemplate* m_owner;
  CFactureDoc* m_document;
  CFactureTabbedView* m_view = nullptr;
  Chaine m_keyName = "Facture";
  Chaine m_keyAnswer;
  int m_dernierOnglet;
  bool m_champsPerso;
  std::function<void(CFactureDoc&)> m_valider;
};
