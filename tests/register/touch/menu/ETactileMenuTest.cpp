// The touch menu's model: its items, their texts with accelerator keys,
// the shared image lists and the themes.
#include "register/touch/menu/ETactileMenu.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include "register/touch/menu/ETactileMenuIcons.h"
#include "register/touch/menu/MenuTheme.h"
#include "tests/fixtures/QtWindows.h"

namespace {

using namespace touch_menu;

class ETactileMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ResetSettings();
    ResetEnvironment();
    Environment().paletteColours = false;
  }
  void TearDown() override {
    SetMainFrameTable(nullptr);
    ResetSettings();
  }
};

// A list of one image per command, of the given size.
ETactileMenuIcons* MakeList(int w, int h, std::initializer_list<uint32_t> commands) {
  auto* list = new ETactileMenuIcons;
  QPixmap strip(w * static_cast<int>(commands.size()), h);
  strip.fill(Qt::blue);
  PTableau<uint32_t> ids;
  for (uint32_t c : commands) ids.Add(c);
  list->LoadFromBitmap(strip, QSize(w, h), ids);
  return list;
}

bool Live(const ETactileMenuIcons* list) {
  return IconListRegistry::Get() && IconListRegistry::Get()->Contains(list);
}

TEST_F(ETactileMenuTest, CommandZeroIsASeparatorWhateverTheFlags) {
  ETactileMenu menu;
  ASSERT_TRUE(menu.AppendOwnerDrawnItem("X", kMenuChecked | kMenuGrayed | kMenuByPosition, 0));
  ASSERT_TRUE(menu.AppendOwnerDrawnItem("Ouvrir", kMenuChecked, 48000));
  ASSERT_EQ(menu.GetItemCount(), 2);
  EXPECT_TRUE(menu.GetItemAt(0)->IsSeparator());
  EXPECT_EQ(menu.GetItemAt(0)->m_menuFlags, unsigned{kMenuSeparator | kMenuOwnerDraw});
  EXPECT_FALSE(menu.GetItemAt(1)->IsSeparator());
  EXPECT_EQ(menu.GetItemAt(1)->m_menuFlags, unsigned{kMenuChecked | kMenuOwnerDraw});
  EXPECT_EQ(menu.GetItemAt(1)->m_command, 48000u);
  // A sub-menu item needs its sub-menu; refused, nothing is added.
  EXPECT_FALSE(menu.AppendOwnerDrawnItem("Sous-menu", kMenuPopup, 0));
  EXPECT_EQ(menu.GetItemCount(), 2);
}

TEST_F(ETactileMenuTest, SharedIconListLivesWhileAnItemRefersToIt) {
  ETactileMenuIcons* list = MakeList(16, 15, {10, 11});
  EXPECT_EQ(list->GetImageCount(), 6);  // a triple per command
  EXPECT_EQ(list->GetIconSize(), QSize(16, 15));
  ETactileMenu menu;
  ASSERT_TRUE(menu.AppendOwnerDrawnItem("Un", 0, 10, list, list->FindImage(10)));
  ASSERT_TRUE(menu.AppendOwnerDrawnItem("Deux", 0, 11, list, list->FindImage(11)));
  EXPECT_EQ(list->GetRefCount(), 2);
  ASSERT_TRUE(menu.RemoveItemAt(0));
  ASSERT_TRUE(Live(list));
  EXPECT_EQ(list->GetRefCount(), 1);
  EXPECT_EQ(menu.GetItemAt(0)->m_text, Chaine("Deux"));
  EXPECT_FALSE(menu.RemoveItemAt(1));
  ASSERT_TRUE(menu.RemoveItemAt(0));
  EXPECT_FALSE(Live(list));

  // Destroying the menu releases its items' lists too.
  ETactileMenuIcons* other = MakeList(16, 15, {12});
  {
    ETactileMenu second;
    second.AppendOwnerDrawnItem("Trois", 0, 12, other, 0);
    ETactileMenu third;
    third.AppendOwnerDrawnItem("Trois", 0, 12, other, 0);
    second.DestroyOwnerDrawn();
    EXPECT_EQ(second.GetItemCount(), 0);
    EXPECT_TRUE(Live(other));
  }
  EXPECT_FALSE(Live(other));
}

