#pragma once
// The windows that show touch menus: a QMenu whose actions mirror the
// menu's items, a style that has the current menu theme measure and draw
// them, and the records kept for each touch menu window while it shows.
#include <QMenu>
#include <QPoint>
#include <QProxyStyle>
#include <QSize>

#include "register/touch/menu/ETactileMenu.h"

class ETactileMenuWindow : public QMenu {
  Q_OBJECT

 public:
  explicit ETactileMenuWindow(ETactileMenu* menu);
  ~ETactileMenuWindow() override;

  ETactileMenu* GetModel() const { return m_menu; }
  // The item data an action shows; null for an action of no item.
  ETactileMenuItemData* ItemOf(const QAction* action) const;
  // The action the style is asked about: the last one whose options were
  // made.
  const QAction* StyledAction() const { return m_styled; }

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

 private:
  ETactileMenu* m_menu;
  mutable const QAction* m_styled = nullptr;
};

// Measures and draws the items of touch menu windows through the menu's
// theme; any other widget is left to the base style.
class TouchMenuStyle : public QProxyStyle {
 public:
  TouchMenuStyle();
  static TouchMenuStyle* Instance();

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

// The record of a touch menu window while it shows.
struct CMenuHookData {
  QPoint lastPosition;  // (0, 0): not known yet
  QSize lastSize;
  unsigned stateFlags = 0;  // 1: taken when the window was shown
  ETactileMenu* menu = nullptr;
  int touch = 0;  // the theme paints the background
};

namespace touch_menu {
// The record of a window; null when it has none.
CMenuHookData* FindMenuHookData(const QWidget* window);
int MenuWindowRecordCount();
}  // namespace touch_menu
