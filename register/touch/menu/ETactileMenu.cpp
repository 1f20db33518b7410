#include "register/touch/menu/ETactileMenu.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "business/company/CRaccourcis.h"
#include "framework/qt/QtText.h"
#include "register/touch/menu/ETactileMenuIcons.h"
#include "register/touch/menu/ETactileMenuWindow.h"
#include "register/touch/menu/MenuTheme.h"

using namespace touch_menu;

namespace {

struct Settings {
  int useIconVariants = 1;
  int hookAllMenus = 1;
  int selectDisabledItems = 1;
  int iconShadeFactor = 50;
  int showAccelerators = 1;
  screen_store::LogFont titleFont = DefaultTitleFont();

  static screen_store::LogFont DefaultTitleFont() {
    screen_store::LogFont font;
    font.height = 16;
    font.weight = 700;
    font.charSet = 1;  // the default character set
    std::strcpy(font.faceName, "Arial");
    return font;
  }
};

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

int Exchange(int& setting, int value) {
  const int previous = setting;
  setting = value;
  return previous;
}

// Stands for the main window's table; never read.
const AcceleratorTable g_mainFrameMarker;
const AcceleratorTable* g_mainFrameTable = nullptr;

// The commands of an MDI child's system buttons in a menu bar.
bool IsSystemCommand(uint32_t command) {
  const uint32_t c = command & ~0xFu;
  return c >= 0xF000 && c <= 0xF150;
}

}  // namespace

const AcceleratorTable* MainFrameAccelerators() { return &g_mainFrameMarker; }
void SetMainFrameTable(const AcceleratorTable* table) { g_mainFrameTable = table; }

namespace touch_menu {

int UseIconVariants() { return TheSettings().useIconVariants; }
int SetUseIconVariants(int value) { return Exchange(TheSettings().useIconVariants, value); }
int HookAllMenus() { return TheSettings().hookAllMenus; }
int SetHookAllMenus(int value) { return Exchange(TheSettings().hookAllMenus, value); }
int SelectDisabledItems() { return TheSettings().selectDisabledItems; }
int SetSelectDisabledItems(int value) { return Exchange(TheSettings().selectDisabledItems, value); }
int IconShadeFactor() { return TheSettings().iconShadeFactor; }
int SetIconShadeFactor(int value) { return Exchange(TheSettings().iconShadeFactor, value); }
int ShowAccelerators() { return TheSettings().showAccelerators; }
int SetShowAccelerators(int value) { return Exchange(TheSettings().showAccelerators, value); }
screen_store::LogFont TitleFont() { return TheSettings().titleFont; }
void SetTitleFont(const screen_store::LogFont& font) { TheSettings().titleFont = font; }
void SetTitleFont(const QFont& font) { TheSettings().titleFont = screen_store::LogFontFromFont(font, TitleFont()); }
void ResetSettings() { TheSettings() = Settings(); }

Chaine AcceleratorText(const AcceleratorTable& table, uint32_t command) {
  Chaine keys;
  for (int i = 0; i < table.GetSize(); ++i) {
    const Accelerator& entry = table[i];
    if (entry.command != (command & 0xFFFF)) continue;
    Chaine key;
    if (entry.flags & Accelerator::kAccelAlt) key += "Alt+";
    if (entry.flags & Accelerator::kAccelControl) key += "Ctrl+";
    if (entry.flags & Accelerator::kAccelShift) key += "Shift+";
    if (entry.flags & Accelerator::kAccelVirtKey)
      key += CRaccourcis::GetNomTouche(entry.key).Left(64);
    else
      key += static_cast<char>(entry.key);
    if (!keys.IsEmpty()) keys += ", ";
    keys += key;
  }
  return keys;
}

}  // namespace touch_menu

// Item data

ETactileMenuItemData::~ETactileMenuItemData() { ETactileMenuIcons::Release(m_icons); }

