#include "register/touch/CHoverButtonEx.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "tests/fixtures/QtWindows.h"

namespace {

// A parent painting one flat colour under its buttons.
QWidget* FlatParent(QColor colour, QSize size = QSize(200, 100)) {
  auto* parent = new QWidget;
  parent->resize(size);
  QPalette palette = parent->palette();
  palette.setColor(QPalette::Window, colour);
  parent->setPalette(palette);
  parent->setAutoFillBackground(true);
  return parent;
}

// Four 20 × 20 tiles of mid grey, opaque but for a see-through top-left
// quarter; each state's tile has its own darkness in its lower half.
QByteArray GreySkin() {
  QByteArray bytes(80 * 20 * 4, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) {
      uint8_t* p = reinterpret_cast<uint8_t*>(bytes.data()) + (y * 80 + x) * 4;
      const int state = x / 20, tx = x % 20;
      const uint8_t v = y >= 15 ? uint8_t(30 * state) : 127;
      p[0] = p[1] = p[2] = v;
      p[3] = tx < 5 && y < 5 ? 0 : 255;
    }
  return bytes;
}

int LeftmostRed(const QImage& image) {
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixelColor(x, y) == QColor(255, 0, 0)) return x * 1000 + y;
  return -1;
}

// Where pixels differ from the white the parent painted.
QRect InkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(Qt::white)) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

}  // namespace

class CHoverButtonExTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQt(); }
};

TEST_F(CHoverButtonExTest, AButtonNeverGivenASizeDrawsAsAPlainButton) {
  std::unique_ptr<QWidget> parent(FlatParent(Qt::white));
  CHoverButtonEx button(parent.get());
  QPushButton plain(parent.get());
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(&button), static_cast<QAbstractButton*>(&plain)}) {
    b->setText(QStringLiteral("Valider"));
    b->setGeometry(10, 10, 80, 30);
  }
  EXPECT_EQ(button.GetButtonSize(), QSize(0, 0));
  EXPECT_EQ(button.grab().toImage(), plain.grab().toImage());
}

TEST_F(CHoverButtonExTest, TheSkinIsTintedAndBlendedOverWhatTheParentPainted) {
  std::unique_ptr<QWidget> parent(FlatParent(QColor(0, 0, 255)));
  CHoverButtonEx button(parent.get());
  button.setGeometry(20, 20, 40, 40);
  ASSERT_TRUE(button.LoadSkinFromData(GreySkin(), 80, 20));
  EXPECT_EQ(button.GetButtonSize(), QSize(40, 40));
  button.SetFaceColor(0x00C8B4);  // red 0xB4, green 0xC8, blue 0
  parent->show();
  QImage face = button.grab().toImage();
  EXPECT_EQ(face.pixelColor(20, 12), QColor(0xB4, 0xC8, 0));
  // The see-through corner shows the parent's blue.
  EXPECT_EQ(face.pixelColor(1, 1), QColor(0, 0, 255));
  // Normal tile: black foot. Disabled: the lighter foot of tile 3.
  EXPECT_EQ(face.pixelColor(20, 38), QColor(0, 0, 0));
  button.setEnabled(false);
  face = button.grab().toImage();
  EXPECT_EQ(face.pixelColor(20, 38), QColor(90 * 0xB4 / 127, 90 * 0xC8 / 127, 0));
}

TEST_F(CHoverButtonExTest, StatePriority) {
  CHoverButtonEx button;
  button.resize(40, 40);
  EXPECT_EQ(button.CurrentState(), touch_skin::kNormal);
  button.setEnabled(false);
  EXPECT_EQ(button.CurrentState(), touch_skin::kDisabled);
  // Checked with toggle shows pressed, even disabled.
  button.SetToggle(true);
  button.SetCheck(1);
  EXPECT_EQ(button.CurrentState(), touch_skin::kPressed);
  button.SetCheck(0);
  button.setEnabled(true);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&button, &enter);
  EXPECT_EQ(button.CurrentState(), touch_skin::kHover);
  button.setDown(true);
  EXPECT_EQ(button.CurrentState(), touch_skin::kPressed);
  button.setDown(false);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&button, &leave);
  EXPECT_EQ(button.CurrentState(), touch_skin::kNormal);
}

