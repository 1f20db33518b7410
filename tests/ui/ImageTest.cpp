// The pictures of the forms: decoding a file in the stored formats, the
// DIB turned into a BMP file, the image window's layout and settings.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <vector>

#include "business/catalogue/pictures/COXDIBExtractor.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CImage.h"
#include "ui/controls/CWndImage.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// An 8-bit palette PCX of 2 × 1 pixels: indexes 1 and 2, red and green.
QByteArray Pcx() {
  QByteArray b(128, '\0');
  b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8;
  b[8] = 1;  // x max 1, y max 0
  b[65] = 1, b[66] = 2;
  b.append(char(1)).append(char(2)).append(char(0x0C));
  QByteArray palette(768, '\0');
  palette[3] = char(255), palette[7] = char(255);
  return b + palette;
}

std::vector<uint8_t> Dib(int width, int height, int bpp, uint32_t used, size_t extra) {
  std::vector<uint8_t> d(40 + extra, 0);
  auto put = [&](size_t at, uint32_t v) { std::memcpy(d.data() + at, &v, 4); };
  put(0, 40), put(4, uint32_t(width)), put(8, uint32_t(height)), put(32, used);
  d[12] = 1, d[14] = uint8_t(bpp);
  return d;
}

TEST(Image, AFileIsOfferedToEachFormatInOrder) {
  EnsureQt();
  const struct {
    QByteArray bytes;
    int format;
    std::vector<int> tried;
  } cases[] = {
      {[] {
         QImage img(3, 2, QImage::Format_RGB32);
         img.fill(Qt::red);
         QByteArray b;
         QBuffer buf(&b);
         buf.open(QIODevice::WriteOnly);
         img.save(&buf, "BMP");
         return b;
       }(),
       CImage::formatBMP, {1}},
      {Pcx(), CImage::formatPCX, {1, 2, 3}},
      {QByteArray("not a picture at all"), 0, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    QByteArray bytes = c.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    std::vector<int> tried;
    EXPECT_EQ(CImage::LoadImage(buffer, &image, &tried), c.format);
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(image.isNull(), c.format == 0);
  }
  QByteArray pcx = Pcx();
  QBuffer buffer(&pcx);
  buffer.open(QIODevice::ReadOnly);
  QImage image;
  ASSERT_EQ(CImage::LoadImage(buffer, &image), CImage::formatPCX);
  EXPECT_EQ(image.size(), QSize(2, 1));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
}

TEST(Image, ADamagedPcxIsRefusedCleanly) {
  EnsureQt();
  QByteArray shortData = Pcx().left(130);  // the pixels cut short
  QByteArray huge = Pcx();
  huge[8] = char(0xFF), huge[9] = char(0xFF), huge[10] = char(0xFF), huge[11] = char(0xFF);  // 65536 × 65536 declared
  QByteArray noPalette = Pcx();
  noPalette[128 + 2] = 0;  // the palette marker gone
  for (QByteArray bytes : {shortData, huge, noPalette}) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    EXPECT_EQ(CImage::LoadImage(buffer, &image), 0);
    EXPECT_TRUE(image.isNull());
  }
  EXPECT_EQ(CImage::LoadImage(Chaine("/nonexistent/picture.pcx"), nullptr), 0);
}

