// The operations on the items of a touch menu: items with images, insertion,
// changes, removal, titles and sub-menus. Each one changes the item list
// and ends by bringing the menu's window in line with it.
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <vector>

#include "register/touch/menu/ETactileMenu.h"
#include "register/touch/menu/ETactileMenuIcons.h"

using namespace touch_menu;

namespace {

// Item images loaded from the program's icons are 16 by 16 pixels.
constexpr int kIconSide = 16;

void Grow(int& room, int size) { room = std::max(room, size); }

}  // namespace

ETactileMenu* ETactileMenu::Locate(int64_t item, unsigned flags, int& position) {
  if (flags & kMenuByPosition) {
    position = item >= 0 && item < m_items.GetSize() ? static_cast<int>(item) : -1;
    return position < 0 ? nullptr : this;
  }
  if (item < 0 || item > UINT32_MAX) {
    position = -1;
    return nullptr;
  }
  return FindCommandPosition(static_cast<uint32_t>(item), &position);
}

ETactileMenuBitmaps* ETactileMenu::FindIconListForIcon(const QPixmap& icon, uint32_t command, int& index) {
  index = -1;
  if (icon.isNull()) return nullptr;
  IconListRegistry& registry = IconListRegistry::Create();
  for (int i = 0; i < registry.GetSize(); ++i)
    if (auto* list = dynamic_cast<ETactileMenuBitmaps*>(registry.GetAt(i))) {
      index = list->AddIcon(icon, command);
      if (index >= 0) return list;
    }
  auto* list = new ETactileMenuBitmaps(GetBitmapBackground());
  index = list->AddIcon(icon, command);
  if (index < 0) {
    delete list;
    return nullptr;
  }
  return list;
}

bool ETactileMenu::AppendIconItem(unsigned flags, uint32_t command, const Chaine& text, unsigned iconId) {
  return AppendIconItem(flags, command, text, LoadIconResource(iconId, QSize(kIconSide, kIconSide)));
}

bool ETactileMenu::AppendIconItem(unsigned flags, uint32_t command, const Chaine& text, const QPixmap& icon) {
  int index = -1;
  // The list lives at least while the item is appended.
  const ETactileMenuIconsRef hold(FindIconListForIcon(icon, command, index));
  return AppendOwnerDrawnItem(text, flags, command, hold.Get(), index);
}

bool ETactileMenu::InsertIconItem(int64_t item, unsigned byFlags, const Chaine& text, unsigned flags, uint32_t command,
                                  ETactileMenuIcons* icons, int imageIndex, ETactileMenu* subMenu) {
  int position = m_items.GetSize();
  ETactileMenu* holder = this;
  if (item != -1) {
    holder = Locate(item, byFlags, position);
    if (!holder) return false;
  }
  const bool popup = (flags & kMenuPopup) != 0;
  if (popup && !subMenu) return false;
  if (!popup && command == 0)
    flags = kMenuSeparator | kMenuOwnerDraw;
  else
    flags = (flags & ~kMenuByPosition) | kMenuOwnerDraw;
  if (popup) subMenu->m_parent = holder;
  auto* data = new ETactileMenuItemData;
  data->SetItemText(text);
  data->m_menuFlags = flags;
  data->m_command = popup ? 0 : command;
  data->m_subMenu = popup ? subMenu : nullptr;
  data->SetImage(icons, imageIndex);
  if (data->m_imageIndex >= 0) {
    Grow(holder->m_iconWidth, icons->GetIconSize().width());
    Grow(holder->m_iconHeight, icons->GetIconSize().height());
  }
  holder->m_items.InsertValueAt(position, data);
  holder->UpdateWidget();
  return true;
}

bool ETactileMenu::SetItemIcon(const Chaine* text, uint32_t command, ETactileMenuIcons* icons, int imageIndex) {
  // Every touch menu of the tree, every item of the command.
  std::vector<ETactileMenu*> menus{this};
  for (size_t m = 0; m < menus.size(); ++m)
    for (int i = 0; i < menus[m]->m_items.GetSize(); ++i)
      if (ETactileMenu* sub = menus[m]->m_items[i]->m_subMenu)
        if (std::find(menus.begin(), menus.end(), sub) == menus.end()) menus.push_back(sub);
  const ETactileMenuIconsRef hold(icons);
  bool found = false;
  for (ETactileMenu* menu : menus) {
    bool changed = false;
    for (int i = 0; i < menu->m_items.GetSize(); ++i) {
      ETactileMenuItemData* data = menu->m_items[i];
      if (data->m_subMenu || data->IsSeparator() || data->m_command != command) continue;
      if (text && data->m_text != *text) data->SetItemText(*text);
      data->SetImage(icons, imageIndex);
      if (data->m_imageIndex >= 0) {
        Grow(menu->m_iconWidth, icons->GetIconSize().width());
        Grow(menu->m_iconHeight, icons->GetIconSize().height());
      }
      found = changed = true;
    }
    if (changed) menu->UpdateWidget();
  }
  return found;
}

