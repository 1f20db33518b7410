#include "ui/layout/GGridWnd.h"

#include <QEvent>

#include "framework/orvasse/grid/EGrid.h"
#include "ui/layout/GLayoutSettings.h"

GGridWnd::GGridWnd(QWidget* parent) : EGridWnd(parent) {}

GGridWnd::~GGridWnd() = default;

bool GGridWnd::event(QEvent* event) {
  const bool result = EGridWnd::event(event);
  // The desktop's colours are the application's palette.
  if (event->type() == QEvent::ApplicationPaletteChange && m_layout && GetGrid()) {
    m_layout->Load(Chaine(), GetGrid());
    GetGrid()->Redraw(0xFFFF, -1);
  }
  return result;
}
