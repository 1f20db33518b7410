// The skins listed by the appearance dialog from their "Themes.ini".
#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <fstream>

#include "framework/quenti/SpecialZelkPath.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CSkinList.h"

namespace {

const char* const kThemes =
    "; Les thèmes\r\n"
    "[ColorScheme.Bleu]\r\n"
    "DisplayName = Bleu nuit\r\n"
    "[ColorScheme.NormalColor]\r\n"
    "DisplayName=Standard\r\n"
    "[Size.NormalSize]\r\n"
    "DisplayName=Normale\r\n"
    "[Size.Grande]\r\n"
    "DisplayName=Grande taille\r\n"
    "[File.Bleu]\r\n"
    "ColorSchemes=Bleu\r\n"
    "Sizes=Grande\r\n"
    "[file.Autre]\r\n"
    "   Sizes = Inconnue\r\n"
    "ColorSchemes=Inconnu\r\n"
    "[File.Seul]\r\n"
    "ColorSchemes=Bleu\r\n"
    "[Autre]\r\n"
    "Sizes=Grande\r\n";

}  // namespace

TEST(SkinList, ThemesIni) {
  SkinEntry entry;
  ReadThemesIni(kThemes, entry);
  ASSERT_EQ(entry.themes.size(), 2u);  // "Seul" has no size
  EXPECT_STREQ(entry.themes[0]->iniFile, "Bleu.ini");
  EXPECT_STREQ(entry.themes[0]->colorScheme, "Bleu nuit");
  EXPECT_STREQ(entry.themes[0]->size, "Grande taille");
  EXPECT_EQ(entry.themes[0]->skin, &entry);
  // unknown names fall back to "NormalColor" and "NormalSize"
  EXPECT_STREQ(entry.themes[1]->iniFile, "Autre.ini");
  EXPECT_STREQ(entry.themes[1]->colorScheme, "Standard");
  EXPECT_STREQ(entry.themes[1]->size, "Normale");

  SkinEntry bare;
  ReadThemesIni("[File.X]\nColorSchemes=Rouge\nSizes=Petite\n[File.Y]\nSizes=Petite\n", bare);
  ASSERT_EQ(bare.themes.size(), 1u);
  EXPECT_STREQ(bare.themes[0]->colorScheme, "Rouge");  // no scheme known: the value
}

// Skin folders at any depth are listed under the folder's name; a folder
// without a complete theme and a skin module are not.
TEST(SkinList, ScanFolders) {
  EnsureQt();
  char root[] = "/tmp/skins-test-XXXXXX";
  ASSERT_TRUE(mkdtemp(root));
  const std::string base = root;
  std::filesystem::create_directories(base + "/Office/Bleu/profond");
  std::filesystem::create_directories(base + "/Vide");
  std::ofstream(base + "/Office/Bleu/profond/Themes.ini") << kThemes;
  std::ofstream(base + "/Vide/THEMES.INI") << "[File.A]\nSizes=x\n";
  std::ofstream(base + "/Office/Module.cjstyles") << "MZ";

  std::vector<std::unique_ptr<SkinEntry>> flat, deep;
  ScanSkinFolder(Chaine(root), false, flat);
  EXPECT_TRUE(flat.empty());
  ScanSkinFolder(Chaine(root), true, deep);
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_STREQ(deep[0]->displayName, "profond");
  EXPECT_STREQ(deep[0]->path, (base + "/Office/Bleu/profond").c_str());

  QComboBox combo;
  FillSkinCombo(combo, deep);
  ASSERT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.itemData(0).toInt(), 0);

  // the program's "Styles" folder, below which the skins are looked for
  SpecialZelkPath::Set(0, Chaine(root));
  SpecialZelkPath::AddRule("Styles", 0, "Office");
  std::vector<std::unique_ptr<SkinEntry>> listed;
  listed.push_back(std::make_unique<SkinEntry>());
  FillSkinList(combo, listed);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_STREQ(listed[0]->displayName, "profond");
  ASSERT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("profond"));
  SpecialZelkPath::AddRule("Styles", 0, "Vide");
  FillSkinList(combo, listed);
  EXPECT_TRUE(listed.empty());
  EXPECT_EQ(combo.count(), 0);
  SpecialZelkPath::Reset();
  std::filesystem::remove_all(base);
}
