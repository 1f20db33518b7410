// The base measuring of menu items and the title items.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "framework/qt/QtText.h"
#include "register/touch/menu/ETactileMenu.h"
#include "register/touch/menu/ETactileMenuIcons.h"
#include "tests/fixtures/QtWindows.h"

namespace {

using namespace touch_menu;

class MenuMeasureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ResetSettings();
    ResetEnvironment();
    MenuEnvironment& env = Environment();
    env.paletteColours = false;
    m_font.setPixelSize(12);
    env.menuFont = m_font;
    env.menuFontSet = true;
  }
  void TearDown() override { ResetEnvironment(); }

  int Extent(const char* text, bool bold = false) const {
    QFont font = m_font;
    if (bold) font.setWeight(QFont::Bold);
    return QFontMetrics(font).horizontalAdvance(ToQString(text));
  }
  static MenuMeasureItem Measure(ETactileMenu& menu, int position, bool menuBar) {
    MenuMeasureItem item;
    item.itemData = menu.GetItemAt(position);
    item.itemID = item.itemData->m_command;
    menu.MeasureBaseItem(item, menuBar);
    return item;
  }

  QFont m_font;
};

TEST_F(MenuMeasureTest, PopupItems) {
  ETactileMenu menu, sub;
  menu.AppendOwnerDrawnItem("Couleurs", kMenuPopup, 0, nullptr, -1, &sub);
  menu.AppendOwnerDrawnItem("Ouvrir", 0, 10);
  menu.AppendOwnerDrawnItem("Ouvrir\tCtrl+O", 0, 11);
  MenuMeasureItem item = Measure(menu, 0, false);
  EXPECT_EQ(item.itemWidth, Extent("Couleurs") + 41);
  EXPECT_EQ(item.itemHeight, 22);
  item = Measure(menu, 1, false);
  EXPECT_EQ(item.itemWidth, Extent("Ouvrir") + 31);
  // The tab leaves the room of "nnn" before the keys.
  item = Measure(menu, 2, false);
  EXPECT_EQ(item.itemWidth, Extent("OuvrirnnnCtrl+O") + 31);

  ETactileMenuIcons* list = new ETactileMenuIcons;
  QPixmap strip(24, 24);
  strip.fill(Qt::green);
  PTableau<uint32_t> ids;
  ids.Add(10);
  list->LoadFromBitmap(strip, QSize(24, 24), ids);
  menu.AppendOwnerDrawnItem("Imprimer", 0, 10, list, 0);
  item = Measure(menu, 3, false);
  EXPECT_EQ(item.itemWidth, Extent("Imprimer") + 39);
  EXPECT_EQ(item.itemHeight, 31);
}

TEST_F(MenuMeasureTest, MenuBarItemsAndTheDefaultItem) {
  ETactileMenu menu;
  menu.SetPopup(0);
  menu.AppendOwnerDrawnItem("&Fichier", 0, 10);
  menu.AppendOwnerDrawnItem("Edition", 0, 11);
  MenuMeasureItem item = Measure(menu, 0, true);
  EXPECT_EQ(item.itemWidth, Extent("&Fichier") - 6);
  EXPECT_EQ(item.itemHeight, 19);
  EXPECT_EQ(Measure(menu, 1, true).itemWidth, Extent("Edition"));
  menu.SetIconSize(16, 30);
  EXPECT_EQ(Measure(menu, 1, true).itemHeight, 32);

  ETactileMenu popup;
  popup.AppendOwnerDrawnItem("Enregistrer", 0, 20);
  popup.AppendOwnerDrawnItem("Enregistrer", 0, 21);
  popup.SetDefaultItem(21);
  ASSERT_NE(Extent("Enregistrer", true), Extent("Enregistrer"));
  EXPECT_EQ(Measure(popup, 0, false).itemWidth, Extent("Enregistrer") + 31);
  EXPECT_EQ(Measure(popup, 1, false).itemWidth, Extent("Enregistrer", true) + 31);
}

TEST_F(MenuMeasureTest, HeightTakesTheTextsAndSeparatorsAreLeftAlone) {
  QFont big;
  big.setPixelSize(40);
  Environment().menuFont = big;
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Grand", 0, 1);
  menu.AppendOwnerDrawnItem("", 0, 0);
  EXPECT_EQ(Measure(menu, 0, false).itemHeight, QFontMetrics(big).height());
  const MenuMeasureItem separator = Measure(menu, 1, false);
  EXPECT_EQ(separator.itemWidth, 0);
  EXPECT_EQ(separator.itemHeight, 0);
}

TEST_F(MenuMeasureTest, SystemCommandTakesItsNeighboursWidth) {
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("x", 0, 0xF060);
  menu.AppendOwnerDrawnItem("", 0, 0);
  menu.AppendOwnerDrawnItem("Un texte bien plus long", 0, 30);
  menu.AppendOwnerDrawnItem("y", 0, 0xF123);
  MenuMeasureItem item = Measure(menu, 0, false);
  EXPECT_EQ(item.itemWidth, Extent("Un texte bien plus long") + 31);
  EXPECT_EQ(item.itemHeight, 19);
  // The last one has no neighbour: its own width, the menu height.
  item = Measure(menu, 3, false);
  EXPECT_EQ(item.itemWidth, Extent("y") + 31);
  EXPECT_EQ(item.itemHeight, 19);
}

