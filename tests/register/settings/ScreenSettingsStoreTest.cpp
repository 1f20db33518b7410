// The store of the sales screen's look: defaults, and the stored forms of
// colours, fonts and rectangles.
#include "register/settings/ScreenSettingsStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/palvik/ERegValue.h"
#include "tests/fixtures/QtWindows.h"

namespace {

namespace fs = std::filesystem;
using namespace screen_store;

class ScreenSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    char name[] = "/tmp/screen-store-XXXXXX";
    m_folder = mkdtemp(name);
    setenv("TRALON_SETTINGS_ROOT", m_folder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TRALON_SETTINGS_ROOT");
    fs::remove_all(m_folder);
  }
  std::string m_folder;
};

TEST_F(ScreenSettingsStoreTest, AnEmptyStoreGivesTheDefaults) {
  struct Case {
    const char* pane;
    const char* sub;
    const char* value;
    uint32_t def;
  } cases[] = {
      {"", "", "SéparateurCouleur", 0xFFFFFF},
      {"", "", "SéparateurCouleurDesign", 0xFF},
      {"Articles", "", "Bouton Largeur", 70},
      {"Articles", "", "Bouton Hauteur", 40},
      {"Rayons", "", "Couleur Fond 1", kOrange},
      {"Rayons", "", "Couleur Fond 2", kCream},
      {"Bandeau", "", "Position", 1},
      {"Pavé numérique", "Afficheur", "Bouton Couleur Police", 0x80},
      {"Ticket", "", "Couleur ligne", 0x0986E6},
  };
  for (const Case& c : cases) {
    const Entry* entry = FindEntry(c.pane, c.sub, c.value);
    ASSERT_NE(entry, nullptr) << c.value;
    EXPECT_EQ(entry->def, c.def) << c.value;
    EXPECT_EQ(PaneKey(c.pane, c.sub)[c.value].Get(entry->def), c.def) << c.value;
  }
  EXPECT_EQ(FindEntry("Articles", "", "Inconnu"), nullptr);
  const ERegKey key = PaneKey("");
  EXPECT_EQ(ReadColour(key, "SéparateurCouleur", FindEntry("", "", "SéparateurCouleur")->def), 0xFFFFFFu);
  EXPECT_FALSE(ERegKey("Ecran de Ventes").Exist());  // reading creates nothing
}

TEST_F(ScreenSettingsStoreTest, Colours) {
  EXPECT_EQ(ColorFromRef(0x53A8F4), QColor(244, 168, 83));
  EXPECT_EQ(RefFromColor(QColor(230, 134, 9)), 0x0986E6u);
  const ERegKey key = PaneKey("Articles");
  ASSERT_TRUE(key["Bouton Couleur"].Set(RefFromColor(QColor(1, 2, 3))));
  EXPECT_EQ(ColorFromRef(ReadColour(key, "Bouton Couleur", kOrange)), QColor(1, 2, 3));
}

TEST_F(ScreenSettingsStoreTest, BordersAreTheComplementSaveNearMidGrey) {
  struct Cas {
    uint32_t face, bord;
  };
  for (const Cas& c : {Cas{kOrange, 0xAC570B}, Cas{0x000000, 0xFFFFFF}, Cas{0xFFFFFF, 0x000000},
                       // Every channel within 19 of its complement: black.
                       Cas{0x808080, 0}, Cas{0x887676, 0}, Cas{0x75808A, 0x8A7F75},
                       // One channel far from it is enough for the complement.
                       Cas{0x8080FF, 0x7F7F00}}) {
    EXPECT_EQ(BorderColour(c.face), c.bord) << std::hex << c.face;
  }
}

