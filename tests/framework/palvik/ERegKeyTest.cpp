#include "framework/palvik/ERegKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/palvik/ERegValue.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own settings root.
class ERegKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/palvik-XXXXXX";
    m_root = mkdtemp(pattern);
    setenv("TRALON_SETTINGS_ROOT", m_root.c_str(), 1);
    ERegKey::SetDefaultRoot("Tessary", "");
  }
  void TearDown() override {
    fs::remove_all(m_root);
    unsetenv("TRALON_SETTINGS_ROOT");
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(m_root + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string m_root;
};

TEST_F(ERegKeyTest, MissingValuesGiveTheDefaults) {
  ERegKey key("Vistrel");
  EXPECT_FALSE(key["EnableTrace"].Exist());
  EXPECT_EQ(key["EnableTrace"].Get(7u), 7u);
  EXPECT_STREQ(key["TracePath"].Get(Chaine("none")), "none");
  std::vector<unsigned char> bytes{1, 2};
  EXPECT_FALSE(key["Layout"].GetBinary(bytes));
  EXPECT_EQ(bytes.size(), 2u);
  EXPECT_FALSE(fs::exists(m_root + "/CurrentUser.ini"));
}

TEST_F(ERegKeyTest, ValuesRoundTripThroughTheUserFile) {
  ERegKey key("Vistrel");
  EXPECT_TRUE(key["EnableTrace"].Set(1u));
  EXPECT_TRUE(key["Big"].Set(0xFFFFFFF0u));
  EXPECT_TRUE(key["TracePath"].Set(Chaine("/tmp/Dépôt/trace €.txt")));
  const unsigned char raw[] = {0, 1, 0xA4, 0xFF};
  EXPECT_TRUE(key["Layout"].Set(raw, 4));

  ERegKey again("Vistrel");
  EXPECT_TRUE(again["EnableTrace"].Exist());
  EXPECT_EQ(again["EnableTrace"].Get(0u), 1u);
  EXPECT_EQ(again["Big"].Get(0u), 0xFFFFFFF0u);
  EXPECT_STREQ(again["TracePath"].Get(Chaine()), "/tmp/Dépôt/trace €.txt");
  std::vector<unsigned char> bytes;
  EXPECT_TRUE(again["Layout"].GetBinary(bytes));
  EXPECT_EQ(bytes, std::vector<unsigned char>(raw, raw + 4));

  // The file is text in UTF-8, under the program's prefix.
  const std::string text = ReadFile("CurrentUser.ini");
  EXPECT_NE(text.find("Tessary"), std::string::npos);
  EXPECT_NE(text.find("EnableTrace=1"), std::string::npos);
  EXPECT_NE(text.find("D\xC3\xA9p\xC3\xB4t"), std::string::npos);
}

TEST_F(ERegKeyTest, RootsAndPaths) {
  ERegKey::SetDefaultRoot("Korvane", "Zelk");
  ERegKey program("Ecran de Ventes");
  EXPECT_STREQ(program.SubKey("Paramétrage Ecran").GetStorePath(),
               "Software/Zelk/Korvane/Ecran de Ventes/Paramétrage Ecran");
  EXPECT_STREQ(ERegKey("A\\B", EREG_ROOT_USER).GetStorePath(), "A/B");
  EXPECT_STREQ(ERegKey("X", EREG_ROOT_MACHINE).GetStoreFile(),
               Chaine(m_root.c_str()) + "/LocalMachine.ini");
  EXPECT_STREQ(ERegKey("X", EREG_ROOT_PROGRAM_MACHINE).GetStorePath(), "Software/Zelk/Korvane/X");

  // A value written through a sub-key is the value of the full path.
  EXPECT_TRUE(program.SubKey("Paramétrage Ecran")["Taille"].Set(12u));
  EXPECT_EQ(ERegKey("Ecran de Ventes\\Paramétrage Ecran")["Taille"].Get(0u), 12u);
  EXPECT_EQ(ERegKey("Software\\Zelk\\Korvane\\Ecran de Ventes/Paramétrage Ecran",
                    EREG_ROOT_USER)["Taille"].Get(0u), 12u);
  EXPECT_FALSE(ERegKey("Ecran de Ventes", EREG_ROOT_PROGRAM_MACHINE)["Taille"].Exist());
}

TEST_F(ERegKeyTest, NumbersReadFromText) {
  ERegKey key("Vistrel");
  struct Case { const char* text; uint32_t expected; } cases[] = {
      {"12", 12}, {" 3 ", 3}, {"-1", 0xFFFFFFFFu}, {"abc", 99}, {"", 99}, {"99999999999", 99},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(key["N"].Set(Chaine(c.text)));
    EXPECT_EQ(key["N"].Get(99u), c.expected) << c.text;
  }
}

TEST_F(ERegKeyTest, AFailedWriteSaysSo) {
  ERegKey key("Vistrel");
  ASSERT_TRUE(key["TracePath"].Set(Chaine("/var/trace.txt")));
  // A settings root below a file cannot be made, whatever the rights.
  const std::string below = m_root + "/CurrentUser.ini/settings";
  setenv("TRALON_SETTINGS_ROOT", below.c_str(), 1);
  EXPECT_FALSE(key["TracePath"].Set(Chaine("/elsewhere.txt")));
  EXPECT_NE(ReadFile("CurrentUser.ini").find("/var/trace.txt"), std::string::npos);
}

// Within a batch, values and keys written read back at once and reach
// the file when the outermost batch ends, in one write; a batch whose file
// cannot be written says so when it ends, and the file keeps what it held.
TEST_F(ERegKeyTest, ABatchWritesItsValuesOnceAtItsEnd) {
  ERegKey key("Grille");
  ASSERT_TRUE(key["Kept"].Set(1u));
  ASSERT_TRUE(key.SubKey("Gone")["Value"].Set(2u));
  {
    ERegBatch batch;
    for (unsigned n = 1; n <= 300; ++n) EXPECT_TRUE(key[Chaine(("Column" + std::to_string(n)).c_str())].Set(n));
    EXPECT_EQ(key["Column300"].Get(0u), 300u);
    EXPECT_TRUE(key.SubKey("Gone").Delete());
    EXPECT_FALSE(key.SubKey("Gone").Exist());
    {
      ERegBatch inner;
      EXPECT_TRUE(key["Inner"].Set(Chaine("dedans")));
      EXPECT_TRUE(inner.Close());
    }
    // Nothing of it in the file yet.
    EXPECT_EQ(ReadFile("CurrentUser.ini").find("Column1"), std::string::npos);
    EXPECT_EQ(ReadFile("CurrentUser.ini").find("dedans"), std::string::npos);
    EXPECT_TRUE(batch.Close());
  }
  const std::string text = ReadFile("CurrentUser.ini");
  EXPECT_NE(text.find("Column300=300"), std::string::npos);
  EXPECT_NE(text.find("Inner=dedans"), std::string::npos);
  EXPECT_EQ(text.find("Gone"), std::string::npos);
  EXPECT_EQ(ERegKey("Grille")["Kept"].Get(0u), 1u);
  // After the batch, each write goes at once again.
  EXPECT_TRUE(key["After"].Set(3u));
  EXPECT_NE(ReadFile("CurrentUser.ini").find("After=3"), std::string::npos);

  const std::string below = m_root + "/CurrentUser.ini/settings";
  setenv("TRALON_SETTINGS_ROOT", below.c_str(), 1);
  ERegBatch failing;
  EXPECT_TRUE(key["Kept"].Set(9u));
  EXPECT_FALSE(failing.Close());
  setenv("TRALON_SETTINGS_ROOT", m_root.c_str(), 1);
  EXPECT_EQ(ERegKey("Grille")["Kept"].Get(0u), 1u);
}

}  // namespace
