// The register's theme file: written by the sales screen, applied whole or
// not at all.
#include "register/settings/RegisterTheme.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "framework/palvik/ERegValue.h"
#include "register/settings/ScreenSettingsStore.h"
#include "tests/fixtures/QtWindows.h"

namespace {

namespace fs = std::filesystem;
using namespace screen_store;

class RegisterThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    char name[] = "/tmp/register-theme-XXXXXX";
    m_folder = mkdtemp(name);
    setenv("TRALON_SETTINGS_ROOT", (m_folder + "/settings").c_str(), 1);
    m_path = RegisterThemePath(Chaine(m_folder.c_str()), "1");
    m_images = Chaine((m_folder + "/Images").c_str());
  }
  void TearDown() override {
    unsetenv("TRALON_SETTINGS_ROOT");
    fs::remove_all(m_folder);
  }
  static ERegKey Articles() { return PaneKey("Articles"); }
  static ERegKey Layout() { return ERegKey("DockingPaneLayouts\\EditorLayout"); }
  static bool SetLayout(const char* text) { return Layout()["State"].Set(text, static_cast<int>(std::strlen(text))); }
  static std::string LayoutState() {
    std::vector<unsigned char> bytes;
    Layout()["State"].GetBinary(bytes);
    return std::string(bytes.begin(), bytes.end());
  }
  ThemeResult Apply() const { return ApplyRegisterTheme(m_path, m_images); }
  std::string Read() const {
    std::ifstream in(m_path.GetString(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& text) const { std::ofstream(m_path.GetString(), std::ios::binary) << text; }
  // The look every refusal must leave.
  void SetCurrentLook() const {
    ASSERT_TRUE(Articles()["Bouton Couleur"].Set(0x123456u));
    ASSERT_TRUE(SetLayout("courant"));
  }
  void ExpectCurrentLook() const {
    EXPECT_EQ(Articles()["Bouton Couleur"].Get(0u), 0x123456u);
    EXPECT_EQ(LayoutState(), "courant");
  }

  std::string m_folder;
  Chaine m_path;
  Chaine m_images;
};

TEST_F(RegisterThemeTest, FileNamedAfterTheTill) {
  EXPECT_STREQ(RegisterThemePath("/d/Dossier", "3"), "/d/Dossier/3.theme");
  EXPECT_STREQ(RegisterThemePath("/d/Dossier/", "3"), "/d/Dossier/3.theme");
  for (const char* bad : {"", ".", "..", "../3", "a\\b"}) EXPECT_STREQ(RegisterThemePath("/d", bad), "") << bad;
}

TEST_F(RegisterThemeTest, SavedThenAppliedGivesTheSavedLookOnly) {
  ASSERT_TRUE(Articles()["Bouton Couleur"].Set(0xABCDEFu));
  LogFont font;
  font.height = -14;
  ASSERT_TRUE(WriteFont(Articles(), "Bouton Police", font));
  ASSERT_TRUE(SetLayout("disposition"));
  ASSERT_TRUE(Layout()["Tailles"].Set(Chaine("1358 760 6530 564 760")));
  ASSERT_TRUE(SaveRegisterTheme(m_path));

  ASSERT_TRUE(Articles()["Bouton Couleur"].Set(1u));
  ASSERT_TRUE(Layout()["Tailles"].Set(Chaine("1016 760")));
  ASSERT_TRUE(PaneKey("Rayons")["Couleur Fond 1"].Set(2u));  // not in the file: goes
  ASSERT_TRUE(Layout()["Autre"].Set(3u));
  EXPECT_EQ(Apply(), ThemeResult::kApplied);
  EXPECT_EQ(Articles()["Bouton Couleur"].Get(0u), 0xABCDEFu);
  LogFont read;
  EXPECT_TRUE(ReadFont(Articles(), "Bouton Police", read));
  EXPECT_EQ(read.height, -14);
  EXPECT_FALSE(PaneKey("Rayons")["Couleur Fond 1"].Exist());
  EXPECT_FALSE(Layout()["Autre"].Exist());
  EXPECT_EQ(LayoutState(), "disposition");
  EXPECT_STREQ(Layout()["Tailles"].Get(Chaine()), "1358 760 6530 564 760");
}

TEST_F(RegisterThemeTest, NoFileGivesTheDefaults) {
  SetCurrentLook();
  EXPECT_EQ(Apply(), ThemeResult::kDefaults);
  EXPECT_FALSE(ERegKey("Ecran de Ventes").Exist());
  EXPECT_FALSE(Layout().Exist());
  EXPECT_EQ(Articles()["Bouton Couleur"].Get(kOrange), kOrange);
}

TEST_F(RegisterThemeTest, ADamagedFileLeavesTheLookAsItWas) {
  // A good file to begin each case from.
  ASSERT_TRUE(Articles()["Bouton Couleur"].Set(0xABCDEFu));
  ASSERT_TRUE(SaveRegisterTheme(m_path));
  const std::string good = Read();

  std::vector<std::string> bad = {
      good + "@Autre cle\n[x]\nv=n:1\n",  // a key outside the two trees
      good + "\n[Paramétrage Ecran\\Articles]\nBouton Largeur=n:1x\n",  // a malformed number
  };
  // Values the store does not know, a layout it does not know, paths
  // outside the images folder, a path past its bound.
  const std::string images = m_folder + "/Images";
  for (auto [key, name, value] : {std::tuple{Articles(), "Valeur future", std::string("n:1")},
                                  {PaneKey("Inconnu"), "Couleur Fond 1", std::string("n:1")},
                                  {ERegKey("Ecran de Ventes").SubKey("Afficheur"), "Client", std::string("n:1")},
                                  {Layout(), "Autre", std::string("x:00")},
                                  {Layout(), "Tailles", std::string("t:1358 760 6530 -5 760")},
                                  {Layout(), "Tailles", "t:" + std::string(kMaxThemeLayoutSizes + 1, '1')},
                                  {Articles(), "ImageRaw", "t:" + m_folder + "/ailleurs.raw"},
                                  {Articles(), "ImageRaw", "t:" + images + "/../ailleurs.raw"},
                                  {Articles(), "ImageRaw", "t:" + images},
                                  {Articles(), "Son Bouton", std::string("t:bip.wav")},
                                  {PaneKey("Bandeau"), "Fichier image", std::string("t:../bandeau.bmp")},
                                  {PaneKey("Fonctions de caisse"), "CheminImage", std::string("t:/etc/passwd")},
                                  {Articles(), "ImageRaw", "t:" + images + "/" + std::string(kMaxThemePath, 'a')}}) {
    ERegKey(key).Delete(name);
    const std::string type = value.substr(0, 1);
    ERegValue v = ERegKey(key)[name];
    if (type == "n") {
      ASSERT_TRUE(v.Set(1u));
    } else if (type == "t") {
      ASSERT_TRUE(v.Set(Chaine(value.c_str() + 2)));
    } else {
      ASSERT_TRUE(v.Set("\0", 1));
    }
    ASSERT_TRUE(SaveRegisterTheme(m_path));
    bad.push_back(Read());
    v.Delete();
  }
  // Values of another kind than the store's.
  for (auto [name, value] : {std::pair{"Bouton Police", std::string(59, 'A')},  // a font of 59 bytes
                             {"Bouton Couleur", std::string("rouge")},          // a colour as text
                             {"ImageRaw", std::string()}}) {                   // a path as bytes
    ERegKey articles = Articles();
    ASSERT_TRUE(name == std::string("Bouton Couleur") ? articles[name].Set(Chaine(value.c_str()))
                                                       : articles[name].Set(value.data(), static_cast<int>(value.size())));
    ASSERT_TRUE(SaveRegisterTheme(m_path));
    bad.push_back(Read());
    articles[name].Delete();
  }
  for (size_t i = 0; i < bad.size(); ++i) {
    Write(bad[i]);
    SetCurrentLook();
    EXPECT_EQ(Apply(), ThemeResult::kRefused) << i;
    ExpectCurrentLook();
  }
  // A folder in place of the file.
  fs::remove(m_path.GetString());
  fs::create_directory(m_path.GetString());
  EXPECT_EQ(Apply(), ThemeResult::kRefused);
  ExpectCurrentLook();
}

TEST_F(RegisterThemeTest, EveryColumnAndPicturesOfTheImagesFolderAreApplied) {
  const ERegKey ticket = PaneKey("Ticket");
  ASSERT_TRUE(ticket["Colonne 7 visible"].SetBool(false));
  ASSERT_TRUE(ticket["Colonne 7 largeur"].Set(55u));
  ASSERT_TRUE(PaneKey("Afficheur", "Montant")["Position"].Set(std::string(16, '\0').data(), 16));
  const std::string skin = m_folder + "/Images/Boutons/bleu.raw";
  ASSERT_TRUE(Articles()["ImageRaw"].Set(Chaine(skin.c_str())));
  ASSERT_TRUE(Articles()["Son Bouton"].Set(Chaine()));
  ASSERT_TRUE(PaneKey("Bandeau")["Fichier image"].Set(Chaine("bandeau.bmp")));
  ASSERT_TRUE(SaveRegisterTheme(m_path));
  ERegKey("Ecran de Ventes").Delete();
  EXPECT_EQ(Apply(), ThemeResult::kApplied);
  EXPECT_FALSE(ticket["Colonne 7 visible"].GetBool(true));
  EXPECT_EQ(ticket["Colonne 7 largeur"].Get(0u), 55u);
  EXPECT_STREQ(Articles()["ImageRaw"].Get(Chaine()), skin.c_str());
  EXPECT_STREQ(PaneKey("Bandeau")["Fichier image"].Get(Chaine()), "bandeau.bmp");

  // A column width as text is refused.
  ASSERT_TRUE(ticket["Colonne 7 largeur"].Set(Chaine("large")));
  ASSERT_TRUE(SaveRegisterTheme(m_path));
  EXPECT_EQ(Apply(), ThemeResult::kRefused);
}

TEST_F(RegisterThemeTest, AFailedSaveLeavesWhatWasThere) {
  const std::string folder = m_folder + "/9.theme";
  fs::create_directory(folder);
  EXPECT_FALSE(SaveRegisterTheme(Chaine(folder.c_str())));  // no file to replace a folder with
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(SaveRegisterTheme(Chaine((m_folder + "/absent/1.theme").c_str())));
  EXPECT_FALSE(fs::exists(m_folder + "/absent"));
  EXPECT_FALSE(SaveRegisterTheme(""));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(m_folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 0);  // no new file left behind
}

}  // namespace