TEST(Image, ADibBecomesABmpFile) {
  // 8 bits, 3 × 2, no count of colours: 256 colours, rows of 4 bytes.
  COXDIBExtractor dib(Dib(3, 2, 8, 0, 1024 + 8));
  std::vector<uint8_t> file;
  ASSERT_TRUE(dib.GetBmpFileImage(file));
  ASSERT_EQ(file.size(), 1086u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(U32(file, 2), 1086u);
  EXPECT_EQ(U32(file, 6), 0u);
  EXPECT_EQ(U32(file, 10), 1078u);
  EXPECT_EQ(U32(file, 14 + 20), 8u);
  EXPECT_EQ(U32(dib.GetDIB(), 20), 8u);  // written back into the held header
  // Refusals: no DIB, another header, too few bytes, a colour count whose
  // table would pass 32 bits.
  std::vector<uint8_t> other = Dib(3, 2, 8, 0, 1032);
  other[0] = 12;
  for (auto bytes : {std::vector<uint8_t>(), other, Dib(3, 2, 8, 0, 1024 + 7), Dib(1, 1, 32, 0xFFFFFFFFu, 4),
                     Dib(0, 2, 8, 0, 1032)}) {
    COXDIBExtractor bad(bytes);
    file.assign(3, 1);
    EXPECT_FALSE(bad.GetBmpFileImage(file));
    EXPECT_TRUE(file.empty());
  }
}

TEST(Image, InfoCountsColoursOf32BitsIn64) {
  EnsureQt();
  QImage deep(4, 2, QImage::Format_ARGB32);
  CInfoImage info(deep, nullptr);
  EXPECT_EQ(info.DimensionsText(), QStringLiteral("4 x 2 points"));
  EXPECT_EQ(info.ColoursText(), QStringLiteral("4294967296"));
  CInfoImage mono(QImage(2, 2, QImage::Format_Mono), nullptr);
  EXPECT_EQ(mono.ColoursText(), QStringLiteral("2"));
}

TEST(Image, BitmapToolsUseTheTopLeftColourAsTransparent) {
  EnsureQt();
  QImage bitmap(4, 4, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  bitmap.setPixel(2, 2, qRgb(0, 0, 255));
  const QImage onMagenta = CImage::ReplaceTransparentColour(bitmap, QColor(255, 0, 255));
  EXPECT_EQ(onMagenta.pixel(0, 0), qRgb(255, 0, 255));
  EXPECT_EQ(onMagenta.pixel(2, 2), qRgb(0, 0, 255));
  const QImage back = CImage::BitmapFromIcon(CImage::IconFromBitmap(bitmap), QColor(255, 0, 255));
  EXPECT_EQ(back.size(), QSize(4, 4));
  EXPECT_EQ(back.pixel(1, 1), qRgb(255, 0, 255));
  EXPECT_EQ(back.pixel(2, 2), qRgb(0, 0, 255));
  EXPECT_EQ(CImage::GetBitmapSize(QImage()), QSize(0, 0));
}

class ImageWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    CWndImage::ResetSettings();
  }
  void TearDown() override {
    CWndImage::ResetSettings();
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  std::string m_root = "/tmp/image-test-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
};

TEST_F(ImageWindow, AFittedPictureKeepsItsProportionsCentredAtTheTop) {
  QWidget page;
  auto* placeholder = new QLabel(&page);
  placeholder->setGeometry(0, 0, 100, 100);
  CWndImage* window = new CWndImage;
  ASSERT_TRUE(window->ReplaceStatic(placeholder, 1500));
  EXPECT_EQ(window->size(), QSize(100, 100));
  window->SetDisplayMode(CWndImage::modeAjuste);
  window->SetAlignment(CWndImage::alignCentre, 0);
  const struct {
    QSize bitmap;
    QRect dest;
  } cases[] = {{{200, 100}, {0, 0, 100, 50}}, {{50, 100}, {25, 0, 50, 100}}};
  for (const auto& c : cases) {
    window->SetBitmap(QImage(c.bitmap, QImage::Format_RGB32));
    EXPECT_EQ(window->GetDestRect(), c.dest) << c.bitmap.width();
  }
  window->SetDisplayMode(CWndImage::modeNaturel);
  EXPECT_EQ(window->GetDestRect(), QRect(25, 0, 50, 100));
  window->SetAlignment(CWndImage::alignDroite, 0);
  EXPECT_EQ(window->GetDestRect(), QRect(50, 0, 50, 100));
  // The same picture again changes nothing; no picture, nothing drawn.
  const QImage same = window->GetBitmap();
  window->SetBitmap(same);
  EXPECT_EQ(window->GetBitmap().cacheKey(), same.cacheKey());
  window->SetBitmap(QImage());
  EXPECT_TRUE(window->GetDestRect().isEmpty());
  CWndImage orphan;
  EXPECT_FALSE(orphan.ReplaceStatic(nullptr, 1));
}

TEST_F(ImageWindow, TheMenuRemembersFitAndAlignment) {
  QWidget page;
  CWndImage window(&page);
  std::unique_ptr<QMenu> menu(window.BuildMenu(nullptr));
  auto action = [&](QMenu* m, int id) {
    for (QAction* a : m->actions())
      if (a->data().toInt() == id) return a;
    return static_cast<QAction*>(nullptr);
  };
  EXPECT_FALSE(action(menu.get(), CWndImage::ID_SUPPRIMER)->isEnabled());
  EXPECT_TRUE(action(menu.get(), CWndImage::ID_CENTRE)->isChecked());
  window.OnCommand(CWndImage::ID_AJUSTER);
  EXPECT_EQ(CWndImage::DisplayMode(), CWndImage::modeAjuste);
  EXPECT_EQ(ERegValue(ERegKey("Images"), "Streched").Get(9u), 1u);
  window.OnCommand(CWndImage::ID_AJUSTER);
  EXPECT_EQ(CWndImage::DisplayMode(), CWndImage::modeNaturel);
  EXPECT_EQ(ERegValue(ERegKey("Images"), "Streched").Get(9u), 0u);
  window.OnCommand(CWndImage::ID_GAUCHE);
  EXPECT_EQ(ERegValue(ERegKey("Images"), "Align").Get(9u), 2u);
  // A window of a new run reads them back.
  CWndImage::ResetSettings();
  ERegValue(ERegKey("Images"), "Streched").Set(1u);
  CWndImage next(&page);
  EXPECT_TRUE(CWndImage::Fit());
  EXPECT_EQ(CWndImage::RememberedAlignment(), 2);
  window.SetMenu(CWndImage::kMenuSecond);
  window.SetBitmap(QImage(2, 2, QImage::Format_RGB32));
  menu.reset(window.BuildMenu(nullptr));
  EXPECT_TRUE(action(menu.get(), CWndImage::ID_SUPPRIMER_2)->isEnabled());
  EXPECT_TRUE(action(menu.get(), CWndImage::ID_AJUSTER)->isChecked());
}

}  // namespace
