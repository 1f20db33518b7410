// The item operations: images from shared lists, insertion, changes,
// removal and titles, with the menu's window following every change.
#include <QPainter>
#include <QTimer>
#include <QtTest/QTest>

#include "tests/register/touch/menu/TouchMenuFixture.h"

namespace e_tactile_menu_items_test {

namespace {

using namespace touch_menu;

using ETactileMenuItemsTest = TouchMenuFixture;

bool Live(const ETactileMenuIcons* list) { return IconListRegistry::Get() && IconListRegistry::Get()->Contains(list); }

TEST_F(ETactileMenuItemsTest, IconsShareAListBySize) {
  ETactileMenu menu;
  menu.GetMenuWidget();
  ASSERT_TRUE(menu.AppendIconItem(0, 48000, "Espèces", Solid(16, 15, Qt::red)));
  ASSERT_TRUE(menu.AppendIconItem(0, 48001, "Chèque", Solid(16, 15, Qt::green)));
  ASSERT_TRUE(menu.AppendIconItem(0, 48002, "Carte", Solid(32, 32, Qt::blue)));
  ExpectMirrors(menu);
  ETactileMenuIcons* small = menu.GetItemAt(0)->m_icons;
  ETactileMenuIcons* big = menu.GetItemAt(2)->m_icons;
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(menu.GetItemAt(1)->m_icons, small);
  EXPECT_NE(big, small);
  EXPECT_EQ(dynamic_cast<ETactileMenuBitmaps*>(big) != nullptr, true);
  EXPECT_EQ(menu.GetItemAt(0)->m_imageIndex, 0);
  EXPECT_EQ(menu.GetItemAt(1)->m_imageIndex, 3);
  EXPECT_EQ(menu.GetItemAt(2)->m_imageIndex, 0);
  EXPECT_EQ(small->GetRefCount(), 2);  // the operation's own reference is gone
  EXPECT_EQ(menu.GetIconWidth(), 32);

  ASSERT_TRUE(menu.RemoveItem(48000, 0));
  EXPECT_TRUE(Live(small));
  ASSERT_TRUE(menu.RemoveItem(0, kMenuByPosition));
  EXPECT_FALSE(Live(small));
  EXPECT_TRUE(Live(big));
  ExpectMirrors(menu);
}

TEST_F(ETactileMenuItemsTest, TheSameCommandTwiceReplacesItsImage) {
  ETactileMenu menu;
  menu.AppendIconItem(0, 48000, "Un", Solid(16, 16, Qt::red));
  menu.AppendIconItem(0, 48000, "Un encore", Solid(16, 16, Qt::blue));
  ETactileMenuIcons* list = menu.GetItemAt(0)->m_icons;
  ASSERT_EQ(menu.GetItemAt(1)->m_icons, list);
  EXPECT_EQ(list->GetCommandCount(), 1);
  EXPECT_EQ(list->GetImageCount(), 3);
  EXPECT_EQ(menu.GetItemAt(1)->m_imageIndex, 0);
  EXPECT_EQ(list->GetImage(0).toImage().pixel(1, 1), qRgb(0, 0, 255));
  EXPECT_EQ(list->GetImage(1).toImage().pixel(1, 1), qRgb(0, 0, 205));
}

TEST_F(ETactileMenuItemsTest, IconResources) {
  ETactileMenu menu;
  ASSERT_TRUE(menu.AppendIconItem(0, 48000, "Sans image", 0u));
  EXPECT_EQ(menu.GetItemAt(0)->m_imageIndex, -1);
  EXPECT_EQ(menu.GetItemAt(0)->m_icons, nullptr);
  ASSERT_TRUE(menu.AppendIconItem(0, 48001, "Inconnue", 999u));  // no such icon: no image
  EXPECT_EQ(menu.GetItemAt(1)->m_imageIndex, -1);
  RegisterIconResource(301, QIcon(Solid(32, 32, Qt::green)));
  ASSERT_TRUE(menu.AppendIconItem(0, 48002, "Verte", 301u));
  ASSERT_NE(menu.GetItemAt(2)->m_icons, nullptr);
  EXPECT_EQ(menu.GetItemAt(2)->m_icons->GetIconSize(), QSize(16, 16));
  EXPECT_EQ(menu.GetIconHeight(), 16);
}

TEST_F(ETactileMenuItemsTest, TheWindowFollowsEveryOperation) {
  ETactileMenu menu;
  menu.GetMenuWidget();
  for (int i = 1; i <= 5; ++i) menu.AppendOwnerDrawnItem(Chaine("Choix ") + Chaine(static_cast<char>('0' + i), 1), 0, 100 + i);
  ExpectMirrors(menu);
  ASSERT_TRUE(menu.InsertIconItem(1, kMenuByPosition, "Inséré", 0, 200));
  EXPECT_EQ(menu.GetItemAt(1)->m_command, 200u);
  ASSERT_TRUE(menu.InsertIconItem(105, 0, "Avant 5", 0, 201));
  EXPECT_EQ(menu.GetItemAt(5)->m_command, 201u);
  ASSERT_TRUE(menu.InsertIconItem(-1, 0, "", 0, 0));
  EXPECT_TRUE(menu.GetItemAt(7)->IsSeparator());
  EXPECT_FALSE(menu.InsertIconItem(999, 0, "Nulle part", 0, 202));
  ExpectMirrors(menu);

  ASSERT_TRUE(menu.ModifyItemText(200, 0, 210, "Modifié"));
  EXPECT_EQ(menu.GetItemAt(1)->m_command, 210u);
  EXPECT_FALSE(menu.ModifyItemText(200, 0, 211, "Absent"));
  ASSERT_TRUE(menu.SetItemTextAt(0, kMenuByPosition, "Premier"));
  EXPECT_STREQ(menu.GetItemTextAt(101, 0), "Premier");
  EXPECT_STREQ(menu.GetItemTextAt(99, 0), "");
  ASSERT_TRUE(menu.ChangeItemCommand(210, 220));
  EXPECT_FALSE(menu.ChangeItemCommand(210, 230));
  ExpectMirrors(menu);

  ASSERT_TRUE(menu.SetItemUserValue(220, 7, false));
  EXPECT_EQ(menu.GetItemUserValue(1, true), 7);
  EXPECT_EQ(menu.GetItemUserValue(9999, false), -1);
  EXPECT_EQ(menu.GetItemUserValue(50, true), -1);

  ETactileMenu* sub = menu.AddPopup("Autres");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetParentMenu(), &menu);
  sub->AppendOwnerDrawnItem("Profond", 0, 300);
  ExpectMirrors(menu);
  ExpectMirrors(*sub);
  int position = -1;
  EXPECT_EQ(menu.FindCommandPosition(300, &position), sub);
  EXPECT_EQ(position, 0);
  // By command, the operation reaches the sub-menu.
  ASSERT_TRUE(menu.SetItemTextAt(300, 0, "Très profond"));
  EXPECT_STREQ(sub->GetItemAt(0)->m_text, "Très profond");
  ExpectMirrors(*sub);

