#pragma once
// A menu theme measures and draws the items of touch menus and looks after
// the windows that show them. The process keeps a list of themes and one
// current theme, which every touch menu calls.
#include <QRect>

#include "register/touch/menu/ETactileMenu.h"

class QPainter;
class QWidget;

class CMenuTheme {
 public:
  using MeasureRoutine = void (ETactileMenu::*)(MenuMeasureItem&, bool);
  using DrawRoutine = void (ETactileMenu::*)(MenuDrawItem&, bool);
  enum { kTouchMenuTheme = 12 };
  enum { kOwnBorder = 1 };

  CMenuTheme(int id, int flags, MeasureRoutine measure, DrawRoutine draw, DrawRoutine title)
      : m_id(id), m_flags(flags), m_measure(measure), m_draw(draw), m_title(title) {}
  virtual ~CMenuTheme() = default;

  // The menu windows: the touch theme leaves their look as it is.
  virtual int AttachWindow(QWidget*) { return 0; }
  // Tells the menu of the window's record that its popup closed.
  virtual int DetachWindow(QWidget* window);
  virtual bool HasBorder() const { return (m_flags & kOwnBorder) != 0; }
  virtual int PaintBorder(QWidget*, QPainter&, int) { return 0; }
  // Fills the window's client rectangle, widened by 2 pixels to the left,
  // with the menu background.
  virtual int EraseBackground(QWidget* window, QPainter& painter);
  virtual int AdjustClientArea(QWidget*, QRect&) { return 0; }
  virtual int AdjustWindowPos(QWidget*, QRect&) { return 0; }
  // The window's rectangle; 0 without a window.
  virtual int GetVisibleRect(QWidget* window, QRect& rect);

  int m_id;
  int m_flags;
  MeasureRoutine m_measure;
  DrawRoutine m_draw;
  DrawRoutine m_title;
};

namespace touch_menu {
// Adds a theme to the list (made on first use) unless that very theme is in
// it already; the list owns it.
void AddTheme(CMenuTheme* theme);
// The first theme of the list with that id; null without one or without a
// list.
CMenuTheme* FindTheme(int id);
CMenuTheme* CurrentMenuTheme();
void SetCurrentMenuTheme(CMenuTheme* theme);
// The id of the current theme; 0 without one.
int CurrentThemeId();
// Makes the touch theme (id 12: the touch routines and the title routine)
// the current theme, adding it to the list when it is not there.
void InstallTouchTheme();
// The background of the register's windows: 86 per cent of the dialogs'
// second colour and 14 per cent of their first.
ColourRef TouchDialogBackColour();
// What the process releases as it ends: every theme, the list, and the
// registry of image lists (not the lists, which their last user frees).
void ReleaseMenuResources();
}  // namespace touch_menu
