#pragma once
// CFactureTabbedView: the one view of a document window, a tab control
// (number 100) with one page per tab, each page a view of the window's
// document. Which tabs exist follows the document type; the side the tabs
// are drawn on is kept per document type ("Onglets" under the type's name:
// 0 top, 1 left, 2 bottom, 3 right; 2 by default).
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"

class CFactureDoc;
class CFacturePage;
class QTabWidget;

class CFactureTabbedView : public QWidget {
 public:
  enum { IDC_TABS = 100 };
  enum { kHaut = 0, kGauche = 1, kBas = 2, kDroite = 3 };
  // The pages, by the tab that shows them.
  enum Page {
    pgEntete, pgEnteteFrn, pgCorps, pgPied, pgPiedFrn, pgPiedAcompte, pgInfos, pgReglements, pgEcheances,
    pgChampsPerso, pgCount
  };
  using PageFactory = std::function<CFacturePage*(CFactureDoc* document, QWidget* parent)>;
  // The pages of the editor register their class here; a page without one
  // is the bare page base. Answers the factory it replaces.
  static PageFactory SetPageFactory(Page page, PageFactory factory);

  // The tabs of a document of type `type` in a window whose last tab index
  // is `dernierOnglet` and that shows custom fields or not. Throws
  // std::invalid_argument for a type that names no sales or purchase
  // document.
  CFactureTabbedView(CFactureDoc* document, uint8_t type, int dernierOnglet, bool champsPerso, QWidget* parent);
  ~CFactureTabbedView() override;

  QTabWidget* GetTabControl() const { return m_tabs; }
  int GetTabCount() const;
  void SelectTab(int index);
  int GetPosition() const { return m_position; }
  void SetPosition(int position);
  CFacturePage* GetPage(int index) const {
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)] : nullptr;
  }
  // Shows the tab of `page`, its grid's edits left as they are.
  void ShowPage(CFacturePage* page);
  // The page that last became active.
  CFacturePage* GetActivePage() const { return m_active; }

 private:
  bool AddTab(Page page, unsigned caption, int icon);
  void OnTabChange(int index);

  CFactureDoc* m_document;
  QTabWidget* m_tabs;
  Chaine m_keyName;
  int m_position = kBas;
  CFacturePage* m_active = nullptr;
  bool m_showing = false;
  std::vector<CFacturePage*> m_pages;
};
