#include "register/touch/menu/MenuTheme.h"

#include <QPainter>
#include <QWidget>

#include "register/touch/menu/ETactileMenuIcons.h"
#include "register/touch/menu/ETactileMenuWindow.h"

using namespace touch_menu;

namespace {

struct Themes {
  PTableau<CMenuTheme*>* list = nullptr;
  CMenuTheme* current = nullptr;
};

Themes& TheThemes() {
  static Themes themes;
  return themes;
}

}  // namespace

int CMenuTheme::EraseBackground(QWidget* window, QPainter& painter) {
  if (!window) return 0;
  painter.fillRect(window->rect().adjusted(-2, 0, 0, 0), ToColor(MenuBackgroundColour(nullptr)));
  return 1;
}

int CMenuTheme::DetachWindow(QWidget* window) {
  if (const CMenuHookData* record = FindMenuHookData(window))
    if (record->menu) record->menu->OnPopupClosed();
  return 1;
}

int CMenuTheme::GetVisibleRect(QWidget* window, QRect& rect) {
  if (!window) return 0;
  rect = window->frameGeometry();
  return 1;
}

namespace touch_menu {

void AddTheme(CMenuTheme* theme) {
  Themes& themes = TheThemes();
  if (!themes.list) themes.list = new PTableau<CMenuTheme*>;
  for (int i = 0; i < themes.list->GetSize(); ++i)
    if ((*themes.list)[i] == theme) return;
  themes.list->Add(theme);
}

CMenuTheme* FindTheme(int id) {
  const Themes& themes = TheThemes();
  if (!themes.list) return nullptr;
  for (int i = 0; i < themes.list->GetSize(); ++i)
    if ((*themes.list)[i]->m_id == id) return (*themes.list)[i];
  return nullptr;
}

CMenuTheme* CurrentMenuTheme() { return TheThemes().current; }
void SetCurrentMenuTheme(CMenuTheme* theme) { TheThemes().current = theme; }
int CurrentThemeId() { return TheThemes().current ? TheThemes().current->m_id : 0; }

void ReleaseMenuResources() {
  Themes& themes = TheThemes();
  if (themes.list) {
    for (int i = themes.list->GetSize() - 1; i >= 0; --i) delete (*themes.list)[i];
    delete themes.list;
    themes.list = nullptr;
  }
  themes.current = nullptr;
  IconListRegistry::Destroy();
}

}  // namespace touch_menu