  menu.SetDefaultItem(103);
  EXPECT_EQ(menu.GetMenuWidget()->defaultAction(), menu.GetMenuWidget()->actions()[3]);
  ASSERT_TRUE(menu.DeleteItem(menu.GetItemCount() - 1, kMenuByPosition));  // the sub-menu with its item
  EXPECT_EQ(menu.FindCommandPosition(300, &position), nullptr);
  ExpectMirrors(menu);
}

TEST_F(ETactileMenuItemsTest, RemovingRelativeToAnItem) {
  ETactileMenu menu;
  for (const char* text : {"A", "B", "C", "D", "E"}) menu.AppendOwnerDrawnItem(text, 0, text[0]);
  menu.GetMenuWidget();
  EXPECT_EQ(menu.RemoveItemRelative("C", 3), 2);
  ASSERT_EQ(menu.GetItemCount(), 3);
  EXPECT_STREQ(menu.GetItemAt(0)->m_text, "A");
  EXPECT_STREQ(menu.GetItemAt(1)->m_text, "C");
  EXPECT_STREQ(menu.GetItemAt(2)->m_text, "E");
  EXPECT_EQ(menu.RemoveItemRelative("Z", 0), -1);
  EXPECT_EQ(menu.RemoveItemRelative("A", 1), 0);  // nothing before the first
  EXPECT_EQ(menu.GetItemCount(), 3);
  EXPECT_EQ(menu.RemoveItemRelative("C", 2), 1);
  EXPECT_EQ(menu.RemoveItemRelative("C", 0), 1);
  ASSERT_EQ(menu.GetItemCount(), 1);
  ExpectMirrors(menu);

  // Every item of a command goes with DeleteItem, the first with RemoveItem.
  menu.AppendOwnerDrawnItem("X", 0, 9);
  menu.AppendOwnerDrawnItem("X", 0, 9);
  menu.AppendOwnerDrawnItem("X", 0, 9);
  ASSERT_TRUE(menu.RemoveItem(9, 0));
  EXPECT_EQ(menu.GetItemCount(), 3);
  ASSERT_TRUE(menu.DeleteItem(9, 0));
  EXPECT_EQ(menu.GetItemCount(), 1);
  EXPECT_FALSE(menu.DeleteItem(9, 0));
  ExpectMirrors(menu);
}

TEST_F(ETactileMenuItemsTest, Titles) {
  ETactileMenu single;
  single.AppendOwnerDrawnItem("Seul", 0, 1);
  EXPECT_EQ(single.SetTitle("Titre", kTitleVertical), 1);
  ETactileMenu empty;
  EXPECT_EQ(empty.SetTitle("Titre", 0), 0);  // stored, but alone
  ASSERT_NE(empty.GetTitleData(), nullptr);
  EXPECT_STREQ(empty.GetTitleData()->m_text, "Titre");

  ETactileMenu menu;
  menu.GetMenuWidget();
  menu.AppendOwnerDrawnItem("Un", 0, 1);
  menu.AppendOwnerDrawnItem("Deux", 0, 2);
  EXPECT_EQ(menu.GetTitleData(), nullptr);
  EXPECT_EQ(menu.SetTitleColours(1, 2, 3), 0);
  ASSERT_EQ(menu.SetTitle("Paiement", kTitleVertical | kTitleGradient), 1);
  ASSERT_EQ(menu.GetItemCount(), 3);
  ETactileMenuItemDataTitle* title = menu.GetTitleData();
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->IsTitle());
  EXPECT_EQ(title->m_titleFlags, kTitle | kTitleVertical | kTitleGradient);
  EXPECT_TRUE(menu.GetItemAt(1)->m_menuFlags & kMenuBreak);
  ExpectMirrors(menu);
  // Again: the same title item, now horizontal.
  ASSERT_EQ(menu.SetTitle("Paiement", kTitleRounded), 1);
  EXPECT_EQ(menu.GetTitleData(), title);
  EXPECT_EQ(menu.GetItemCount(), 3);
  EXPECT_FALSE(menu.GetItemAt(1)->m_menuFlags & kMenuBreak);
  EXPECT_EQ(menu.SetTitleColours(1, 2, 3), 1);
  EXPECT_EQ(title->m_backgroundColour, 3u);
  EXPECT_EQ(menu.RemoveTitle(), 1);
  EXPECT_EQ(menu.RemoveTitle(), 0);
  EXPECT_EQ(menu.GetItemCount(), 2);
  ExpectMirrors(menu);

