// The touch theme: menu items in the size, font and colours of the
// register's dialogs, as the sales-screen settings give them.
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>

#include "framework/qt/QtText.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/menu/ETactileMenu.h"
#include "register/touch/menu/ETactileMenuIcons.h"
#include "register/touch/menu/ETactileMenuWindow.h"
#include "register/touch/menu/MenuTheme.h"

using namespace touch_menu;

namespace {

// The pane of the register's dialogs in the screen settings.
constexpr const char* kDialogPane = "Boîtes de dialogue";
constexpr ColourRef kCheckedBackground = 0x006FC0FF;
constexpr ColourRef kCheckedSelectedBackground = 0x003E80FE;

struct TouchColours {
  ColourRef f1, f2, textArea, columnEnd, selection, pen, checked, checkedSelected, text;
};

// The colour a display shows for `c`: itself with more than 256 colours,
// else the nearest of a palette of 6 levels per channel.
ColourRef NearestColour(ColourRef c) {
  if (DisplayColourCount() > 256) return c;
  const auto level = [](int x) { return (x + 25) / 51 * 51; };
  return Rgb(level(Red(c)), level(Green(c)), level(Blue(c)));
}

// Read at each call: a change of the settings shows on the next drawing.
TouchColours ReadTouchColours() {
  const ERegKey pane = screen_store::PaneKey(kDialogPane);
  TouchColours c;
  c.f1 = DarkenColour(10, screen_store::ReadColour(pane, "Couleur Fond 1", screen_store::kOrange));
  c.f2 = screen_store::ReadColour(pane, "Couleur Fond 2", screen_store::kCream);
  c.textArea = MixColour86(c.f1, c.f2);
  c.columnEnd = MixColour86(c.f2, c.f1);
  c.selection = LightenColour(128, c.f2);
  c.pen = Environment().highContrast ? SysColour(kColourBtnText) : DarkenColour(128, c.f2);
  c.checked = kCheckedBackground;
  c.checkedSelected = kCheckedSelectedBackground;
  c.text = screen_store::ReadColour(pane, "Bouton Couleur Police", 0);
  if (!Environment().visualStyles) {
    c.selection = SelectionColour();
    c.checked = c.checkedSelected = MixColour86(c.selection, SysColour(kColourHighlight));
  }
  if (NearestColour(c.textArea) == NearestColour(c.columnEnd)) {
    c.textArea = c.f1;
    c.columnEnd = c.f2;
  }
  return c;
}

QFont DialogFont(bool bold) {
  screen_store::LogFont font;
  screen_store::ReadFont(screen_store::PaneKey(kDialogPane), "Bouton Police", font);
  QFont qt = screen_store::FontFromLogFont(font);
  if (bold) qt.setWeight(QFont::Bold);
  return qt;
}

bool IsSystemMenuCommand(uint32_t command) {
  const uint32_t c = command & 0xFFF0u;
  return c >= 0xF000 && c <= 0xF150;
}

int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }
QRect FromEdges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// A one-pixel outline of the rectangle in `colour`.
void Outline(QPainter& painter, const QRect& r, ColourRef colour) {
  painter.save();
  painter.setPen(QPen(ToColor(colour), 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  painter.restore();
}

// `rect` brought to `height`, centred vertically.
QRect CentredHeight(const QRect& rect, int height) {
  return QRect(rect.x(), rect.y() + (rect.height() - height) / 2, rect.width(), height);
}

QStyle* GlyphStyle() { return TouchMenuStyle::Instance()->baseStyle(); }

// A standard pixmap of the style as a shape, painted in `colour`.
QPixmap TintedPixmap(QStyle::StandardPixmap which, QSize size, ColourRef colour) {
  QPixmap pixmap = GlyphStyle()->standardIcon(which).pixmap(size);
  if (pixmap.isNull()) return pixmap;
  QPainter painter(&pixmap);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(pixmap.rect(), ToColor(colour));
  return pixmap;
}

}  // namespace

namespace touch_menu {

ColourRef TouchDialogBackColour() {
  const ERegKey pane = screen_store::PaneKey(kDialogPane);
  return MixColour86(screen_store::ReadColour(pane, "Couleur Fond 2", screen_store::kCream),
                     screen_store::ReadColour(pane, "Couleur Fond 1", screen_store::kOrange));
}

void InstallTouchTheme() {
  if (!FindTheme(CMenuTheme::kTouchMenuTheme))
    AddTheme(new CMenuTheme(CMenuTheme::kTouchMenuTheme, 0, &ETactileMenu::MeasureTouchItem,
                            &ETactileMenu::DrawTouchItem, &ETactileMenu::DrawTitle));
  SetCurrentMenuTheme(FindTheme(CMenuTheme::kTouchMenuTheme));
}

}  // namespace touch_menu

namespace {

// Made while the program's static objects are built: the touch theme is
// current from then on; at process end the themes and the registry of
// image lists go.
struct ETactileMenuHook {
  ETactileMenuHook() { InstallTouchTheme(); }
  ~ETactileMenuHook() { ReleaseMenuResources(); }
} g_touchMenuHook;

}  // namespace

// Which menu measures

ETactileMenu* ETactileMenu::FindCommandPosition(uint32_t command, int* position) {
  for (int i = 0; i < m_items.GetSize(); ++i) {
    const ETactileMenuItemData* data = m_items[i];
    if (data->m_subMenu) {
      if (ETactileMenu* found = data->m_subMenu->FindCommandPosition(command, position)) return found;
    } else if (!data->IsSeparator() && data->m_command == command) {
      if (position) *position = i;
      return this;
    }
  }
  if (position) *position = -1;
  return nullptr;
}

ETactileMenuItemData* ETactileMenu::FindItemDataByCommand(uint32_t command) {
  for (int i = 0; i < m_items.GetSize(); ++i)
    if (!m_items[i]->m_subMenu && m_items[i]->m_command == command) return m_items[i];
  int position = -1;
  ETactileMenu* holder = FindCommandPosition(command, &position);
  return holder ? holder->GetItemAt(position) : nullptr;
}

bool ETactileMenu::IsMenuBarItem(uint32_t command) const {
  for (int i = 0; i < m_items.GetSize(); ++i)
    if (!m_items[i]->m_subMenu && m_items[i]->m_command == command) return !m_parent && m_popup == 0;
  if (!m_parent) return m_popup == 0;
  return m_parent->m_popup == 0;
}

int ETactileMenu::MeasureItem(MenuMeasureItem& item) {
  CMenuTheme* theme = CurrentMenuTheme();
  if (!theme || !theme->m_measure) return 0;
  const bool bar = IsMenuBarItem(item.itemID);
  bool here = false;
  for (int i = 0; i < m_items.GetSize() && !here; ++i)
    here = !m_items[i]->m_subMenu && m_items[i]->m_command == item.itemID;
  ETactileMenu* measuring = !bar && m_parent && !here ? m_parent : this;
  (measuring->*(theme->m_measure))(item, measuring == this ? bar : false);
  return 1;
}

// Measuring

void ETactileMenu::MeasureTouchItem(MenuMeasureItem& item, bool menuBar) {
  ETactileMenuItemData* data = item.itemData;
  if (!data) return;
  if (data->IsSeparator() && !data->IsTitle()) {
    item.itemWidth = 3;
    item.itemHeight = 3;
    return;
  }
  if (data->IsTitle()) {
    const QFontMetrics metrics(screen_store::FontFromLogFont(TitleFont()));
    const QString text = ToQString(data->GetItemText(TextTable()));
    const int tw = metrics.horizontalAdvance(text), th = metrics.height();
    QSize image(0, 0);
    if (data->m_imageIndex != -1 && data->m_icons) {
      image = data->m_icons->GetIconSize();
      if (!image.isEmpty()) image += QSize(2, 2);
    }
    if (data->m_titleFlags & kTitleVertical) {
      item.itemWidth = std::max(th, image.width()) - (Environment().wine ? 0 : SysMetric(kMetricCxMenuCheck));
      item.itemHeight = 0;
      if (data->m_titleFlags & kTitleLines)
        item.itemWidth += 8;
      else if (data->m_titleFlags & kTitleRounded)
        item.itemWidth += 4;
    } else {
      item.itemWidth = image.width() + tw;
      item.itemHeight = std::max(image.height(), th) + (data->m_titleFlags & kTitleLines ? 8 : 0);
    }
    return;
  }
  const bool isDefault = m_defaultCommand >= 0 && static_cast<uint32_t>(m_defaultCommand) == item.itemID;
  const QFontMetrics metrics(DialogFont(isDefault));
  Chaine text = data->GetItemText(TextTable());
  text.Replace("\t", "nnn");
  const int w = metrics.horizontalAdvance(ToQString(text)), h = metrics.height();
  const int m = SysMetric(kMetricCyMenu);
  if (menuBar) {
    item.itemWidth = text.FindChar('&') >= 0 ? w - 6 : w;
    item.itemHeight = std::max(m, m_iconHeight + 2);
  } else {
    item.itemWidth = (data->IsPopup() ? m : m / 2) + m_iconWidth + w + 6;
    item.itemHeight = m_iconHeight + 8 < m ? m : m_iconHeight + 7;
  }
  item.itemHeight = std::max(item.itemHeight, h) + 16;
  if (IsSystemMenuCommand(item.itemID)) MeasureAsNeighbour(item, menuBar);
}

// Glyphs

void ETactileMenu::DrawCheckGlyph(QPainter& painter, const QRect& rect, char glyph, unsigned state) {
  const ColourRef colour = SysColour(state & (kStateGrayed | kStateInactive) ? kColourGrayText : kColourMenuText);
  // The glyph's height is the rectangle's less 4, inside it less 2 a side.
  const int side = std::max(1, rect.height() - 4);
  const QRect inner = rect.adjusted(2, 2, -2, -2);
  QStyleOptionButton option;
  option.rect = QRect(inner.x() + (inner.width() - side) / 2, inner.y() + (inner.height() - side) / 2, side, side);
  option.state = QStyle::State_Enabled | QStyle::State_On;
  if (state & kStateDefault) option.state |= QStyle::State_HasFocus;
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
    option.palette.setColor(role, ToColor(colour));
  option.palette.setColor(QPalette::Base, Qt::transparent);
  option.palette.setColor(QPalette::Window, Qt::transparent);
  painter.save();
  GlyphStyle()->drawPrimitive(glyph == 'i' ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorMenuCheckMark,
                              &option, &painter, nullptr);
  painter.restore();
}

void ETactileMenu::DrawSystemGlyph(QPainter& painter, const QRect& rect, uint32_t command, unsigned state) {
  QStyle::StandardPixmap which;
  switch (command & 0xFFF0u) {
    case 0xF060: which = QStyle::SP_TitleBarCloseButton; break;
    case 0xF020: which = QStyle::SP_TitleBarMinButton; break;
    case 0xF030: which = QStyle::SP_TitleBarMaxButton; break;
    case 0xF120: which = QStyle::SP_TitleBarNormalButton; break;
    default: return;
  }
  const QRect glyph = CentredHeight(rect, m_iconHeight);
  const int side = std::max(1, std::min(glyph.width(), glyph.height()));
  const QPoint at(glyph.x() + (glyph.width() - side) / 2, glyph.y() + (glyph.height() - side) / 2);
  if (state & (kStateGrayed | kStateInactive)) {
    painter.drawPixmap(at, TintedPixmap(which, QSize(side, side), SysColour(kColourGrayText)));
  } else if (state & kStateSelected) {
    painter.drawPixmap(at + QPoint(1, 1), TintedPixmap(which, QSize(side, side), ShadowColour(SelectionColour())));
    painter.drawPixmap(at - QPoint(1, 1), TintedPixmap(which, QSize(side, side), SysColour(kColourMenuText)));
  } else {
    painter.drawPixmap(at, TintedPixmap(which, QSize(side, side), SysColour(kColourMenuText)));
  }
}

// Drawing

void ETactileMenu::DrawTouchItem(MenuDrawItem& item, bool menuBar) {
  ETactileMenuItemData* data = item.itemData;
  if (!data || !item.painter) return;
  QPainter& painter = *item.painter;
  const QRect rect = item.rcItem;
  unsigned state = item.itemState;
  TouchColours c = ReadTouchColours();
  const bool rtl = data->IsRightToLeft() || item.rightToLeft;
  QRect column = rect, text = rect, frame = rect;

  if (menuBar) {
    // A bar item: hot while the mouse is over it and no popup of the bar is
    // open.
    if ((state & kStateSelected) && m_openSubPopups == 0) state = (state & ~kStateSelected) | kStateHotLight;
    if (!(state & kStateHotLight)) c.selection = c.columnEnd;
    c.textArea = c.f2;
    frame.setWidth(frame.width() - 4);
    if (state & kStateSelected) {
      if (DisplayColourCount() > 256)
        FillGradient(painter, frame, c.textArea, c.columnEnd, false, true);
      else
        painter.fillRect(frame, ToColor(c.textArea));
    } else {
      painter.fillRect(text,
                       ToColor(m_background != kDefaultColour ? m_background : c.textArea));
    }
  } else {
    const int columnWidth = m_iconWidth + 8;
    if (rtl) {
      column = FromEdges(Right(rect) - columnWidth, rect.y(), Right(rect), Bottom(rect));
      text = FromEdges(rect.x(), rect.y(), Right(rect) - columnWidth, Bottom(rect));
      FillGradient(painter, column, c.columnEnd, c.textArea, true, false);
    } else {
      column = FromEdges(rect.x(), rect.y(), rect.x() + columnWidth, Bottom(rect));
      text = FromEdges(rect.x() + columnWidth, rect.y(), Right(rect), Bottom(rect));
      FillGradient(painter, column, c.textArea, c.columnEnd, true, false);
    }
    painter.fillRect(text, ToColor(c.textArea));
    // The text starts 4 pixels from the column and the keys end 15 pixels
    // before the far edge; mirrored, the label ends 15 pixels before the
    // column and the keys 4 pixels from the far edge: the same rectangle.
    text = FromEdges(text.x() + 4, text.y(), Right(text) - 15, Bottom(text));
  }
  if (state & (kStateHotLight | kStateInactive)) state |= kStateSelected;
  if (menuBar && (state & kStateSelected) && !(state & kStateHotLight)) {
    RememberBarRect(frame, QPoint());
    c.pen = Environment().highContrast ? SysColour(kColourBtnText) : DarkenColour(128, MenuBarColour(nullptr));
  }
  if (!SelectDisabledItems() && (state & kStateGrayed) && (state & kStateSelected)) state &= ~kStateSelected;

  if (data->IsSeparator()) {
    if (data->IsTitle()) {
      DrawTitleItem(item, menuBar);
      return;
    }
    const int row = (text.y() + Bottom(text)) / 2;
    const QRect line = rtl ? FromEdges(rect.x(), row, Right(text), row + 1) : FromEdges(text.x(), row, Right(rect), row + 1);
    painter.fillRect(line, ToColor(SysColour(kColourGrayText)));
    return;
  }

  const bool selected = (state & kStateSelected) != 0;
  if (selected && !(state & kStateInactive)) {
    if (menuBar) {
      if (DisplayColourCount() > 256)
        FillGradient(painter, frame, c.f1, c.selection, false, true);
      else
        painter.fillRect(frame, ToColor(c.f1));
    } else {
      painter.fillRect(frame, ToColor(c.selection));
    }
    Outline(painter, frame, c.pen);
  }

  const Chaine full = data->GetItemText(TextTable());
  if (!full.IsEmpty()) {
    painter.save();
    painter.setFont(DialogFont((state & kStateDefault) != 0));
    const int firstTab = full.FindChar('\t');
    const Chaine label = firstTab < 0 ? full : full.Left(firstTab);
    const Chaine keys = firstTab < 0 ? Chaine() : full.MidFrom(full.ReverseFindChar('\t') + 1);
    ColourRef colour = c.text;
    if ((state & kStateGrayed) || (menuBar && (state & kStateInactive)))
      colour = menuBar && DisplayColourCount() <= 256 ? c.f1 : SysColour(kColourGrayText);
    painter.setPen(ToColor(colour));
    if (menuBar) {
      DrawMenuText(painter, label, -1, frame, kTextVCentre);
    } else {
      DrawMenuLabel(painter, label, text, rtl);
      if (!keys.IsEmpty()) DrawMenuLabel(painter, keys, text, !rtl);
    }
    painter.restore();
  }
  if (menuBar) return;

  const bool checked = (state & kStateChecked) != 0;
  const auto checkBackground = [&] {
    const QRect r = rtl ? FromEdges(column.x() + 2, column.y() + 1, Right(column) - 1, Bottom(column) - 1)
                        : FromEdges(column.x() + 1, column.y() + 1, Right(column) - 2, Bottom(column) - 1);
    painter.fillRect(r, ToColor(selected ? c.checkedSelected : c.checked));
    Outline(painter, r, c.pen);
  };
  const bool checkImages = data->m_imageIndex == -1 && checked &&
                           ((m_selectedCheckId > 0 && selected) || m_unselectedCheckId > 0);
  if (checkImages) {
    if (m_checkImages.size() == 2)
      painter.drawPixmap(column.x() + 3, column.y() + 4, m_checkImages[selected ? 1 : 0]);
  } else if (data->m_imageIndex != -1 && data->m_icons) {
    const QSize size = data->m_icons->GetIconSize();
    if (checked) checkBackground();
    int x = column.x() + 3;
    if (size.width() < m_iconWidth) x += (m_iconWidth - size.width()) / 2;
    const int y = column.y() + (column.height() - size.height()) / 2;
    int index = data->m_imageIndex + 1;
    if (state & kStateDisabled)
      index = data->m_imageIndex + 2;
    else if (selected || !UseIconVariants())
      index = data->m_imageIndex;
    painter.drawPixmap(x, y, data->m_icons->GetImage(index));
  } else if (checked) {
    checkBackground();
    const QRect glyph = CentredHeight(column.adjusted(-2, 0, 2, 0), m_iconHeight + 4);
    DrawCheckGlyph(painter, glyph, data->m_radio ? 'i' : 'b', state);
  } else if (IsSystemMenuCommand(data->m_command)) {
    DrawSystemGlyph(painter, column, data->m_command, state);
  }
}
