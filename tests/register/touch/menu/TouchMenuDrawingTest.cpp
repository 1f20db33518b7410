// The touch theme's measuring and drawing, seen through the menu's window:
// sizes as numbers, drawing on the window's grabbed image.
#include <QImage>
#include <QPainter>

#include "tests/register/touch/menu/TouchMenuFixture.h"

namespace {

using namespace touch_menu;

class TouchMenuDrawingTest : public TouchMenuFixture {
 protected:
  static MenuMeasureItem Measure(ETactileMenu& menu, int position) {
    MenuMeasureItem item;
    item.itemData = menu.GetItemAt(position);
    item.itemID = item.itemData->m_command;
    menu.MeasureItem(item);
    return item;
  }
  // The window laid out and grabbed, with `active` (an item position, -1:
  // none) selected.
  static QImage Grab(ETactileMenu& menu, int active = -1) {
    QMenu* window = menu.GetMenuWidget();
    window->resize(window->sizeHint());
    window->setActiveAction(active >= 0 ? window->actions()[active] : nullptr);
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  static QRect ItemRect(ETactileMenu& menu, int position) {
    QMenu* window = menu.GetMenuWidget();
    return window->actionGeometry(window->actions()[position]);
  }
  // Pixels darker than mid-grey within `rect`.
  static int Ink(const QImage& image, const QRect& rect) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (qGray(image.pixel(x, y)) < 100) ++n;
    return n;
  }
  static QRgb Pixel(ColourRef c) { return ToColor(c).rgb(); }