  // A leading separator becomes the title.
  ETactileMenu separated;
  separated.AppendOwnerDrawnItem("", 0, 0);
  separated.AppendOwnerDrawnItem("Un", 0, 1);
  ASSERT_EQ(separated.SetTitle("Titre", 0), 1);
  EXPECT_EQ(separated.GetItemCount(), 2);
  EXPECT_TRUE(separated.GetItemAt(0)->IsTitle());
}

TEST_F(ETactileMenuItemsTest, ItemIconsAcrossTheTree) {
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Ici", 0, 5);
  ETactileMenu* sub = menu.AddPopup("Sous");
  sub->AppendOwnerDrawnItem("Là", 0, 5);
  ETactileMenuBitmaps* list = nullptr;
  int index = -1;
  {
    list = menu.FindIconListForIcon(Solid(24, 24, Qt::red), 5, index);
    const ETactileMenuIconsRef hold(list);
    const Chaine text("Nouveau");
    ASSERT_TRUE(menu.SetItemIcon(&text, 5, list, index));
    EXPECT_FALSE(menu.SetItemIcon(nullptr, 77, list, index));
  }
  EXPECT_EQ(list->GetRefCount(), 2);
  EXPECT_EQ(menu.GetItemAt(0)->m_icons, list);
  EXPECT_EQ(sub->GetItemAt(0)->m_icons, list);
  EXPECT_STREQ(sub->GetItemAt(0)->m_text, "Nouveau");
  EXPECT_EQ(sub->GetIconWidth(), 24);
  ExpectMirrors(*sub);
  ASSERT_TRUE(menu.SetItemIcon(nullptr, 5, nullptr, -1));
  EXPECT_FALSE(Live(list));
}

