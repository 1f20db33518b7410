#pragma once
// The register's owner-drawn menu: the menu object, the data of each item
// (its text, flags, command and image), title items, and the process-wide
// settings of touch menus. The menu never draws or measures by itself: it
// hands its items to the current menu theme (MenuTheme.h). Windows-free: the
// items are kept in their display order, and the widgets that show them are
// built over this model.
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "base/Chaine.h"
#include "base/PTableau.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/menu/MenuColours.h"

class QMenu;
class QPainter;
class QWidget;
class ETactileMenu;
class ETactileMenuBitmaps;
class ETactileMenuIcons;
class ETactileMenuWindow;

// Item flags, as the menu's items keep them.
enum TactileMenuFlags : unsigned {
  kMenuGrayed = 0x1, kMenuDisabled = 0x2, kMenuBitmap = 0x4, kMenuChecked = 0x8, kMenuPopup = 0x10,
  kMenuBarBreak = 0x20, kMenuBreak = 0x40, kMenuHilite = 0x80, kMenuOwnerDraw = 0x100, kMenuUseCheckBitmaps = 0x200,
  kMenuByPosition = 0x400, kMenuSeparator = 0x800, kMenuDefault = 0x1000, kMenuRightOrder = 0x2000,
  kMenuRightJustify = 0x4000,
};

// Title flags of a title item.
enum TactileTitleFlags : int {
  kTitle = 1, kTitleVertical = 2, kTitleGradient = 4, kTitleFrame = 8, kTitleLines = 0x10, kTitleRounded = 0x20,
  kTitleCentred = 0x40,
};

// One key of an accelerator table: the flags (kAccelVirtKey: `key` is a
// virtual key, else a character), the key and the command it gives.
struct Accelerator {
  enum : uint8_t { kAccelVirtKey = 1, kAccelShift = 4, kAccelControl = 8, kAccelAlt = 0x10 };
  uint8_t flags = 0;
  uint16_t key = 0;
  uint16_t command = 0;
};
using AcceleratorTable = PTableau<Accelerator>;
// The table that stands for the main window's own table; and the main
// window's table, which the application sets (none: texts stay as stored).
const AcceleratorTable* MainFrameAccelerators();
void SetMainFrameTable(const AcceleratorTable* table);

// The process-wide settings of touch menus; each setter returns the
// previous value.
namespace touch_menu {
int UseIconVariants();
int SetUseIconVariants(int value);
int HookAllMenus();
int SetHookAllMenus(int value);
int SelectDisabledItems();
int SetSelectDisabledItems(int value);
int IconShadeFactor();
int SetIconShadeFactor(int value);
int ShowAccelerators();
int SetShowAccelerators(int value);
// The font of title items: Arial, 16 pixels high, bold.
screen_store::LogFont TitleFont();
void SetTitleFont(const screen_store::LogFont& font);
void SetTitleFont(const QFont& font);
// Every setting and the title font back to its default.
void ResetSettings();
// The key texts of `command` in `table` ("Ctrl+O, F12"); empty without one.
Chaine AcceleratorText(const AcceleratorTable& table, uint32_t command);
}  // namespace touch_menu

class ETactileMenuItemData {
 public:
  ETactileMenuItemData() = default;
  virtual ~ETactileMenuItemData();
  ETactileMenuItemData(const ETactileMenuItemData&) = delete;
  ETactileMenuItemData& operator=(const ETactileMenuItemData&) = delete;

  // The text with the keys of `table` after a tab (MainFrameAccelerators():
  // the main window's table); without a table, the text before its tab. An
  // item that opens a sub-menu never shows keys.
  virtual Chaine GetItemText(const AcceleratorTable* table) const;
  virtual void SetItemText(const Chaine& text) { m_text = text; }
  // Makes the item show the list's image at `index` (-1: none); the list
  // gets a reference and the previous one is released.
  void SetImage(ETactileMenuIcons* list, int index);

  bool IsSeparator() const { return (m_menuFlags & kMenuSeparator) != 0; }
  bool IsTitle() const { return IsSeparator() && (m_titleFlags & kTitle) != 0; }
  bool IsPopup() const { return (m_menuFlags & kMenuPopup) != 0; }
  bool IsRightToLeft() const { return (m_menuFlags & kMenuRightOrder) != 0; }

  Chaine m_text;
  int m_titleFlags = 0;
  unsigned m_menuFlags = 0;
  uint32_t m_command = 0;
  ETactileMenu* m_subMenu = nullptr;  // the menu an item with kMenuPopup opens
  int m_syncMark = 0;
  ETactileMenuIcons* m_icons = nullptr;  // holds a reference
  int m_imageIndex = -1;
  int m_userValue = 0;
  // The check marks of a checked item without image: a radio item shows a
  // bullet, the others a check mark.
  bool m_radio = false;
};

