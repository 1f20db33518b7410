#include "base/NativePath.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Chaine.h"
#include "base/Path.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

// UTF-8 bytes written independently of the conversion under test.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(NativePath, BothWaysKeepTheText) {
  struct Case {
    const char* text;  // Windows-1252
    std::string native;
  };
  const Case cases[] = {
      {"", ""},
      {"/tmp/dossier 1/tralon.db", "/tmp/dossier 1/tralon.db"},
      {"/home/Société", U8(u8"/home/Société")},
      {"Été/Œuvre", U8(u8"Été/Œuvre")},
      {"Prix 20€ – ½ œuf", U8(u8"Prix 20€ – ½ œuf")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToNativePath(c.text), c.native) << c.text;
    EXPECT_STREQ(FromNativePath(c.native), c.text) << c.text;
    EXPECT_STREQ(FromNativePath(c.native.c_str()), c.text) << c.text;
  }
}

TEST(NativePath, NamesFromOutsideTheCodePage) {
  struct Case {
    std::string native;
    const char* text;
  };
  const Case cases[] = {
      // Characters the code page lacks: '?', or the letter without its accent.
      {U8(u8"Rīga/日本"), "Riga/??"},
      // Not UTF-8 (names made before paths were converted, cut sequences):
      // the bytes as they are.
      {"/home/Soci\xE9t\xE9", "/home/Soci\xE9t\xE9"},
      {"caf\xC3", "caf\xC3"},
      {"\xC0\xAF" "etc", "\xC0\xAF" "etc"},
  };
  for (const Case& c : cases) EXPECT_STREQ(FromNativePath(c.native), c.text) << c.text;
  EXPECT_STREQ(FromNativePath(static_cast<const char*>(nullptr)), "");
}

class NativePathOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nativepathXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
  }
  void TearDown() override { fs::remove_all(m_root); }
  Chaine Root() const { return Chaine(m_root.c_str()); }

  std::string m_root;
};

TEST_F(NativePathOnDisk, AccentedNamesAreUtf8OnDiskAndFoundAgain) {
  // A folder made by another program, then files made through this library.
  const fs::path folder = fs::path(m_root) / U8(u8"Société");
  fs::create_directory(folder);
  const Chaine file = Root() + "/Société/Été.txt";
  ASSERT_TRUE(Root().AppendPath("Société").IsDirectory());
  ASSERT_TRUE(Chaine("facture").SaveToFile(file));
  ASSERT_TRUE(Chaine(" payée").AppendToFile(file));
  EXPECT_TRUE(fs::is_regular_file(folder / U8(u8"Été.txt")));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  Chaine read;
  ASSERT_TRUE(read.LoadFromFile(file));
  EXPECT_STREQ(read, "facture payée");
  EXPECT_TRUE(file.FileExists());
  EXPECT_EQ(file.GetFileSize(), 13u);

  // The listing gives the names back as written, case and accents.
  EXPECT_STREQ((Root() + "/Société/ÉTÉ.TXT").GetFoundFileName(), "Été.txt");
  Chaine mixed = Root() + "/SOCIÉTÉ/été.txt";
  EXPECT_TRUE(mixed.FixPathCase());
  EXPECT_EQ(mixed, file);

  const Chaine temp = Chaine::GetTempFileNameIn(Root() + "/Société", "été");
  ASSERT_FALSE(temp.IsEmpty());
  EXPECT_EQ(temp.GetDirectory(), Root() + "/Société");
  EXPECT_TRUE(temp.GetFileName().StartsWith("été"));
  EXPECT_TRUE(fs::is_regular_file(folder / (U8(u8"été") + temp.GetFileName().MidFrom(3).GetString())));

  // The current folder, read from the system.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  EXPECT_EQ(Chaine::GetCurrentDirectory(), Root() + "/Société");
  EXPECT_EQ(Chaine("Été.txt").MakeAbsolutePath(), file);
  fs::current_path(before);
}

TEST_F(NativePathOnDisk, FoldersNamedByTheEnvironment) {
  const std::string home = m_root + U8(u8"/Maison d'Élodie");
  fs::create_directories(home + "/.config");
  // The tests that follow in this process keep the environment they had.
  const std::string documents = m_root + U8(u8"/Données");
  const ScopedEnv homeSet("HOME", home.c_str()), config("XDG_CONFIG_HOME", nullptr), data("XDG_DATA_HOME", nullptr),
      desktop("XDG_DESKTOP_DIR", nullptr), documentsSet("XDG_DOCUMENTS_DIR", documents.c_str());
  std::ofstream(home + "/.config/user-dirs.dirs") << U8(u8"XDG_DESKTOP_DIR=\"$HOME/Bureau à moi\"\n");
  EXPECT_EQ(Chaine::GetDesktopFolder(), Root() + "/Maison d'Élodie/Bureau à moi");
  EXPECT_EQ(Chaine::GetDocumentsFolder(), Root() + "/Données");
  EXPECT_EQ(Chaine::GetAppDataFolder(), Root() + "/Maison d'Élodie/.local/share");
}

}  // namespace