TEST_F(CHoverButtonExTest, APressedPushButtonShiftsItsPictureACheckButtonDoesNot) {
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  for (bool check : {false, true}) {
    std::unique_ptr<QWidget> parent(FlatParent(Qt::white));
    CHoverButtonEx button(parent.get());
    button.SetButtonSize(40, 40);
    if (check) button.SetCheck(0);
    ASSERT_TRUE(button.SetBitmap(red, false));
    const int normal = LeftmostRed(button.grab().toImage());
    EXPECT_EQ(normal, 18 * 1000 + 18);
    button.setDown(true);
    EXPECT_EQ(LeftmostRed(button.grab().toImage()), check ? normal : normal + 1001) << check;
  }
}

TEST_F(CHoverButtonExTest, PicturesAreScaledDownAndABadFileChangesNothing) {
  CHoverButtonEx button;
  button.SetButtonSize(52, 52);
  QImage wide(200, 100, QImage::Format_RGB32);
  wide.fill(Qt::green);
  ASSERT_TRUE(button.SetBitmap(wide, true));
  EXPECT_EQ(button.GetBitmapSize(), QSize(50, 25));
  QImage tall(10, 300, QImage::Format_RGB32);
  tall.fill(Qt::green);
  ASSERT_TRUE(button.SetBitmap(tall, false));
  EXPECT_EQ(button.GetBitmapSize(), QSize(1, 50));

  QTemporaryDir dir;
  const QString bad = dir.filePath(QStringLiteral("bad.bmp"));
  std::ofstream(bad.toStdString()) << "BM not a picture";
  EXPECT_FALSE(button.SetBitmapFile(FromQString(bad), false));
  EXPECT_EQ(button.GetBitmapSize(), QSize(1, 50));
  const QString good = dir.filePath(QStringLiteral("good.png"));
  ASSERT_TRUE(wide.save(good));
  EXPECT_TRUE(button.SetBitmapFile(FromQString(good), false));
  EXPECT_EQ(button.GetBitmapSize(), QSize(50, 25));
}

TEST_F(CHoverButtonExTest, SkinsOfTheProgramAndFromFiles) {
  CHoverButtonEx button;
  button.resize(70, 40);
  const struct {
    int id, width, height;
  } skins[] = {{4803, 400, 50}, {4807, 400, 50}, {4833, 400, 100}, {6594, 80, 20}, {6595, 120, 30}};
  for (const auto& s : skins) EXPECT_TRUE(button.LoadSkin(s.id, s.width, s.height)) << s.id;
  EXPECT_FALSE(button.LoadSkin(4803, 400, 49));
  EXPECT_FALSE(button.LoadSkin(1234, 400, 50));

  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("skin.raw")).toStdString();
  std::ofstream(path, std::ios::binary) << std::string(80 * 20 * 4 - 1, '\x7f');
  EXPECT_FALSE(button.LoadSkinFromFile(Chaine(path.c_str()), 80, 20));
  std::ofstream(path, std::ios::binary) << std::string(80 * 20 * 4, '\x7f');
  EXPECT_TRUE(button.LoadSkinFromFile(Chaine(path.c_str()), 80, 20));
  // Sizes whose product overflows 32 bits are no skin.
  EXPECT_FALSE(button.LoadSkinFromFile(Chaine(path.c_str()), 65536, 65536));
  EXPECT_FALSE(button.LoadSkinFromData(QByteArray(100, 0), 80, 20));
}

TEST_F(CHoverButtonExTest, AnEmptyTooltipTextRemovesTheTooltip) {
  CHoverButtonEx button;
  button.SetToolTipText(QStringLiteral("Annuler la ligne"));
  EXPECT_TRUE(button.HasToolTip());
  EXPECT_EQ(button.toolTip(), QStringLiteral("Annuler la ligne"));
  button.SetToolTipText(QString());
  EXPECT_FALSE(button.HasToolTip());
  EXPECT_TRUE(button.toolTip().isEmpty());
}

