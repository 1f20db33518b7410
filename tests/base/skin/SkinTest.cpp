// This program runs from a folder of its own that holds a skin file and the
// program's ini file (fixtures copied by the build).
#include <gtest/gtest.h>
#include <stdlib.h>

#include "base/AppIdentity.h"

namespace {

TEST(Skin, TextsOfTheSkinFileComeFirst) {
  SetAppSocietyID("Other");
  SetAppSocietyNameAbrev("Abr");
  EXPECT_STREQ(GetAppSocietyID(), "Acme");
  EXPECT_STREQ(GetAppSocietyName(), "Acme Commerce");
  EXPECT_STREQ(GetAppSocietyNameAbrev(), "Abr");  // empty in the skin
  EXPECT_STREQ(GetProductLineName(), "Ligne Acme");
  Chaine text;
  EXPECT_FALSE(LoadSkinString(2, text));
}

TEST(Skin, OnlyTheProgramsFolderIsSearched) {
  setenv("cdSkin", "/nonexistent", 1);
  const Chaine folder = GetSkinFolder();
  ASSERT_GE(folder.GetLength(), 6);
  EXPECT_STREQ(folder.GetString() + folder.GetLength() - 6, "/skin/");
  Chaine text;
  EXPECT_TRUE(LoadSkinString(1, text));
  EXPECT_STREQ(text, "Acme");
}

TEST(Skin, TheIniFileOverridesTheCountry) {
  SetAppCountryCode("CH");
  EXPECT_STREQ(GetAppCountryCode(), "BEL");  // cut to three characters
}

}  // namespace