TEST_F(ETactileMenuTest, ImageRoomGrowsToTheLargestList) {
  ETactileMenuIcons* big = MakeList(24, 24, {1});
  ETactileMenuIcons* small = MakeList(10, 10, {2});
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Sans", 0, 3);
  EXPECT_EQ(menu.GetIconWidth(), 16);
  EXPECT_EQ(menu.GetIconHeight(), 15);
  menu.AppendOwnerDrawnItem("Sans image", 0, 1, big, -1);  // no image: no growth
  EXPECT_EQ(menu.GetIconWidth(), 16);
  EXPECT_EQ(menu.GetItemAt(1)->m_imageIndex, -1);
  menu.AppendOwnerDrawnItem("Grand", 0, 1, big, 0);
  menu.AppendOwnerDrawnItem("Petit", 0, 2, small, 0);
  EXPECT_EQ(menu.GetIconWidth(), 24);
  EXPECT_EQ(menu.GetIconHeight(), 24);
  EXPECT_EQ(big->GetRefCount(), 2);
}

TEST_F(ETactileMenuTest, FindImageTakesTheLastTripleOfACommand) {
  ETactileMenuIcons* list = MakeList(16, 16, {5, 6, 5});
  EXPECT_EQ(list->FindImage(5), 6);
  EXPECT_EQ(list->FindImage(6), 3);
  EXPECT_EQ(list->FindImage(7), -1);
  ETactileMenuIcons::AddRef(list);
  EXPECT_EQ(ETactileMenuIcons::Release(list), 0);
  EXPECT_EQ(ETactileMenuIcons::AddRef(nullptr), 0);
  EXPECT_EQ(ETactileMenuIcons::Release(nullptr), 0);
}

TEST_F(ETactileMenuTest, ImageCopiesAreShadedAndGreyed) {
  ETactileMenuIcons* list = MakeList(4, 4, {1});
  ETactileMenuIconsRef hold(list);
  const QImage normal = list->GetImage(0).toImage(), shaded = list->GetImage(1).toImage(),
               greyed = list->GetImage(2).toImage();
  EXPECT_EQ(normal.pixel(1, 1), qRgb(0, 0, 255));
  EXPECT_EQ(shaded.pixel(1, 1), qRgb(0, 0, 205));  // darkened by 50
  const ColourRef tint = LightenColour(115, MenuBarColour(nullptr));
  // grey 85 tinted at 110
  EXPECT_EQ(greyed.pixel(1, 1), qRgb((85 * 110 + Red(tint) * 145) / 256, (85 * 110 + Green(tint) * 145) / 256,
                                     (85 * 110 + Blue(tint) * 145) / 256));
  // A copy of another size does not enter the list.
  QPixmap wrong(8, 8);
  wrong.fill(Qt::red);
  EXPECT_EQ(list->AddShadedIcon(wrong, -1), -1);
  EXPECT_EQ(list->GetImageCount(), 3);
}

TEST_F(ETactileMenuTest, ReleaseAfterTheRegistryWentIsHarmless) {
  ETactileMenuIcons* list = MakeList(16, 15, {1});
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Un", 0, 1, list, 0);
  ReleaseMenuResources();
  EXPECT_EQ(IconListRegistry::Get(), nullptr);
  EXPECT_TRUE(menu.RemoveItemAt(0));  // frees the list without a registry
  EXPECT_EQ(IconListRegistry::Get(), nullptr);
  // The next list makes a new registry.
  ETactileMenuIcons* next = MakeList(16, 15, {1});
  EXPECT_TRUE(Live(next));
  EXPECT_EQ(IconListRegistry::Get()->GetSize(), 1);
  ETactileMenuIcons::AddRef(next);
  ETactileMenuIcons::Release(next);
}