bool ETactileMenu::LoadToolBarIcons(const QPixmap& strip, QSize imageSize, const PTableau<uint32_t>& commands) {
  ETactileMenuIcons* list = nullptr;
  if (IconListRegistry* registry = IconListRegistry::Get())
    for (int i = 0; i < registry->GetSize() && !list; ++i)
      if (registry->GetAt(i)->IsSameBitmap(strip) && registry->GetAt(i)->GetIconSize() == imageSize)
        list = registry->GetAt(i);
  const ETactileMenuIconsRef hold(list ? list : new ETactileMenuIcons);
  if (!list && !hold.Get()->LoadFromBitmap(strip, imageSize, commands)) return false;
  if (hold.Get()->GetCommandCount() == 0) return false;
  ApplyIconList(hold.Get());
  return true;
}

void ETactileMenu::ApplyIconList(ETactileMenuIcons* list) {
  if (!list) return;
  for (int i = list->GetCommandCount() - 1; i >= 0; --i) SetItemIcon(nullptr, list->GetCommandAt(i), list, 3 * i);
}

bool ETactileMenu::ModifyItemText(int64_t item, unsigned flags, uint32_t newCommand, const Chaine& text) {
  int position = -1;
  ETactileMenu* holder = Locate(item, flags, position);
  if (!holder) return false;
  ETactileMenuItemData* data = holder->m_items[position];
  if (!data->m_subMenu && !data->IsSeparator()) data->m_command = newCommand;
  data->SetItemText(text);
  holder->UpdateWidget();
  return true;
}

Chaine ETactileMenu::GetItemTextAt(int64_t item, unsigned flags) {
  int position = -1;
  ETactileMenu* holder = Locate(item, flags, position);
  return holder ? holder->m_items[position]->GetItemText(holder->TextTable()) : Chaine();
}

bool ETactileMenu::SetItemTextAt(int64_t item, unsigned flags, const Chaine& text) {
  int position = -1;
  ETactileMenu* holder = Locate(item, flags, position);
  if (!holder) return false;
  holder->m_items[position]->SetItemText(text);
  holder->UpdateWidget();
  return true;
}

bool ETactileMenu::SetItemUserValue(int64_t item, int value, bool byPosition) {
  int position = -1;
  ETactileMenu* holder = Locate(item, byPosition ? unsigned{kMenuByPosition} : 0u, position);
  if (!holder) return false;
  holder->m_items[position]->m_userValue = value;
  return true;
}

int ETactileMenu::GetItemUserValue(int64_t item, bool byPosition) {
  int position = -1;
  ETactileMenu* holder = Locate(item, byPosition ? unsigned{kMenuByPosition} : 0u, position);
  return holder ? holder->m_items[position]->m_userValue : -1;
}

bool ETactileMenu::ChangeItemCommand(uint32_t oldCommand, uint32_t newCommand) {
  int position = -1;
  ETactileMenu* holder = FindCommandPosition(oldCommand, &position);
  if (!holder) return false;
  holder->m_items[position]->m_command = newCommand;
  holder->UpdateWidget();
  return true;
}

void ETactileMenu::EraseItemAt(int position, bool deleteSubMenu) {
  ETactileMenuItemData* data = m_items[position];
  m_items.RemoveAt(position);
  UpdateWidget();  // the item's action goes before its sub-menu's window
  ETactileMenu* sub = data->m_subMenu;
  delete data;
  if (deleteSubMenu && sub)
    for (int i = 0; i < m_subMenus.GetSize(); ++i)
      if (m_subMenus[i] == sub) {
        m_subMenus.RemoveAt(i);
        sub->m_parent = nullptr;
        delete sub;
        break;
      }
}

bool ETactileMenu::RemoveItem(int64_t item, unsigned flags) {
  int position = -1;
  ETactileMenu* holder = Locate(item, flags, position);
  if (!holder) return false;
  holder->EraseItemAt(position, false);
  return true;
}

bool ETactileMenu::DeleteItem(int64_t item, unsigned flags) {
  int position = -1;
  ETactileMenu* holder = Locate(item, flags, position);
  if (!holder) return false;
  if (flags & kMenuByPosition) {
    holder->EraseItemAt(position, true);
    return true;
  }
  for (int i = holder->m_items.GetSize() - 1; i >= 0; --i) {
    const ETactileMenuItemData* data = holder->m_items[i];
    if (!data->m_subMenu && !data->IsSeparator() && data->m_command == item) holder->EraseItemAt(i, true);
  }
  return true;
}

int ETactileMenu::RemoveItemRelative(const Chaine& text, int mode) {
  const int position = FindItemByText(text);
  if (position < 0) return -1;
  switch (mode) {
    case 0: RemoveItem(position, kMenuByPosition); break;
    case 1: RemoveItem(position - 1, kMenuByPosition); break;
    case 2: RemoveItem(position + 1, kMenuByPosition); break;
    case 3:
      RemoveItem(position + 1, kMenuByPosition);
      RemoveItem(position - 1, kMenuByPosition);
      break;
    default: break;
  }
  return position;
}