Chaine ETactileMenuItemData::GetItemText(const AcceleratorTable* table) const {
  if (IsPopup()) table = nullptr;
  const int tab = m_text.FindChar('\t');
  if (!table) return tab < 0 ? m_text : m_text.Left(tab);
  if (tab >= 0) return m_text;
  if (table == MainFrameAccelerators()) {
    table = g_mainFrameTable;
    if (!table) return m_text;
  }
  const Chaine keys = AcceleratorText(*table, m_command);
  return keys.IsEmpty() ? m_text : m_text + "\t" + keys;
}

void ETactileMenuItemData::SetImage(ETactileMenuIcons* list, int index) {
  ETactileMenuIcons::AddRef(list);
  ETactileMenuIcons::Release(m_icons);
  m_icons = list;
  m_imageIndex = list && index >= 0 ? index : -1;
}

// Menu

ETactileMenu::ETactileMenu(ETactileMenu* parent) : m_parent(parent), m_accelerators(MainFrameAccelerators()) {}

ETactileMenu::~ETactileMenu() {
  DestroyOwnerDrawn();
  if (m_parent) m_parent->DropItemsOpening(this);
  delete m_widget;
}

void ETactileMenu::DropItemsOpening(const ETactileMenu* subMenu) {
  for (int i = 0; i < m_items.GetSize(); ++i)
    if (m_items[i]->m_subMenu == subMenu) m_items[i]->m_subMenu = nullptr;
  for (int i = m_subMenus.GetSize() - 1; i >= 0; --i)
    if (m_subMenus[i] == subMenu) m_subMenus.RemoveAt(i);
  UpdateWidget();
}

void ETactileMenu::DrawItem(MenuDrawItem& item) {
  CMenuTheme* theme = CurrentMenuTheme();
  if (!theme || !theme->m_draw) return;
  const bool menuBar = m_parent ? false : m_popup == 0;
  (this->*(theme->m_draw))(item, menuBar);
}

void ETactileMenu::DrawTitleItem(MenuDrawItem& item, bool menuBar) {
  CMenuTheme* theme = CurrentMenuTheme();
  if (theme && theme->m_title) (this->*(theme->m_title))(item, menuBar);
}

void ETactileMenu::EraseBackground(QPainter& painter, const QRect& client) {
  painter.fillRect(client, ToColor(MenuBackgroundColour(nullptr)));
}

bool ETactileMenu::DestroyOwnerDrawn() {
  // The items let go of the sub-menus first, and the window's actions of
  // their windows, before those go.
  const PTableau<ETactileMenu*> made = m_subMenus;
  m_subMenus.RemoveAll();
  for (int i = 0; i < m_items.GetSize(); ++i) {
    ETactileMenuItemData* data = m_items[i];
    if (!data->m_subMenu) continue;
    bool owned = false;
    for (int j = 0; j < made.GetSize() && !owned; ++j) owned = made[j] == data->m_subMenu;
    // A sub-menu made elsewhere outlives this menu.
    if (!owned && data->m_subMenu->m_parent == this) data->m_subMenu->m_parent = nullptr;
    data->m_subMenu = nullptr;
  }
  UpdateWidget();
  for (int i = made.GetSize() - 1; i >= 0; --i) {
    made[i]->m_parent = nullptr;
    delete made[i];
  }
  for (int i = m_items.GetSize() - 1; i >= 0; --i) delete m_items[i];
  m_items.RemoveAll();
  UpdateWidget();
  return true;
}

bool ETactileMenu::AppendOwnerDrawnItem(const Chaine& text, unsigned flags, uint32_t command, ETactileMenuIcons* icons,
                                        int imageIndex, ETactileMenu* subMenu) {
  const bool popup = (flags & kMenuPopup) != 0;
  if (popup && !subMenu) return false;
  if (!popup && command == 0)
    flags = (flags & kMenuByPosition) | kMenuSeparator | kMenuOwnerDraw;
  else
    flags |= kMenuOwnerDraw;
  if (popup) subMenu->m_parent = this;
  auto* data = new ETactileMenuItemData;
  m_items.Add(data);
  data->SetItemText(text);
  data->m_icons = icons;
  ETactileMenuIcons::AddRef(icons);
  data->m_menuFlags = flags & ~kMenuByPosition;
  data->m_command = popup ? 0 : command;
  data->m_subMenu = popup ? subMenu : nullptr;
  if (icons && imageIndex >= 0) {
    data->m_imageIndex = imageIndex;
    const QSize size = icons->GetIconSize();
    m_iconWidth = std::max(m_iconWidth, size.width());
    m_iconHeight = std::max(m_iconHeight, size.height());
  }
  UpdateWidget();
  return true;
}