TEST_F(ETactileMenuItemsTest, ToolbarImages) {
  QPixmap strip(48, 16);
  strip.fill(Qt::red);
  {
    QPainter painter(&strip);
    painter.fillRect(16, 0, 16, 16, Qt::green);
    painter.fillRect(32, 0, 16, 16, Qt::blue);
  }
  PTableau<uint32_t> commands;
  for (uint32_t c : {10u, 0u, 11u, 12u}) commands.Add(c);
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Dix", 0, 10);
  ETactileMenu* sub = menu.AddPopup("Sous");
  sub->AppendOwnerDrawnItem("Douze", 0, 12);
  sub->AppendOwnerDrawnItem("Treize", 0, 13);
  ASSERT_TRUE(menu.LoadToolBarIcons(strip, QSize(16, 16), commands));
  ETactileMenuIcons* list = menu.GetItemAt(0)->m_icons;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCommandCount(), 3);  // the gap takes no image
  EXPECT_EQ(menu.GetItemAt(0)->m_imageIndex, 0);
  EXPECT_EQ(sub->GetItemAt(0)->m_icons, list);
  EXPECT_EQ(sub->GetItemAt(0)->m_imageIndex, 6);
  EXPECT_EQ(list->GetImage(6).toImage().pixel(1, 1), qRgb(0, 0, 255));
  EXPECT_EQ(sub->GetItemAt(1)->m_icons, nullptr);
  EXPECT_STREQ(sub->GetItemAt(0)->m_text, "Douze");
  // The same strip again finds its list.
  ASSERT_TRUE(menu.LoadToolBarIcons(strip, QSize(16, 16), commands));
  EXPECT_EQ(menu.GetItemAt(0)->m_icons, list);
  EXPECT_EQ(list->GetRefCount(), 2);
  EXPECT_FALSE(menu.LoadToolBarIcons(QPixmap(), QSize(16, 16), commands));
}

TEST_F(ETactileMenuItemsTest, TrackingGivesTheChosenCommand) {
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Un", 0, 48000);
  menu.AppendOwnerDrawnItem("Deux", 0, 48001);
  QTimer::singleShot(50, [&menu] {
    QMenu* window = menu.GetMenuWidget();
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
  });
  EXPECT_EQ(menu.TrackPopupMenu(QPoint(20, 20)), 48001u);
  QTimer::singleShot(50, [&menu] { QTest::keyClick(menu.GetMenuWidget(), Qt::Key_Escape); });
  EXPECT_EQ(menu.TrackPopupMenu(QPoint(20, 20)), 0u);
}

}  // namespace

}  // namespace e_tactile_menu_items_test
