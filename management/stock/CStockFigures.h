#pragma once
// CStockFigures: the seven stock figures of an article shown above a stock
// line grid (inventory, entries, exits, current stock, customer orders,
// supplier orders, virtual stock), each under its caption.
#include <QWidget>

#include "management/stock/CStockGridMsg.h"

class QLabel;

class CStockFigures : public QWidget {
 public:
  // The figure controls, in the order above.
  static constexpr int kFigures[7] = {25176, 25170, 25171, 25172, 25173, 25174, 25175};

  explicit CStockFigures(QWidget* parent);
  void Afficher(const CStockGridMsg::Figures& figures);
  QString GetTexte(int index) const;

 private:
  QLabel* m_figures[7] = {};
};