bool ETactileMenu::RemoveItemAt(int position) {
  if (position < 0 || position >= m_items.GetSize()) return false;
  ETactileMenuItemData* data = m_items[position];
  m_items.RemoveAt(position);
  delete data;
  UpdateWidget();
  return true;
}

ETactileMenu* ETactileMenu::GetSubMenuAt(int position) const {
  const ETactileMenuItemData* data = m_items.GetAtCopy(position);
  return data ? data->m_subMenu : nullptr;
}

ETactileMenuItemData* ETactileMenu::FindItemData(const ETactileMenuItemData* data) const {
  for (int i = 0; i < m_items.GetSize(); ++i)
    if (m_items[i] == data) return m_items[i];
  return nullptr;
}

ETactileMenuItemData* ETactileMenu::TakeItemData(uint32_t command) {
  for (int i = 0; i < m_items.GetSize(); ++i) {
    ETactileMenuItemData* data = m_items[i];
    if (data->m_command == command && data->m_syncMark == 0) {
      data->m_syncMark = 1;
      return data;
    }
  }
  return nullptr;
}

void ETactileMenu::MarkAllItems(int mark) {
  for (int i = 0; i < m_items.GetSize(); ++i) m_items[i]->m_syncMark = mark;
}

void ETactileMenu::DeleteUnmarkedItems() {
  for (int i = m_items.GetSize() - 1; i >= 0; --i)
    if (m_items[i]->m_syncMark == 0) RemoveItemAt(i);
}

ETactileMenu* ETactileMenu::FindSubMenuByText(const Chaine& text) const {
  for (int i = 0; i < m_items.GetSize(); ++i) {
    const ETactileMenuItemData* data = m_items[i];
    const Chaine shown = data->m_text.IsEmpty() ? data->GetItemText(TextTable()) : data->m_text;
    if (shown == text) return data->m_subMenu;
  }
  return nullptr;
}

int ETactileMenu::FindItemByText(const Chaine& text) const {
  bool plain = false;
  for (int i = 0; i < m_items.GetSize() && !plain; ++i) plain = m_items[i]->m_subMenu == nullptr;
  if (!plain) return -1;
  for (int i = 0; i < m_items.GetSize(); ++i)
    if (m_items[i]->m_text == text) return i;
  return -1;
}

ColourRef ETactileMenu::GetBitmapBackground() const {
  return m_bitmapBackground == kDefaultColour ? SysColour(kColourBtnFace) : m_bitmapBackground;
}

ColourRef ETactileMenu::SetBitmapBackground(ColourRef colour) {
  const ColourRef previous = m_bitmapBackground;
  m_bitmapBackground = colour;
  return previous;
}

const AcceleratorTable* ETactileMenu::SetAcceleratorTable(const AcceleratorTable* table) {
  const AcceleratorTable* previous = m_accelerators;
  m_accelerators = table;
  return previous;
}

const AcceleratorTable* ETactileMenu::TextTable() const { return ShowAccelerators() ? m_accelerators : nullptr; }

void ETactileMenu::RememberBarRect(const QRect& rect, const QPoint& windowOrigin) {
  if (m_popup == 0) m_barRect = rect.translated(windowOrigin);
}

// Base measuring

