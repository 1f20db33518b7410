#pragma once
// CStockTabbedView: the one view of a stock document window, a tab control
// (number 100) with the body page ("Corps", the header and the lines) and
// the information page ("Infos", notes and an external link). The side the
// tabs are drawn on is kept per kind ("Onglets" under the kind's plural
// name: 0 top, 1 left, 2 bottom, 3 right; 2 by default).
#include <QWidget>

#include "base/Chaine.h"

class CStockDoc;
class CStockInfosView;
class CStockView;
class QTabWidget;

class CStockTabbedView : public QWidget {
 public:
  enum { IDC_TABS = 100 };
  enum { kHaut = 0, kGauche = 1, kBas = 2, kDroite = 3 };

  CStockTabbedView(CStockDoc* document, QWidget* parent);
  ~CStockTabbedView() override;

  QTabWidget* GetTabControl() const { return m_tabs; }
  int GetTabCount() const;
  void SelectTab(int index);
  int GetPosition() const { return m_position; }
  CStockView* GetStockView() const { return m_corps; }
  CStockInfosView* GetInfosView() const { return m_infos; }

 private:
  QTabWidget* m_tabs;
  Chaine m_keyName;
  int m_position = kBas;
  CStockView* m_corps = nullptr;
  CStockInfosView* m_infos = nullptr;
};