TEST_F(CHoverButtonExTest, AToggleClickedTwiceIsUncheckedAndItsParentGotTwoClicks) {
  int activity = 0;
  CHoverButtonEx::SetActivityHook([&] { ++activity; });
  std::unique_ptr<QWidget> parent(FlatParent(Qt::white));
  CHoverButtonEx button(parent.get());
  button.SetButtonSize(60, 40);
  button.SetToggle(true);
  QSignalSpy clicks(&button, &QAbstractButton::clicked);
  parent->show();
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(button.GetCheck(), 1);
  EXPECT_EQ(button.CurrentState(), touch_skin::kPressed);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(button.GetCheck(), 0);
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_GE(activity, 2);
  CHoverButtonEx::SetActivityHook(nullptr);
  // A check button that is no toggle keeps its state on a click.
  button.SetToggle(false);
  button.SetCheck(2);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(button.GetCheck(), 1);
}

TEST_F(CHoverButtonExTest, CaptionsBreakAtSpacesAndEndWithAnEllipsis) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  const QFontMetrics m(font);
  const int line = m.height();
  const QString ellipsis(QChar(0x2026));
  const QString caption = QStringLiteral("Café crème avec un nuage de lait chaud et sucré pour deux personnes");
  const int width = m.horizontalAdvance(QStringLiteral("Café crème avec")) + 2;
  // Every line but the last fits whole words; the last ends with "…".
  const QStringList three = CHoverButtonEx::BreakCaption(caption, m, width, line * 3 + 2).split(u'\n');
  ASSERT_EQ(three.size(), 3);
  EXPECT_EQ(three[0], QStringLiteral("Café crème avec"));
  EXPECT_FALSE(three[1].endsWith(ellipsis));
  EXPECT_TRUE(three[2].endsWith(ellipsis));
  for (const QString& l : three) EXPECT_LE(m.horizontalAdvance(l), width);
  // What fits is not touched; no line at all below one line's height.
  EXPECT_EQ(CHoverButtonEx::BreakCaption(QStringLiteral("Café"), m, width, line * 3), QStringLiteral("Café"));
  EXPECT_TRUE(CHoverButtonEx::BreakCaption(caption, m, width, line - 1).isEmpty());
  // A word too long for any line shows once, cut, on one line.
  const QString word = CHoverButtonEx::BreakCaption(QStringLiteral("Anticonstitutionnellement"), m,
                                                    m.horizontalAdvance(QStringLiteral("Anticon")), line * 3);
  EXPECT_FALSE(word.contains(u'\n'));
  EXPECT_TRUE(word.endsWith(ellipsis));
  // The mnemonic marker takes no room.
  EXPECT_EQ(CHoverButtonEx::BreakCaption(QStringLiteral("&Café crème avec"), m, width, line),
            QStringLiteral("&Café crème avec"));
}

TEST_F(CHoverButtonExTest, VerticalCaptionsAndDisabledCaptions) {
  std::unique_ptr<QWidget> parent(FlatParent(Qt::white, QSize(200, 200)));
  CHoverButtonEx button(parent.get());
  button.setText(QStringLiteral("ABCDEF"));
  button.SetTextColor(0);
  button.SetButtonSize(30, 120);
  button.SetVerticalText(true);
  const QRect turned = InkBounds(button.grab().toImage());
  ASSERT_FALSE(turned.isEmpty());
  EXPECT_GT(turned.height(), 2 * turned.width());
  // Centred both ways.
  EXPECT_LE(std::abs(turned.center().y() - 60), 3);
  EXPECT_LE(std::abs(turned.center().x() - 15), 3);
  button.SetVerticalText(false);
  button.SetButtonSize(120, 30);
  const QRect flat = InkBounds(button.grab().toImage());
  EXPECT_GT(flat.width(), 2 * flat.height());
  // Disabled: the caption colour is not used, the 3-D shadow colour is.
  button.SetTextColor(0x0000FF);
  button.setEnabled(false);
  const QImage disabled = button.grab().toImage();
  bool shadow = false, red = false;
  for (int y = 0; y < disabled.height(); ++y)
    for (int x = 0; x < disabled.width(); ++x) {
      shadow |= disabled.pixelColor(x, y) == button.palette().color(QPalette::Dark);
      red |= disabled.pixelColor(x, y) == QColor(255, 0, 0);
    }
  EXPECT_TRUE(shadow);
  EXPECT_FALSE(red);
}
