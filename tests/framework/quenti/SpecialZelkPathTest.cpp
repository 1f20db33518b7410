#include "framework/quenti/SpecialZelkPath.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/Path.h"

// The template folders are folders of their own: never the list formats'
// folders, whose numbers the templates had first.
TEST(SpecialZelkPath, TemplateFoldersHaveTheirOwnNumbers) {
  SpecialZelkPath::Reset();
  const std::set<std::string> folders = {
      SpecialZelkPath::Get(9).GetString(), SpecialZelkPath::Get(13).GetString(),
      SpecialZelkPath::Get(SpecialZelkPath::kSystemTemplates).GetString(),
      SpecialZelkPath::Get(SpecialZelkPath::kSharedTemplates).GetString(),
      SpecialZelkPath::Get(SpecialZelkPath::kLegacyTemplates).GetString()};
  EXPECT_EQ(folders.size(), 5u);
  EXPECT_FALSE(folders.count(""));
  EXPECT_EQ(SpecialZelkPath::Get(SpecialZelkPath::kSystemTemplates), CombinePath(GetModuleDirectory(), "Modeles"));

  SpecialZelkPath::Set(SpecialZelkPath::kSharedTemplates, "/tmp/partages");
  EXPECT_EQ(SpecialZelkPath::Get(SpecialZelkPath::kSharedTemplates), "/tmp/partages");
  EXPECT_NE(SpecialZelkPath::Get(9), "/tmp/partages");
  SpecialZelkPath::Reset();
}
