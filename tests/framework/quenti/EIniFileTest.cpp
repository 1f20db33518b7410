#include "framework/quenti/EIniFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

TEST(EIniFile, ReadsWithoutCaseFirstMatchAndDefaults) {
  char name[] = "/tmp/ini-XXXXXX";
  const fs::path folder = mkdtemp(name);
  const fs::path path = folder / "dossier.fenk";
  std::ofstream(path) << "; comment\r\n[General]\r\nApplication = Fenk\r\napplication=Other\r\n"
                         "Model=\"Modèle\"\r\n\r\n[Exercices]\r\nFenk.0=Fenk.0\r\n";
  EIniFile ini(Chaine(path.c_str()));
  EXPECT_EQ(ini.GetString("general", "APPLICATION"), "Fenk");
  EXPECT_EQ(ini.GetString("General", "Model"), "Modèle");
  EXPECT_EQ(ini.GetString("General", "Missing", "def"), "def");
  EXPECT_EQ(ini.GetString("Nowhere", "Application", "def"), "def");
  char buffer[4];
  EXPECT_EQ(ini.GetPrivateProfileStringA("General", "Application", "", buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "Fen");
  ASSERT_EQ(ini.GetKeys("exercices").size(), 1u);

  // Writes reach the disk at once; a new key lands in its section.
  ASSERT_TRUE(ini.WritePrivateProfileStringA("General", "Key", "42"));
  ASSERT_TRUE(ini.WritePrivateProfileStringA("Exercices", "Fenk.0", nullptr));
  ASSERT_TRUE(ini.WritePrivateProfileStringA("Autre", "Valeur", "1"));
  // A value cannot slip lines of its own into the file.
  EXPECT_FALSE(ini.WritePrivateProfileStringA("General", "Model", "x\r\nKey=1"));
  EIniFile again(Chaine(path.c_str()));
  EXPECT_EQ(again.GetString("General", "Key"), "42");
  EXPECT_EQ(again.GetString("General", "Application"), "Fenk");
  EXPECT_EQ(again.GetString("General", "Model"), "Modèle");
  EXPECT_TRUE(again.GetKeys("Exercices").empty());
  EXPECT_EQ(again.GetString("Autre", "Valeur"), "1");

  EIniFile missing(Chaine((folder / "absent.ini").c_str()));
  EXPECT_EQ(missing.GetString("General", "Application", "none"), "none");
  fs::remove_all(folder);
}

TEST(EIniFile, AKeyOfALaterSectionIsNotThisSections) {
  char name[] = "/tmp/ini-XXXXXX";
  const fs::path folder = mkdtemp(name);
  struct Cleanup {
    fs::path folder;
    ~Cleanup() { fs::remove_all(folder); }
  } cleanup{folder};
  const fs::path path = folder / "params.ini";
  std::ofstream(path) << "[Caisse]\r\nNumero=1\r\n\r\n[Imprimante]\r\nPort=COM1\r\n";
  EIniFile ini(Chaine(path.c_str()));
  EXPECT_EQ(ini.GetString("Caisse", "Port", "aucun"), "aucun");

  ASSERT_TRUE(ini.WritePrivateProfileStringA("Caisse", "Port", "USB"));
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "[Caisse]\r\nNumero=1\r\nPort=USB\r\n\r\n[Imprimante]\r\nPort=COM1\r\n");
}