  const ColourRef f1 = DarkenColour(10, screen_store::kOrange);
  const ColourRef f2 = screen_store::kCream;
};

TEST_F(TouchMenuDrawingTest, MeasuredInTheDialogFontAndEnlargedForTouch) {
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Ouvrir\tCtrl+O", 0, 48000);
  menu.AppendOwnerDrawnItem("", 0, 0);
  menu.AppendOwnerDrawnItem("Fermer", 0, 0xF060);
  menu.AppendOwnerDrawnItem("Enregistrer", 0, 48001);
  menu.AppendOwnerDrawnItem("Enregistrer", 0, 48002);
  ASSERT_LE(QFontMetrics(DialogFont()).height(), 22);
  MenuMeasureItem item = Measure(menu, 0);
  EXPECT_EQ(item.itemWidth, 9 + 16 + Extent("OuvrirnnnCtrl+O") + 6);
  EXPECT_EQ(item.itemHeight, 15 + 7 + 16);
  item = Measure(menu, 1);
  EXPECT_EQ(item.itemWidth, 3);
  EXPECT_EQ(item.itemHeight, 3);
  // A system command keeps the classic height.
  EXPECT_EQ(Measure(menu, 2).itemHeight, 19);
  menu.SetDefaultItem(48002);
  EXPECT_EQ(Measure(menu, 3).itemWidth, 31 + Extent("Enregistrer"));
  EXPECT_EQ(Measure(menu, 4).itemWidth, 31 + Extent("Enregistrer", true));

  // The window takes these sizes: the widest item's width, each item's
  // height, no margins.
  QMenu* window = menu.GetMenuWidget();
  window->resize(window->sizeHint());
  int widest = 0;
  for (int i = 0; i < menu.GetItemCount(); ++i) widest = std::max(widest, Measure(menu, i).itemWidth);
  EXPECT_EQ(widest, Measure(menu, 0).itemWidth);
  EXPECT_EQ(ItemRect(menu, 0).size(), QSize(widest, 38));
  EXPECT_EQ(ItemRect(menu, 0).topLeft(), QPoint(0, 0));
  EXPECT_EQ(ItemRect(menu, 1).height(), 3);
  EXPECT_EQ(ItemRect(menu, 2).height(), 19);
}

TEST_F(TouchMenuDrawingTest, DefaultColoursAndTheSelection) {
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Un", 0, 1);
  menu.AppendOwnerDrawnItem("Deux", 0, 2);
  QImage image = Grab(menu);
  const QRect first = ItemRect(menu, 0);
  const int right = first.right();
  EXPECT_EQ(image.pixel(right - 2, first.top() + 2), Pixel(MixColour86(f1, f2)));
  // The image column runs from the text-area colour to its end colour.
  const QRgb columnStart = image.pixel(0, first.top() + 2), columnEnd = image.pixel(23, first.top() + 2);
  EXPECT_LE(std::abs(qRed(columnStart) - Red(MixColour86(f1, f2))), 12);
  EXPECT_LE(std::abs(qRed(columnEnd) - Red(MixColour86(f2, f1))), 12);

  image = Grab(menu, 1);
  const QRect second = ItemRect(menu, 1);
  EXPECT_EQ(image.pixel(second.center().x(), second.top() + 2), Pixel(LightenColour(128, f2)));
  EXPECT_EQ(image.pixel(second.left(), second.top()), Pixel(DarkenColour(128, f2)));
  EXPECT_EQ(image.pixel(right - 2, first.top() + 2), Pixel(MixColour86(f1, f2)));

  // Without visual styles the selection takes the system's.
  Environment().visualStyles = false;
  image = Grab(menu, 1);
  EXPECT_EQ(image.pixel(second.center().x(), second.top() + 2), Pixel(SelectionColour()));
  // Settings are read at each drawing.
  ASSERT_TRUE(Pane()["Couleur Fond 1"].Set(0x00000000u));
  ASSERT_TRUE(Pane()["Couleur Fond 2"].Set(0x00FFFFFFu));
  image = Grab(menu);
  EXPECT_EQ(image.pixel(right - 2, first.top() + 2), Pixel(MixColour86(0, 0xFFFFFF)));
  EXPECT_EQ(TouchDialogBackColour(), MixColour86(0xFFFFFF, 0));
}

TEST_F(TouchMenuDrawingTest, KeysEndFifteenPixelsFromTheRightEdge) {
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Ouvrir\tCtrl+O", 0, 1);
  const QImage image = Grab(menu);
  const QRect item = ItemRect(menu, 0);
  int rightmost = -1, leftmost = item.right();
  for (int y = item.top(); y <= item.bottom(); ++y)
    for (int x = item.left() + 24; x <= item.right(); ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        rightmost = std::max(rightmost, x);
        leftmost = std::min(leftmost, x);
      }
  const int keysEnd = item.left() + item.width() - 15;
  EXPECT_LT(rightmost, keysEnd);
  EXPECT_GE(rightmost, keysEnd - 3);
  // The label starts 4 pixels after the column.
  EXPECT_GE(leftmost, 24 + 4);
  EXPECT_LE(leftmost, 24 + 4 + 2);
}

TEST_F(TouchMenuDrawingTest, DefaultItemAndDefaultStateAreBold) {
  ETactileMenu plain, bold;
  plain.AppendOwnerDrawnItem("Enregistrer", 0, 1);
  bold.AppendOwnerDrawnItem("Enregistrer", 0, 1);
  bold.SetDefaultItem(1);
  const QImage a = Grab(plain), b = Grab(bold);
  const QRect text(28, 0, Extent("Enregistrer"), 38);
  EXPECT_GT(Ink(b, text), Ink(a, text) + 20);
  EXPECT_GT(ItemRect(bold, 0).width(), ItemRect(plain, 0).width());

  // The state alone makes the text bold.
  QImage direct(ItemRect(plain, 0).size(), QImage::Format_RGB32), stated = direct;
  for (QImage* target : {&direct, &stated}) {
    target->fill(Qt::white);
    QPainter painter(target);
    MenuDrawItem item;
    item.painter = &painter;
    item.rcItem = QRect(QPoint(0, 0), target->size());
    item.itemData = plain.GetItemAt(0);
    item.itemID = 1;
    item.itemState = target == &stated ? unsigned{kStateDefault} : 0u;
    plain.DrawItem(item);
  }
  EXPECT_GT(Ink(stated, text), Ink(direct, text) + 20);
}

TEST_F(TouchMenuDrawingTest, ChecksBulletsAndImages) {
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Coché", kMenuChecked, 1);
  menu.AppendOwnerDrawnItem("Choix", kMenuChecked, 2);
  menu.GetItemAt(1)->m_radio = true;
  menu.AppendOwnerDrawnItem("Rien", 0, 3);
  const ETactileMenuIconsRef hold(new ETactileMenuBitmaps);
  auto* list = static_cast<ETactileMenuBitmaps*>(hold.Get());
  const int index = list->AddIcon(Solid(16, 16, QColor(0, 0, 255)), 4);
  menu.AppendOwnerDrawnItem("Image", 0, 4, list, index);
  menu.AppendOwnerDrawnItem("Grisé", kMenuGrayed, 4, list, index);
  QImage image = Grab(menu);
  const auto column = [&](int position) {
    const QRect r = ItemRect(menu, position);
    return QRect(r.left(), r.top(), 24, r.height());
  };
  EXPECT_GT(Ink(image, column(0)), 3);
  EXPECT_GT(Ink(image, column(1)), 3);
  EXPECT_EQ(Ink(image, column(2)), 0);
  // The check mark and the bullet are different shapes.
  EXPECT_NE(image.copy(column(0)), image.copy(column(1)));
  // Checked without image: the check background.
  EXPECT_EQ(image.pixel(column(0).left() + 2, column(0).top() + 2), Pixel(0x006FC0FF));

  // The shaded copy unselected, the image itself selected, the greyed copy
  // disabled.
  const QPoint centre3 = column(3).center(), centre4 = column(4).center();
  EXPECT_EQ(image.pixel(centre3), qRgb(0, 0, 205));
  const QRgb greyed = list->GetImage(index + 2).toImage().pixel(8, 8);
  EXPECT_EQ(image.pixel(centre4), greyed);
  image = Grab(menu, 3);
  EXPECT_EQ(image.pixel(centre3), qRgb(0, 0, 255));
  SetUseIconVariants(0);
  image = Grab(menu);
  EXPECT_EQ(image.pixel(centre3), qRgb(0, 0, 255));
}

TEST_F(TouchMenuDrawingTest, RightToLeftItemsHaveTheirColumnOnTheRight) {
  ETactileMenu menu;
  const ETactileMenuIconsRef hold(new ETactileMenuBitmaps);
  auto* list = static_cast<ETactileMenuBitmaps*>(hold.Get());
  const int index = list->AddIcon(Solid(16, 16, QColor(0, 0, 255)), 1);
  menu.AppendOwnerDrawnItem("Gauche", 0, 1, list, index);
  menu.AppendOwnerDrawnItem("Droite", kMenuRightOrder, 1, list, index);
  const QImage image = Grab(menu);
  const QRect ltr = ItemRect(menu, 0), rtl = ItemRect(menu, 1);
  const int width = rtl.width();
  EXPECT_EQ(image.pixel(3 + 8, ltr.center().y()), qRgb(0, 0, 205));
  EXPECT_NE(image.pixel(width - 24 + 3 + 8, ltr.center().y()), qRgb(0, 0, 205));
  EXPECT_EQ(image.pixel(width - 24 + 3 + 8, rtl.center().y()), qRgb(0, 0, 205));
  EXPECT_NE(image.pixel(3 + 8, rtl.center().y()), qRgb(0, 0, 205));
  // The text area on the left, the label at its right end.
  EXPECT_EQ(image.pixel(rtl.left() + 1, rtl.top() + 2), Pixel(MixColour86(f1, f2)));
  int leftmost = rtl.right();
  for (int y = rtl.top(); y <= rtl.bottom(); ++y)
    for (int x = rtl.left(); x < rtl.right() - 24; ++x)
      if (qGray(image.pixel(x, y)) < 100) leftmost = std::min(leftmost, x);
  EXPECT_GT(leftmost, rtl.right() - 24 - 15 - Extent("Droite") - 3);
}

TEST_F(TouchMenuDrawingTest, SeparatorsTitlesAndSystemSymbols) {
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Un", 0, 1);
  menu.AppendOwnerDrawnItem("", 0, 0);
  menu.AppendOwnerDrawnItem("Fermer", 0, 0xF060);
  menu.AppendOwnerDrawnItem("Deux", 0, 2);
  ASSERT_EQ(menu.SetTitle("Choisir", kTitleGradient), 1);
  menu.SetTitleColours(0x000000, 0x0000FF, 0xFF0000);
  const QImage image = Grab(menu);
  const QRect title = ItemRect(menu, 0), separator = ItemRect(menu, 2), close = ItemRect(menu, 3);
  EXPECT_GT(title.height(), 10);
  EXPECT_GT(qBlue(image.pixel(title.left() + 1, title.top() + 1)), 200);
  EXPECT_GT(qRed(image.pixel(title.right() - 1, title.top() + 1)), 200);
  EXPECT_EQ(separator.height(), 3);
  EXPECT_EQ(image.pixel(separator.left() + 40, separator.top() + 1), Pixel(SysColour(kColourGrayText)));
  const QRect closeColumn(close.left(), close.top(), 24, close.height());
  EXPECT_GT(Ink(image, closeColumn), 3);
  EXPECT_EQ(Ink(image, QRect(ItemRect(menu, 4).topLeft(), QSize(24, ItemRect(menu, 4).height()))), 0);
}

TEST_F(TouchMenuDrawingTest, CheckImagesOfTheMenu) {
  RegisterIconResource(401, QIcon(Solid(16, 15, QColor(0, 200, 0))));
  RegisterIconResource(402, QIcon(Solid(16, 15, QColor(200, 0, 200))));
  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Coché", kMenuChecked, 1);
  menu.AppendOwnerDrawnItem("Libre", 0, 2);
  EXPECT_FALSE(menu.SetCheckImages(401, 0));
  EXPECT_FALSE(menu.SetCheckImages(401, 999));  // no such icon: no images
  EXPECT_EQ(menu.GetCheckImageCount(), 0);
  QImage image = Grab(menu);
  const QRect first = ItemRect(menu, 0);
  // Ids without images: nothing in the column, not even the check mark.
  EXPECT_EQ(Ink(image, QRect(first.left(), first.top(), 24, first.height())), 0);
  ASSERT_TRUE(menu.SetCheckImages(401, 402));
  image = Grab(menu);
  EXPECT_EQ(image.pixel(first.left() + 3 + 4, first.top() + 4 + 4), qRgb(0, 200, 0));
  image = Grab(menu, 0);
  EXPECT_EQ(image.pixel(first.left() + 3 + 4, first.top() + 4 + 4), qRgb(200, 0, 200));
  // Sub-menus made here show the same.
  ETactileMenu* sub = menu.AddPopup("Sous");
  EXPECT_EQ(sub->GetCheckImageCount(), 2);
}

TEST_F(TouchMenuDrawingTest, PatternPictures) {
  const QImage solid = ETactileMenu::MakePatternBitmap(QSize(6, 6), Rgb(255, 0, 0), Rgb(0, 0, 255), -1).toImage();
  EXPECT_EQ(solid.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(solid.pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_EQ(solid.pixel(2, 3), qRgb(255, 0, 0));
  const QImage hatched = ETactileMenu::MakePatternBitmap(QSize(12, 12), Rgb(255, 0, 0), Rgb(0, 0, 255), 4).toImage();
  bool white = false, red = false;
  for (int y = 1; y < 11; ++y)
    for (int x = 1; x < 11; ++x) {
      white = white || hatched.pixel(x, y) == qRgb(255, 255, 255);
      red = red || hatched.pixel(x, y) == qRgb(255, 0, 0);
    }
  EXPECT_TRUE(white && red);

  ETactileMenu menu;
  menu.AppendOwnerDrawnItem("Couleur", 0, 7);
  ASSERT_TRUE(menu.SetItemPattern(nullptr, 7, Rgb(255, 0, 0), Rgb(0, 0, 255), -1));
  ASSERT_NE(menu.GetItemAt(0)->m_icons, nullptr);
  EXPECT_EQ(menu.GetItemAt(0)->m_icons->GetIconSize(), QSize(16, 15));
  EXPECT_EQ(menu.GetItemAt(0)->m_icons->GetRefCount(), 1);
  EXPECT_FALSE(menu.SetItemPattern(nullptr, 8, 0, 0, -1));
}

}  // namespace