TEST_F(ETactileMenuTest, ItemTextCarriesTheKeysOfItsCommand) {
  AcceleratorTable table;
  table.Add({Accelerator::kAccelVirtKey | Accelerator::kAccelControl, 'O', 100});
  table.Add({Accelerator::kAccelVirtKey, 0x7B, 100});  // F12
  table.Add({Accelerator::kAccelVirtKey | Accelerator::kAccelAlt | Accelerator::kAccelShift, 0x2E, 101});
  table.Add({0, 'q', 102});

  ETactileMenu menu;
  menu.SetAcceleratorTable(&table);
  menu.AppendOwnerDrawnItem("Ouvrir", 0, 100);
  menu.AppendOwnerDrawnItem("Supprimer", 0, 101);
  menu.AppendOwnerDrawnItem("Quitter", 0, 102);
  menu.AppendOwnerDrawnItem("Aucune", 0, 104);
  menu.AppendOwnerDrawnItem("Ouvrir\tCtrl+Maj+O", 0, 100);
  ETactileMenu sub;
  menu.AppendOwnerDrawnItem("Sous-menu", kMenuPopup, 0, nullptr, -1, &sub);
  // Commands are compared on 16 bits.
  menu.AppendOwnerDrawnItem("Haut", 0, 0x10000 + 100);

  const struct {
    int position;
    const char* with;
    const char* without;
  } cases[] = {
      {0, "Ouvrir\tCtrl+O, F12", "Ouvrir"},
      {1, "Supprimer\tAlt+Shift+Suppr", "Supprimer"},
      {2, "Quitter\tq", "Quitter"},
      {3, "Aucune", "Aucune"},
      {4, "Ouvrir\tCtrl+Maj+O", "Ouvrir"},
      {5, "Sous-menu", "Sous-menu"},
      {6, "Haut\tCtrl+O, F12", "Haut"},
  };
  for (const auto& c : cases) {
    const ETactileMenuItemData* data = menu.GetItemAt(c.position);
    EXPECT_STREQ(data->GetItemText(&table), c.with) << c.position;
    EXPECT_STREQ(data->GetItemText(nullptr), c.without) << c.position;
  }
  EXPECT_STREQ(menu.GetItemAt(0)->GetItemText(menu.TextTable()), "Ouvrir\tCtrl+O, F12");
  EXPECT_EQ(SetShowAccelerators(0), 1);
  EXPECT_STREQ(menu.GetItemAt(0)->GetItemText(menu.TextTable()), "Ouvrir");
  EXPECT_EQ(SetShowAccelerators(1), 0);

  // The main window's table: none gives the text as stored.
  ETactileMenu plain;
  plain.AppendOwnerDrawnItem("Ouvrir\t", 0, 100);
  plain.AppendOwnerDrawnItem("Ouvrir", 0, 100);
  EXPECT_EQ(plain.GetAcceleratorTable(), MainFrameAccelerators());
  EXPECT_STREQ(plain.GetItemAt(1)->GetItemText(plain.TextTable()), "Ouvrir");
  SetMainFrameTable(&table);
  EXPECT_STREQ(plain.GetItemAt(1)->GetItemText(plain.TextTable()), "Ouvrir\tCtrl+O, F12");
  EXPECT_STREQ(plain.GetItemAt(0)->GetItemText(plain.TextTable()), "Ouvrir\t");
  EXPECT_EQ(plain.SetAcceleratorTable(nullptr), MainFrameAccelerators());
  EXPECT_STREQ(plain.GetItemAt(1)->GetItemText(plain.TextTable()), "Ouvrir");
}

TEST_F(ETactileMenuTest, FindingAndMarkingItems) {
  ETactileMenu menu;
  auto* sub = new ETactileMenu;
  menu.AppendOwnerDrawnItem("Fichier", kMenuPopup, 0, nullptr, -1, sub);
  menu.AppendOwnerDrawnItem("Ouvrir", 0, 7);
  menu.AppendOwnerDrawnItem("Ouvrir", 0, 7);
  menu.AppendOwnerDrawnItem("", 0, 0);
  EXPECT_EQ(sub->GetParentMenu(), &menu);
  EXPECT_EQ(menu.GetSubMenuAt(0), sub);
  EXPECT_EQ(menu.GetSubMenuAt(1), nullptr);
  EXPECT_EQ(menu.GetSubMenuAt(9), nullptr);
  EXPECT_EQ(menu.FindSubMenuByText("Fichier"), sub);
  EXPECT_EQ(menu.FindSubMenuByText("fichier"), nullptr);
  EXPECT_EQ(menu.FindSubMenuByText("Ouvrir"), nullptr);
  EXPECT_EQ(menu.FindItemByText("Ouvrir"), 1);
  EXPECT_EQ(menu.FindItemByText("Absent"), -1);
  EXPECT_EQ(menu.FindItemData(menu.GetItemAt(2)), menu.GetItemAt(2));
  ETactileMenuItemData stranger;
  EXPECT_EQ(menu.FindItemData(&stranger), nullptr);

  EXPECT_EQ(menu.TakeItemData(7), menu.GetItemAt(1));
  EXPECT_EQ(menu.TakeItemData(7), menu.GetItemAt(2));
  EXPECT_EQ(menu.TakeItemData(7), nullptr);
  EXPECT_EQ(menu.TakeItemData(0), menu.GetItemAt(0));  // the sub-menu item
  menu.DeleteUnmarkedItems();                          // the separator goes
  ASSERT_EQ(menu.GetItemCount(), 3);
  EXPECT_FALSE(menu.GetItemAt(2)->IsSeparator());
  menu.MarkAllItems(0);
  EXPECT_NE(menu.TakeItemData(7), nullptr);

  // A sub-menu deleted first leaves no item opening it.
  delete sub;
  EXPECT_EQ(menu.GetSubMenuAt(0), nullptr);
  // Only sub-menus: texts are not searched.
  ETactileMenu bar;
  ETactileMenu child;
  bar.AppendOwnerDrawnItem("Fichier", kMenuPopup, 0, nullptr, -1, &child);
  EXPECT_EQ(bar.FindItemByText("Fichier"), -1);
}