class ETactileMenuItemDataTitle : public ETactileMenuItemData {
 public:
  touch_menu::ColourRef m_textColour = touch_menu::kDefaultColour;
  touch_menu::ColourRef m_gradientColour = touch_menu::kDefaultColour;
  touch_menu::ColourRef m_backgroundColour = touch_menu::kDefaultColour;
  QFont m_font;
  bool m_hasFont = false;
};

// What the measure routines are asked and answer.
struct MenuMeasureItem {
  uint32_t itemID = 0;
  int itemWidth = 0;
  int itemHeight = 0;
  ETactileMenuItemData* itemData = nullptr;
};

// What the draw routines are given.
struct MenuDrawItem {
  QPainter* painter = nullptr;
  QRect rcItem;
  unsigned itemState = 0;
  uint32_t itemID = 0;
  ETactileMenuItemData* itemData = nullptr;
  QRect clientRect;  // the rectangle of the window that shows the menu
  bool rightToLeft = false;  // the window is laid out right to left
};

// Item states while drawing.
enum TactileItemState : unsigned {
  kStateSelected = 0x1, kStateGrayed = 0x2, kStateDisabled = 0x4, kStateChecked = 0x8, kStateDefault = 0x20,
  kStateHotLight = 0x40, kStateInactive = 0x80,
};

// Where the parts of a title item go.
struct TitleLayout {
  QRect background;      // the rectangle filled (narrowed for a rounded vertical title)
  QPoint text;           // top-left of the text cell (reading upwards for a vertical title)
  QPoint image;          // top-left of the image
  QSize imageSize;       // 0 by 0 without an image
  int roundedShift = 0;  // how far a rounded title moved its text before centring
  bool vertical = false;
  QRect lines[2];  // etched lines: the first raised (horizontal) or sunken, the second sunken; empty without
};
// The layout of a title of flags `titleFlags` in `item` (the client
// rectangle gives a vertical title its height), its text measuring `text`
// in the title font, its image `image` (0 by 0: none).
TitleLayout LayoutTitle(const QRect& item, const QRect& client, int titleFlags, QSize text, QSize image);

class ETactileMenu {
 public:
  explicit ETactileMenu(ETactileMenu* parent = nullptr);
  virtual ~ETactileMenu();
  ETactileMenu(const ETactileMenu&) = delete;
  ETactileMenu& operator=(const ETactileMenu&) = delete;

  // Through the current theme.
  virtual void DrawItem(MenuDrawItem& item);
  virtual int MeasureItem(MenuMeasureItem& item);
  virtual void DrawTitleItem(MenuDrawItem& item, bool menuBar);
  // Fills the popup's client rectangle with the menu background.
  virtual void EraseBackground(QPainter& painter, const QRect& client);
  // Deletes the sub-menus this menu made and every item data.
  virtual bool DestroyOwnerDrawn();

  // Appends an item: command 0 makes a separator whatever the flags; with
  // kMenuPopup the item opens `subMenu`. The item takes a reference to
  // `icons`; an image index of 0 or more raises the menu's image room to the
  // list's image size.
  bool AppendOwnerDrawnItem(const Chaine& text, unsigned flags, uint32_t command, ETactileMenuIcons* icons = nullptr,
                            int imageIndex = -1, ETactileMenu* subMenu = nullptr);
  // Removes the item at `position` and deletes its data (which releases its
  // image list); false outside the menu.
  bool RemoveItemAt(int position);

  int GetItemCount() const { return m_items.GetSize(); }
  ETactileMenuItemData* GetItemAt(int position) const { return m_items.GetAtCopy(position); }
  ETactileMenu* GetSubMenuAt(int position) const;
  ETactileMenuItemData* FindItemData(const ETactileMenuItemData* data) const;
  // The first item data of `command` whose mark is 0, now marked 1.
  ETactileMenuItemData* TakeItemData(uint32_t command);
  void MarkAllItems(int mark);
  void DeleteUnmarkedItems();
  ETactileMenu* FindSubMenuByText(const Chaine& text) const;
  int FindItemByText(const Chaine& text) const;