void ETactileMenu::MeasureBaseOne(MenuMeasureItem& item, bool menuBar) {
  const ETactileMenuItemData* data = item.itemData;
  QFont font = MenuFont();
  if (m_defaultCommand >= 0 && static_cast<uint32_t>(m_defaultCommand) == item.itemID) font.setWeight(QFont::Bold);
  Chaine text = data->GetItemText(TextTable());
  text.Replace("\t", "nnn");
  const QFontMetrics metrics(font);
  const int cx = metrics.horizontalAdvance(ToQString(text));
  const int cy = metrics.height();
  const int menuHeight = SysMetric(kMetricCyMenu);
  if (menuBar) {
    item.itemWidth = text.FindChar('&') >= 0 ? cx - 6 : cx;
    item.itemHeight = std::max(m_iconHeight + 2, menuHeight);
  } else {
    item.itemWidth = (data->IsPopup() ? menuHeight : menuHeight / 2) + m_iconWidth + cx + 6;
    item.itemHeight = menuHeight > m_iconHeight + 8 ? menuHeight : m_iconHeight + 7;
  }
  if (item.itemHeight < cy) item.itemHeight = cy;
}

void ETactileMenu::MeasureBaseItem(MenuMeasureItem& item, bool menuBar) {
  if (!item.itemData || item.itemData->IsSeparator()) return;
  if (item.itemID == 0 && !item.itemData->IsPopup()) return;
  MeasureBaseOne(item, menuBar);
  if (IsSystemCommand(item.itemID)) MeasureAsNeighbour(item, menuBar);
}

void ETactileMenu::MeasureAsNeighbour(MenuMeasureItem& item, bool menuBar) {
  int position = -1;
  for (int i = 0; i < m_items.GetSize() && position < 0; ++i)
    if (m_items[i] == item.itemData) position = i;
  for (int i = position < 0 ? m_items.GetSize() : position + 1; i < m_items.GetSize(); ++i) {
    if (m_items[i]->m_command == 0) continue;
    MenuMeasureItem neighbour;
    neighbour.itemID = m_items[i]->m_command;
    neighbour.itemData = m_items[i];
    MeasureBaseOne(neighbour, menuBar);
    item.itemWidth = std::max(item.itemWidth, neighbour.itemWidth);
    break;
  }
  item.itemHeight = SysMetric(kMetricCyMenu);
}

// Title items

TitleLayout LayoutTitle(const QRect& item, const QRect& client, int titleFlags, QSize text, QSize image) {
  TitleLayout out;
  out.vertical = (titleFlags & kTitleVertical) != 0;
  if (image.isEmpty()) image = QSize(0, 0);
  out.imageSize = image;
  int left = item.x(), top = item.y(), right = item.x() + item.width(), bottom = item.y() + item.height();
  if (out.vertical) {
    top = client.y();
    bottom = client.y() + client.height();
    right += SysMetric(kMetricCxMenuCheck);
  }
  const int w = image.width(), h = image.height(), cx = text.width(), cy = text.height();
  int x = out.vertical ? left + 2 : left + w + 2;
  int y = out.vertical ? bottom - h - 4 : top;
  if (!(titleFlags & kTitleGradient) && (titleFlags & kTitleRounded)) {
    if (out.vertical) {
      y -= 2;
      right = left + cy + 4;
    } else {
      out.roundedShift = std::min((right - cx - left) / 2, 10);
      x += out.roundedShift;
    }
  }
  out.background = QRect(left, top, right - left, bottom - top);
  if (titleFlags & kTitleCentred) {
    if (out.vertical)
      y = bottom - (bottom - cx - h - top) / 2 - h;
    else
      x = (right - cx - w - left) / 2 + w + left;
  }
  out.text = QPoint(x, y);
  out.image = out.vertical ? QPoint(x, y + 2) : QPoint(x - w, y + 2);
  if (titleFlags & kTitleLines) {
    if (out.vertical) {
      out.lines[0] = QRect(QPoint(left + 20, top + 5), QPoint(left + 21, bottom - 6));
      out.lines[1] = QRect(QPoint(left + 23, top + 15), QPoint(left + 24, bottom - 16));
    } else {
      out.lines[0] = QRect(QPoint(left + 2, bottom - 7), QPoint(right - 3, bottom - 6));
      out.lines[1] = QRect(QPoint(left + 12, bottom - 4), QPoint(right - 13, bottom - 3));
    }
  }
  return out;
}