int ETactileMenu::SetTitle(const Chaine& text, int titleFlags, ETactileMenuIcons* icons, int imageIndex) {
  ETactileMenuItemData* first = m_items.GetAtCopy(0);
  auto* title = dynamic_cast<ETactileMenuItemDataTitle*>(first);
  if (!first || !first->IsSeparator()) {
    title = new ETactileMenuItemDataTitle;
    title->m_menuFlags = kMenuSeparator | kMenuOwnerDraw;
    m_items.InsertValueAt(0, static_cast<ETactileMenuItemData*>(title));
  } else if (!title) {
    // A leading separator becomes the title.
    title = new ETactileMenuItemDataTitle;
    title->m_menuFlags = first->m_menuFlags;
    title->m_userValue = first->m_userValue;
    title->SetImage(first->m_icons, first->m_imageIndex);
    m_items.ElementAt(0) = title;
    delete first;
  }
  title->SetImage(icons, imageIndex);
  title->SetItemText(text);
  title->m_titleFlags = titleFlags | kTitle;
  int result = 0;
  if (m_items.GetSize() >= 2) {
    ETactileMenuItemData* second = m_items[1];
    if (titleFlags & kTitleVertical)
      second->m_menuFlags |= kMenuBreak;
    else
      second->m_menuFlags &= ~kMenuBreak;
    result = 1;
  }
  UpdateWidget();
  return result;
}

int ETactileMenu::RemoveTitle() {
  if (!GetTitleData()) return 0;
  if (ETactileMenuItemData* second = m_items.GetAtCopy(1)) second->m_menuFlags &= ~kMenuBreak;
  EraseItemAt(0, false);
  return 1;
}

ETactileMenuItemDataTitle* ETactileMenu::GetTitleData() const {
  return dynamic_cast<ETactileMenuItemDataTitle*>(m_items.GetAtCopy(0));
}

int ETactileMenu::SetTitleColours(ColourRef text, ColourRef gradient, ColourRef background) {
  ETactileMenuItemDataTitle* title = GetTitleData();
  if (!title) return 0;
  title->m_textColour = text;
  title->m_gradientColour = gradient;
  title->m_backgroundColour = background;
  UpdateWidget();
  return 1;
}

ETactileMenu* ETactileMenu::AddPopup(const Chaine& text) {
  auto* sub = new ETactileMenu(this);
  sub->m_checkImages = m_checkImages;
  sub->m_selectedCheckId = m_selectedCheckId;
  sub->m_unselectedCheckId = m_unselectedCheckId;
  if (!AppendOwnerDrawnItem(text, kMenuPopup, 0, nullptr, -1, sub)) {
    delete sub;
    return nullptr;
  }
  m_subMenus.Add(sub);
  return sub;
}

bool ETactileMenu::SetCheckImages(unsigned unselectedId, unsigned selectedId) {
  if (unselectedId == 0 || selectedId == 0) return false;
  m_unselectedCheckId = static_cast<int>(unselectedId);
  m_selectedCheckId = static_cast<int>(selectedId);
  const QSize size(m_iconWidth, m_iconHeight);
  const QPixmap unselected = LoadIconResource(unselectedId, size), selected = LoadIconResource(selectedId, size);
  m_checkImages.clear();
  if (!unselected.isNull() && !selected.isNull()) m_checkImages = {unselected, selected};
  UpdateWidget();
  return !m_checkImages.isEmpty();
}

QPixmap ETactileMenu::MakePatternBitmap(QSize size, ColourRef fill, ColourRef pen, int hatch) {
  static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,  Qt::FDiagPattern,
                                            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  QPixmap pixmap(size.expandedTo(QSize(1, 1)));
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setPen(QPen(ToColor(pen), 0));
  painter.setBrush(hatch >= 0 && hatch < 6 ? QBrush(ToColor(fill), kHatches[hatch]) : QBrush(ToColor(fill)));
  painter.drawRect(QRect(QPoint(0, 0), pixmap.size()).adjusted(0, 0, -1, -1));
  return pixmap;
}

bool ETactileMenu::SetItemPattern(const Chaine* text, uint32_t command, ColourRef fill, ColourRef pen, int hatch) {
  const QPixmap pattern = MakePatternBitmap(QSize(m_iconWidth, m_iconHeight), fill, pen, hatch);
  // A list of its own: one image, masked with the menu's bitmap background.
  const ETactileMenuIconsRef hold(new ETactileMenuBitmaps(GetBitmapBackground()));
  const int index = static_cast<ETactileMenuBitmaps*>(hold.Get())->AddBitmapHandle(pattern, GetBitmapBackground());
  return SetItemIcon(text, command, hold.Get(), index);
}

void ETactileMenu::OnPopupInit() { m_popup = 1; }

int ETactileMenu::OnPopupClosed() {
  if (!m_parent) return 0;
  if (m_parent->m_openSubPopups > 0) --m_parent->m_openSubPopups;
  if (m_parent->m_popup != 0) return 0;
  m_parent->m_openSubPopups = 0;
  return 1;
}