  // The touch theme: items in the size, font and colours of the register's
  // dialogs ("Boîtes de dialogue" of the screen settings, read at each call).
  void MeasureTouchItem(MenuMeasureItem& item, bool menuBar);
  void DrawTouchItem(MenuDrawItem& item, bool menuBar);
  // A check mark ('b'), a bullet ('i') or a system symbol, in the text colour
  // of the state.
  void DrawCheckGlyph(QPainter& painter, const QRect& rect, char glyph, unsigned state);
  void DrawSystemGlyph(QPainter& painter, const QRect& rect, uint32_t command, unsigned state);
  bool IsMenuBarItem(uint32_t command) const;
  // The item data of a command, here or in the touch menu of the tree that
  // holds it.
  ETactileMenuItemData* FindItemDataByCommand(uint32_t command);
  // The touch menu of this tree that holds the command (sub-menus first at
  // each position), and the command's position in it; null and -1 without.
  ETactileMenu* FindCommandPosition(uint32_t command, int* position);

  // Items with images. The icon of resource `iconId` (0: none) at 16 by 16
  // pixels, or the given icon, goes into a shared list of its size.
  bool AppendIconItem(unsigned flags, uint32_t command, const Chaine& text, unsigned iconId);
  bool AppendIconItem(unsigned flags, uint32_t command, const Chaine& text, const QPixmap& icon);
  // The shared list that takes the icon, made and registered when none
  // does; null and -1 without an image.
  ETactileMenuBitmaps* FindIconListForIcon(const QPixmap& icon, uint32_t command, int& index);
  // Inserts before `item` (a position with kMenuByPosition, else a command;
  // -1 appends).
  bool InsertIconItem(int64_t item, unsigned byFlags, const Chaine& text, unsigned flags, uint32_t command,
                      ETactileMenuIcons* icons = nullptr, int imageIndex = -1, ETactileMenu* subMenu = nullptr);
  // Gives the items of `command`, in every touch menu of the tree, the
  // image (and the text when one is given); an item data of the command is
  // added here when no menu holds it.
  bool SetItemIcon(const Chaine* text, uint32_t command, ETactileMenuIcons* icons, int imageIndex);
  // Images of a toolbar: a strip of `imageSize` images, one per command of
  // `commands` (0: a gap). The shared list made from that strip (found by
  // it when there is one) gives every command its image, in every touch
  // menu of the tree, texts unchanged.
  bool LoadToolBarIcons(const QPixmap& strip, QSize imageSize, const PTableau<uint32_t>& commands);
  void ApplyIconList(ETactileMenuIcons* list);
  bool ModifyItemText(int64_t item, unsigned flags, uint32_t newCommand, const Chaine& text);
  Chaine GetItemTextAt(int64_t item, unsigned flags);
  bool SetItemTextAt(int64_t item, unsigned flags, const Chaine& text);
  bool SetItemUserValue(int64_t item, int value, bool byPosition);
  int GetItemUserValue(int64_t item, bool byPosition);
  bool ChangeItemCommand(uint32_t oldCommand, uint32_t newCommand);
  // Removing: RemoveItem deletes the first item data of a command (or the
  // one at the position); DeleteItem every one of the command, and the
  // sub-menu it opens when this menu made it.
  bool RemoveItem(int64_t item, unsigned flags);
  bool DeleteItem(int64_t item, unsigned flags);
  // Finds the item by text and removes by position: 0 the item, 1 the one
  // before, 2 the one after, 3 the one after then the one before. The
  // item's position, or -1.
  int RemoveItemRelative(const Chaine& text, int mode);
  // A title item at the head of the menu; 0 when it is the only item.
  int SetTitle(const Chaine& text, int titleFlags, ETactileMenuIcons* icons = nullptr, int imageIndex = -1);
  int RemoveTitle();
  ETactileMenuItemDataTitle* GetTitleData() const;
  int SetTitleColours(touch_menu::ColourRef text, touch_menu::ColourRef gradient, touch_menu::ColourRef background);
  // The images of checked items without an image of their own, from the
  // program's icons at the menu's image size: both numbers above 0; false,
  // and no images, when either cannot be loaded.
  bool SetCheckImages(unsigned unselectedId, unsigned selectedId);
  int GetCheckImageCount() const { return m_checkImages.size(); }
  // A picture of `size`: a rectangle outlined in `pen`, filled with `fill`,
  // or hatched in it on white with a hatch style 0 to 5 (-1: solid).
  static QPixmap MakePatternBitmap(QSize size, touch_menu::ColourRef fill, touch_menu::ColourRef pen, int hatch);
  // SetItemIcon with such a picture at the menu's image size.
  bool SetItemPattern(const Chaine* text, uint32_t command, touch_menu::ColourRef fill, touch_menu::ColourRef pen,
                      int hatch);
  // A touch sub-menu, owned by this menu, opened by a new item.
  ETactileMenu* AddPopup(const Chaine& text);
  // The popup is about to show; it went away (1 when the parent is a bar).
  virtual void OnPopupInit();
  virtual int OnPopupClosed();