TEST_F(MenuMeasureTest, TitleLayout) {
  const QRect item(0, 0, 200, 24);
  const QSize text(60, 18), image(20, 20);
  // Rounded: the text moves right by half the free room, at most 10.
  TitleLayout layout = LayoutTitle(item, QRect(), kTitle | kTitleRounded, text, QSize());
  EXPECT_EQ(layout.roundedShift, 10);
  EXPECT_EQ(layout.text, QPoint(12, 0));
  layout = LayoutTitle(QRect(0, 0, 70, 24), QRect(), kTitle | kTitleRounded, text, QSize());
  EXPECT_EQ(layout.roundedShift, 5);
  EXPECT_EQ(layout.text, QPoint(7, 0));
  // Centred after that.
  layout = LayoutTitle(item, QRect(), kTitle | kTitleRounded | kTitleCentred, text, image);
  EXPECT_EQ(layout.roundedShift, 10);
  EXPECT_EQ(layout.text, QPoint((200 - 60 - 20) / 2 + 20, 0));
  EXPECT_EQ(layout.image, QPoint((200 - 60 - 20) / 2, 2));
  EXPECT_EQ(layout.background, item);
  // A gradient title is not rounded.
  layout = LayoutTitle(item, QRect(), kTitle | kTitleRounded | kTitleGradient, text, QSize());
  EXPECT_EQ(layout.roundedShift, 0);
  EXPECT_EQ(layout.text, QPoint(2, 0));

  // Vertical: the window's height, widened by the check-mark width.
  const QRect client(0, 0, 300, 400);
  layout = LayoutTitle(QRect(0, 10, 30, 5), client, kTitle | kTitleVertical, text, image);
  EXPECT_EQ(layout.background, QRect(0, 0, 30 + 13, 400));
  EXPECT_EQ(layout.text, QPoint(2, 400 - 20 - 4));
  EXPECT_EQ(layout.image, QPoint(2, 400 - 20 - 2));
  layout = LayoutTitle(QRect(0, 10, 30, 5), client, kTitle | kTitleVertical | kTitleRounded | kTitleCentred, text,
                       image);
  EXPECT_EQ(layout.background, QRect(0, 0, 18 + 4, 400));
  EXPECT_EQ(layout.text, QPoint(2, 400 - (400 - 60 - 20) / 2 - 20));

  layout = LayoutTitle(item, QRect(), kTitle | kTitleLines, text, QSize());
  EXPECT_EQ(layout.lines[0], QRect(2, 17, 196, 2));
  EXPECT_EQ(layout.lines[1], QRect(12, 20, 176, 2));
  layout = LayoutTitle(QRect(0, 0, 30, 5), client, kTitle | kTitleVertical | kTitleLines, text, QSize());
  EXPECT_EQ(layout.lines[0], QRect(20, 5, 2, 390));
  EXPECT_EQ(layout.lines[1], QRect(23, 15, 2, 370));
}

QImage DrawTitleImage(ETactileMenuItemDataTitle& title, QSize size = QSize(200, 24)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  ETactileMenu menu;
  QPainter painter(&image);
  MenuDrawItem item;
  item.painter = &painter;
  item.rcItem = QRect(QPoint(0, 0), size);
  item.itemData = &title;
  menu.DrawTitle(item, false);
  painter.end();
  return image;
}

TEST_F(MenuMeasureTest, TitleBackgrounds) {
  ETactileMenuItemDataTitle title;
  title.m_menuFlags = kMenuSeparator | kMenuOwnerDraw;
  title.m_titleFlags = kTitle;
  title.m_text = "Choix";
  // The default colours: caption colours.
  QImage image = DrawTitleImage(title);
  EXPECT_EQ(image.pixel(199, 23), ToColor(SysColour(kColourActiveCaption)).rgb());
  EXPECT_EQ(image.pixel(0, 0), ToColor(SysColour(kColourActiveCaption)).rgb());

  title.m_backgroundColour = Rgb(200, 0, 0);
  title.m_gradientColour = Rgb(0, 0, 200);
  title.m_titleFlags = kTitle | kTitleRounded;
  image = DrawTitleImage(title);
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));  // the rounded corner
  EXPECT_EQ(image.pixel(100, 23), qRgb(200, 0, 0));

  title.m_titleFlags = kTitle | kTitleGradient | kTitleFrame;
  image = DrawTitleImage(title);
  EXPECT_EQ(image.pixel(0, 0), ToColor(SysColour(kColourBtnShadow)).rgb());
  EXPECT_EQ(image.pixel(199, 23), ToColor(SysColour(kColourBtnHighlight)).rgb());
  EXPECT_GT(qRed(image.pixel(2, 20)), 190);
  EXPECT_GT(qBlue(image.pixel(197, 20)), 190);
}

}  // namespace
