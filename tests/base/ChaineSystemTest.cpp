#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Chaine.h"
#include "base/EFileFindData.h"
#include "base/Path.h"

namespace {

TEST(ChaineSystem, EnvironmentVariables) {
  Chaine value("valeur été");
  EXPECT_TRUE(value.SetEnvironmentVariable("TRALON_TEST_VAR"));
  Chaine read;
  read.GetEnvironmentVariable("TRALON_TEST_VAR");
  EXPECT_EQ(read, value);

  Chaine text("[%TRALON_TEST_VAR%] %TRALON_UNSET_VAR% 100% %%");
  EXPECT_STREQ(text.ExpandEnvironmentStrings(), "[valeur été] %TRALON_UNSET_VAR% 100% %%");

  EXPECT_TRUE(Chaine().SetEnvironmentVariable("TRALON_TEST_VAR"));  // removes it
  EXPECT_EQ(getenv("TRALON_TEST_VAR"), nullptr);
  read.GetEnvironmentVariable("TRALON_TEST_VAR");
  EXPECT_TRUE(read.IsEmpty());
  EXPECT_FALSE(value.SetEnvironmentVariable("A=B"));

  Chaine name;
  name.GetUserName();
  EXPECT_FALSE(name.IsEmpty());
  name.GetComputerName();
  EXPECT_FALSE(name.IsEmpty());
}

class ChaineDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/diskXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    std::filesystem::create_directories(m_folder + "/Factures/Mars");
    std::ofstream(m_folder + "/Factures/Mars/Note.TXT") << "12345";
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }
  Chaine At(const char* relative) const { return Chaine((m_folder + relative).c_str()); }

  std::string m_folder;
};

TEST_F(ChaineDisk, FindDataAndTimes) {
  EFileFindData data;
  ASSERT_TRUE(At("/Factures/Mars/Note.TXT").GetFileFindData(data));
  EXPECT_EQ(data.size, 5u);
  EXPECT_EQ(data.attributes, FILE_ATTR_NORMAL);
  EXPECT_STREQ(data.fileName, "Note.TXT");
  const int64_t unixEpoch = 116444736000000000LL;
  EXPECT_GT(data.lastWriteTime, unixEpoch + 1700000000LL * 10000000LL);
  EXPECT_EQ(At("/Factures/Mars/Note.TXT").GetFileSize(), 5u);
  EXPECT_EQ(At("/Factures/Mars/Note.TXT").GetFileLastWriteTime(), data.lastWriteTime);
  EXPECT_GT(At("/Factures/Mars/Note.TXT").GetFileCreationTime(), unixEpoch);
  ASSERT_TRUE(At("/Factures").GetFileFindData(data));
  EXPECT_EQ(data.attributes, FILE_ATTR_DIRECTORY);
  EXPECT_FALSE(At("/absent").GetFileFindData(data));
  EXPECT_EQ(At("/absent").GetFileSize(), 0u);
  EXPECT_EQ(At("/absent").GetFileLastAccessTime(), 0);
}

TEST_F(ChaineDisk, NamesAsStoredOnDisk) {
  EXPECT_STREQ(At("/factures/mars/note.txt").GetFoundFileName(), "");  // the folders are not found
  EXPECT_STREQ(At("/Factures/Mars/note.txt").GetFoundFileName(), "Note.TXT");
  EXPECT_STREQ(At("/Factures/mars").GetFoundFileName(), "Mars");

  Chaine path = At("/factures/MARS/note.txt");
  EXPECT_TRUE(path.FixPathCase());
  EXPECT_EQ(path, At("/Factures/Mars/Note.TXT"));
  Chaine partly = At("/factures/Avril/note.txt");
  EXPECT_FALSE(partly.FixPathCase());
  EXPECT_EQ(partly, At("/Factures/Avril/note.txt"));
  Chaine root("/");
  EXPECT_TRUE(root.FixPathCase());

  EXPECT_EQ(At("/Factures/x/../Mars/NOTE.txt").GetFullPathName(), At("/Factures/Mars/Note.TXT"));
  EXPECT_EQ(At("/factures/mars/./note.txt").GetLongPathName(), At("/Factures/Mars/Note.TXT"));
  // Relative names start from the current folder; it is given back after.
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(m_folder.c_str()), 0);
  EXPECT_EQ(Chaine("Factures/Mars/note.txt").GetLongPathName(), At("/Factures/Mars/Note.TXT"));
  EXPECT_EQ(chdir(previous), 0);
  free(previous);
}

}  // namespace