  // The window that shows the menu, made on first use; its actions follow
  // the items one for one.
  QMenu* GetMenuWidget();
  // Shows the menu at `globalPos` until the user chooses or leaves; the
  // command chosen, 0 for none.
  uint32_t TrackPopupMenu(const QPoint& globalPos);

  // Base measuring: the system's menu font, without the touch enlargement.
  void MeasureBaseItem(MenuMeasureItem& item, bool menuBar);
  // Draws a title item.
  void DrawTitle(MenuDrawItem& item, bool menuBar);

  ETactileMenu* GetParentMenu() const { return m_parent; }
  void SetParentMenu(ETactileMenu* parent) { m_parent = parent; }
  int IsPopup() const { return m_popup; }
  void SetPopup(int popup) { m_popup = popup; }
  int GetIconWidth() const { return m_iconWidth; }
  int GetIconHeight() const { return m_iconHeight; }
  void SetIconSize(int width, int height) {
    m_iconWidth = width;
    m_iconHeight = height;
  }
  QWidget* GetOwner() const { return m_owner; }
  void SetOwner(QWidget* owner) { m_owner = owner; }
  // The command of the default item (shown bold); -1 without one.
  int64_t GetDefaultItem() const { return m_defaultCommand; }
  void SetDefaultItem(int64_t command) {
    m_defaultCommand = command;
    UpdateWidget();
  }
  // The menu's own background colour (kDefaultColour: none).
  touch_menu::ColourRef GetMenuBackground() const { return m_background; }
  void SetMenuBackground(touch_menu::ColourRef colour) { m_background = colour; }
  // The transparent colour of image lists made for the items: the button
  // face colour unless one was set.
  touch_menu::ColourRef GetBitmapBackground() const;
  touch_menu::ColourRef SetBitmapBackground(touch_menu::ColourRef colour);
  const AcceleratorTable* GetAcceleratorTable() const { return m_accelerators; }
  const AcceleratorTable* SetAcceleratorTable(const AcceleratorTable* table);
  // The table the measuring and drawing pass: the menu's while
  // ShowAccelerators is on, none otherwise.
  const AcceleratorTable* TextTable() const;
  // A menu bar remembers the rectangle of its item shown open (screen
  // coordinates, given with the window's origin); a popup does nothing.
  void RememberBarRect(const QRect& rect, const QPoint& windowOrigin);
  QRect GetBarRect() const { return m_barRect; }
  int GetOpenSubPopups() const { return m_openSubPopups; }
  void SetOpenSubPopups(int count) { m_openSubPopups = count; }

 protected:
  PTableau<ETactileMenuItemData*> m_items;
  PTableau<ETactileMenu*> m_subMenus;  // made and owned by this menu
  int m_iconWidth = 16;
  int m_iconHeight = 15;
  QWidget* m_owner = nullptr;
  touch_menu::ColourRef m_bitmapBackground = touch_menu::kDefaultColour;
  int m_selectedCheckId = -1;
  int m_unselectedCheckId = -1;
  int m_iconMode = 0;
  QList<QPixmap> m_checkImages;  // unselected, selected; shared with sub-menus made here
  ETactileMenu* m_parent;
  int m_popup = 1;
  QRect m_barRect;
  int m_openSubPopups = 0;
  const AcceleratorTable* m_accelerators;
  int64_t m_defaultCommand = -1;
  touch_menu::ColourRef m_background = touch_menu::kDefaultColour;

 private:
  void MeasureBaseOne(MenuMeasureItem& item, bool menuBar);
  // A system command's item: the width of the next item with a command, when
  // wider, and the menu height.
  void MeasureAsNeighbour(MenuMeasureItem& item, bool menuBar);
  void DropItemsOpening(const ETactileMenu* subMenu);
  // The menu at `item` (a position with kMenuByPosition, else a command)
  // and the position; null when there is none.
  ETactileMenu* Locate(int64_t item, unsigned flags, int& position);
  // Makes the window's actions match the items; every change of the items
  // ends here.
  void UpdateWidget();
  // Deletes the item data at `position`, its sub-menu too when `deleteSubMenu`
  // and this menu made it.
  void EraseItemAt(int position, bool deleteSubMenu);

  ETactileMenuWindow* m_widget = nullptr;
  friend class ETactileMenuWindow;
};