TEST_F(ScreenSettingsStoreTest, FontsOfSixtyBytesOnly) {
  const ERegKey key = PaneKey("Articles");
  LogFont font;
  font.height = -16;
  font.weight = 700;
  font.italic = 1;
  font.charSet = 1;
  font.quality = 5;
  std::strcpy(font.faceName, "Arial");
  ASSERT_TRUE(WriteFont(key, "Bouton Police", font));
  LogFont read;
  ASSERT_TRUE(ReadFont(key, "Bouton Police", read));
  EXPECT_EQ(std::memcmp(&read, &font, sizeof font), 0);

  const QFont qt = FontFromLogFont(read);
  EXPECT_EQ(qt.pixelSize(), 16);
  EXPECT_EQ(qt.weight(), QFont::Bold);
  EXPECT_TRUE(qt.italic());
  EXPECT_EQ(qt.family(), QString("Liberation Sans"));  // the substitute; the record keeps its face
  const LogFont back = LogFontFromFont(qt, read);
  EXPECT_EQ(std::memcmp(&back, &font, sizeof font), 0);  // the bytes Qt does not know kept
  QFont other = qt;
  other.setFamily("DejaVu Serif");
  other.setPixelSize(20);
  const LogFont changed = LogFontFromFont(other, read);
  EXPECT_STREQ(changed.faceName, "DejaVu Serif");
  EXPECT_EQ(changed.height, -20);
  EXPECT_EQ(changed.quality, 5);

  // Any other length reads as missing and leaves the buffer as it was.
  for (int length : {59, 61, 0}) {
    std::vector<char> bytes(length, 'A');
    ASSERT_TRUE(key["Bouton Police"].Set(bytes.data(), length));
    LogFont kept;
    kept.height = 12;
    EXPECT_FALSE(ReadFont(key, "Bouton Police", kept)) << length;
    EXPECT_EQ(kept.height, 12);
  }
  // A face without its zero reads cut to 31 characters.
  std::vector<char> full(60, 'F');
  std::memset(full.data(), 0, 28);
  ASSERT_TRUE(key["Bouton Police"].Set(full.data(), 60));
  ASSERT_TRUE(ReadFont(key, "Bouton Police", read));
  EXPECT_EQ(std::strlen(read.faceName), 31u);
}

TEST_F(ScreenSettingsStoreTest, Rectangles) {
  const ERegKey key = PaneKey("Afficheur", "Client");
  ASSERT_TRUE(WriteRect(key, "Position", QRect(QPoint(10, 20), QPoint(109, 59))));
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(key["Position"].GetBinary(bytes));
  ASSERT_EQ(bytes.size(), 16u);
  int32_t r[4];
  std::memcpy(r, bytes.data(), 16);
  EXPECT_EQ(r[2], 110);
  EXPECT_EQ(r[3], 60);
  QRect rect;
  ASSERT_TRUE(ReadRect(key, "Position", rect));
  EXPECT_EQ(rect, QRect(10, 20, 100, 40));
  ASSERT_TRUE(key["Position"].Set(bytes.data(), 15));
  EXPECT_FALSE(ReadRect(key, "Position", rect));
}

TEST_F(ScreenSettingsStoreTest, SkinOnlyOfTheExactSize) {
  const ERegKey key = PaneKey("Articles");
  const std::string file = m_folder + "/skin.raw";
  std::ofstream(file, std::ios::binary) << std::string(4 * 3 * 2, '\0');
  ASSERT_TRUE(key["ImageRaw"].Set(Chaine(file.c_str())));
  struct Case {
    uint32_t width, height;
    bool used;
  } cases[] = {{3, 2, true}, {2, 3, true}, {3, 3, false}, {0, 0, false}, {1000000, 1000000, false},
               {0xFFFFFFFF, 0xFFFFFFFF, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(key["Largeur"].Set(c.width));
    ASSERT_TRUE(key["Hauteur"].Set(c.height));
    EXPECT_EQ(!SkinFile(key).IsEmpty(), c.used) << c.width << "x" << c.height;
  }
  ASSERT_TRUE(key["ImageRaw"].Set(Chaine((m_folder + "/missing.raw").c_str())));
  ASSERT_TRUE(key["Largeur"].Set(3u));
  ASSERT_TRUE(key["Hauteur"].Set(2u));
  EXPECT_TRUE(SkinFile(key).IsEmpty());
}

}  // namespace