namespace {

// A line two pixels thick: its first row (column for a vertical line) in
// `first`, its second in `second`.
void EtchedLine(QPainter& painter, const QRect& line, bool vertical, ColourRef first, ColourRef second) {
  if (line.isEmpty()) return;
  if (vertical) {
    painter.fillRect(QRect(line.x(), line.y(), 1, line.height()), ToColor(first));
    painter.fillRect(QRect(line.x() + 1, line.y(), 1, line.height()), ToColor(second));
  } else {
    painter.fillRect(QRect(line.x(), line.y(), line.width(), 1), ToColor(first));
    painter.fillRect(QRect(line.x(), line.y() + 1, line.width(), 1), ToColor(second));
  }
}

}  // namespace

void ETactileMenu::DrawTitle(MenuDrawItem& item, bool) {
  if (!item.painter || !item.itemData) return;
  QPainter& painter = *item.painter;
  const ETactileMenuItemData* data = item.itemData;
  const auto* title = dynamic_cast<const ETactileMenuItemDataTitle*>(data);
  const auto pick = [](ColourRef stored, ColourRef def) { return stored == kDefaultColour ? def : stored; };
  const ColourRef background =
      pick(title ? title->m_backgroundColour : kDefaultColour, SysColour(kColourActiveCaption));
  const ColourRef gradient = pick(title ? title->m_gradientColour : kDefaultColour,
                                  MixColour86(SysColour(kColourWindow), MenuBackgroundColour(nullptr)));
  const ColourRef textColour = pick(title ? title->m_textColour : kDefaultColour, SysColour(kColourCaptionText));
  QSize image(0, 0);
  if (data->m_imageIndex != -1 && data->m_icons) {
    image = data->m_icons->GetIconSize();
    if (!image.isEmpty()) image += QSize(4, 4);
  }
  const QFont font = screen_store::FontFromLogFont(TitleFont());
  const QFontMetrics metrics(font);
  const QString text = ToQString(data->GetItemText(TextTable()));
  const int flags = data->m_titleFlags;
  const TitleLayout layout =
      LayoutTitle(item.rcItem, item.clientRect, flags, QSize(metrics.horizontalAdvance(text), metrics.height()), image);

  painter.save();
  painter.setFont(font);
  if (flags & kTitleGradient) {
    if (layout.vertical)
      FillGradient(painter, layout.background, gradient, background, false, false);
    else
      FillGradient(painter, layout.background, background, gradient, true, false);
  } else if (flags & kTitleRounded) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToColor(background));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRoundedRect(layout.background, 5, 5);
  } else {
    painter.fillRect(layout.background, ToColor(background));
  }
  if (flags & kTitleFrame) {
    const QRect& r = layout.background;
    const QColor shadow = ToColor(SysColour(kColourBtnShadow)), light = ToColor(SysColour(kColourBtnHighlight));
    painter.fillRect(QRect(r.x(), r.y(), r.width() - 1, 1), shadow);
    painter.fillRect(QRect(r.x(), r.y(), 1, r.height() - 1), shadow);
    painter.fillRect(QRect(r.x() + r.width() - 1, r.y(), 1, r.height()), light);
    painter.fillRect(QRect(r.x(), r.y() + r.height() - 1, r.width(), 1), light);
  }
  painter.setPen(ToColor(textColour));
  if (layout.vertical) {
    painter.save();
    painter.translate(layout.text);
    painter.rotate(-90);
    painter.drawText(QPointF(0, metrics.ascent()), text);
    painter.restore();
  } else {
    painter.drawText(QPointF(layout.text.x(), layout.text.y() + metrics.ascent()), text);
  }
  if (!image.isEmpty()) painter.drawPixmap(layout.image, data->m_icons->GetImage(data->m_imageIndex));
  if (flags & kTitleLines) {
    const ColourRef shadow = SysColour(kColourBtnShadow), light = SysColour(kColourBtnHighlight);
    if (layout.vertical) {
      EtchedLine(painter, layout.lines[0], true, shadow, light);
      EtchedLine(painter, layout.lines[1], true, shadow, light);
    } else {
      EtchedLine(painter, layout.lines[0], false, light, shadow);
      EtchedLine(painter, layout.lines[1], false, shadow, light);
    }
  }
  painter.restore();
}