TEST_F(ETactileMenuTest, MenuValuesAndSettings) {
  ETactileMenu menu;
  EXPECT_EQ(menu.IsPopup(), 1);
  EXPECT_EQ(menu.GetParentMenu(), nullptr);
  EXPECT_EQ(menu.GetBitmapBackground(), SysColour(kColourBtnFace));
  EXPECT_EQ(menu.SetBitmapBackground(0x00FF00FF), kDefaultColour);
  EXPECT_EQ(menu.GetBitmapBackground(), 0x00FF00FFu);
  menu.RememberBarRect(QRect(0, 0, 10, 10), QPoint(5, 5));
  EXPECT_TRUE(menu.GetBarRect().isNull());
  menu.SetPopup(0);
  menu.RememberBarRect(QRect(0, 0, 10, 10), QPoint(5, 5));
  EXPECT_EQ(menu.GetBarRect(), QRect(5, 5, 10, 10));

  const struct {
    int (*get)();
    int (*set)(int);
    int def;
  } settings[] = {{UseIconVariants, SetUseIconVariants, 1},
                  {HookAllMenus, SetHookAllMenus, 1},
                  {SelectDisabledItems, SetSelectDisabledItems, 1},
                  {IconShadeFactor, SetIconShadeFactor, 50},
                  {ShowAccelerators, SetShowAccelerators, 1}};
  for (const auto& s : settings) {
    EXPECT_EQ(s.get(), s.def);
    EXPECT_EQ(s.set(77), s.def);
    EXPECT_EQ(s.get(), 77);
  }
  const screen_store::LogFont title = TitleFont();
  EXPECT_EQ(title.height, 16);
  EXPECT_EQ(title.weight, 700);
  EXPECT_STREQ(title.faceName, "Arial");
  QFont font("Arial");
  font.setPixelSize(20);
  font.setWeight(QFont::Normal);
  SetTitleFont(font);
  EXPECT_EQ(TitleFont().height, -20);
  EXPECT_EQ(TitleFont().weight, 400);
}

class CountingMenu : public ETactileMenu {
 public:
  using ETactileMenu::ETactileMenu;
  void MeasureNow(MenuMeasureItem& item, bool menuBar) { item.itemWidth = menuBar ? 1 : 2; }
  void DrawNow(MenuDrawItem& item, bool menuBar) { item.itemState = menuBar ? 10 : 20; }
};

TEST_F(ETactileMenuTest, ThemesAreFoundByIdAndCalledByTheMenu) {
  ReleaseMenuResources();
  EXPECT_EQ(FindTheme(CMenuTheme::kTouchMenuTheme), nullptr);
  EXPECT_EQ(CurrentThemeId(), 0);
  auto* theme = new CMenuTheme(CMenuTheme::kTouchMenuTheme, 0,
                               static_cast<CMenuTheme::MeasureRoutine>(&CountingMenu::MeasureNow),
                               static_cast<CMenuTheme::DrawRoutine>(&CountingMenu::DrawNow), nullptr);
  AddTheme(theme);
  AddTheme(theme);
  auto* other = new CMenuTheme(12, 1, nullptr, nullptr, nullptr);
  AddTheme(other);
  EXPECT_EQ(FindTheme(12), theme);
  EXPECT_EQ(FindTheme(13), nullptr);
  EXPECT_FALSE(theme->HasBorder());
  EXPECT_TRUE(other->HasBorder());

  CountingMenu menu;
  MenuMeasureItem measure;
  MenuDrawItem draw;
  EXPECT_EQ(menu.MeasureItem(measure), 0);  // no current theme yet
  SetCurrentMenuTheme(FindTheme(12));
  EXPECT_EQ(CurrentThemeId(), 12);
  EXPECT_EQ(menu.MeasureItem(measure), 1);
  EXPECT_EQ(measure.itemWidth, 2);
  menu.DrawItem(draw);
  EXPECT_EQ(draw.itemState, 20u);
  menu.SetPopup(0);
  menu.MeasureItem(measure);
  menu.DrawItem(draw);
  EXPECT_EQ(measure.itemWidth, 1);
  EXPECT_EQ(draw.itemState, 10u);
  // An item of a sub-menu is never a bar item.
  CountingMenu child(&menu);
  child.SetPopup(0);
  child.DrawItem(draw);
  EXPECT_EQ(draw.itemState, 20u);
  ReleaseMenuResources();
  EXPECT_EQ(FindTheme(12), nullptr);
  EXPECT_EQ(CurrentMenuTheme(), nullptr);
  InstallTouchTheme();
  EXPECT_EQ(CurrentThemeId(), 12);
}

}  // namespace
