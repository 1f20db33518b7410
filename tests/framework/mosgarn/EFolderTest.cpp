#include "framework/mosgarn/EFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "framework/quenti/EIniFile.h"

namespace fs = std::filesystem;

TEST(EFolder, CreatedDossierGivesItsValuesAndFiscalYears) {
  char name[] = "/tmp/efolder-XXXXXX";
  const fs::path root = mkdtemp(name);
  const Chaine ini = EFolder::MakeIniPath(Chaine((root / "Boutique").c_str()), "Boutique");
  EXPECT_EQ(ini, Chaine((root / "Boutique" / "Boutique.fenk").c_str()));

  EFolder folder(ini);
  ASSERT_TRUE(folder.Create("Fenk", 5, 2, 0, "Standard"));
  EXPECT_FALSE(folder.Create("Fenk", 5, 2, 0, "Standard"));  // never over an existing dossier
  EXPECT_EQ(folder.GetSoftware(), "Fenk");
  EXPECT_EQ(folder.GetMajorVersion(), 5);
  EXPECT_EQ(folder.GetMinorVersion(), 2);
  EXPECT_NE(folder.GetZelkKey(), 0u);  // a key of 0 asks for a new one
  EXPECT_EQ(folder.GetInfosPath(), Chaine((root / "Boutique" / "infos.btr").c_str()));

  // Fiscal years: the default sub-folders, or where the parameters say.
  Chaine path;
  EXPECT_EQ(folder.GetLastExercice("Fenk"), -1);
  EXPECT_FALSE(folder.GetExerciceDirPath("Fenk", 0, path));
  fs::create_directory(root / "Boutique" / "fenk.0");
  fs::create_directory(root / "Boutique" / "Annee2");
  EIniFile(ini).WritePrivateProfileStringA("Exercices", "Fenk.2", "Annee2");
  EXPECT_EQ(folder.GetLastExercice("Fenk"), 2);
  EXPECT_EQ(folder.GetLastExercice("Veduva"), -1);
  ASSERT_TRUE(folder.GetExerciceDirPath("Fenk", 2, path));
  EXPECT_EQ(path, Chaine((root / "Boutique" / "Annee2").c_str()));
  EXPECT_FALSE(folder.GetExerciceDirPath("Fenk", 1, path));
  ASSERT_TRUE(folder.GetExerciceDirPath("Fenk", 0, path));
  EXPECT_EQ(path, Chaine((root / "Boutique" / "fenk.0").c_str()));
  fs::remove_all(root);
}
