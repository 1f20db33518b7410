#include "framework/quenti/QuentiFiles.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path, const char* text = "x") { std::ofstream(path) << text; }

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Chaine C(const fs::path& path) { return Chaine(path.c_str()); }

// A folder of its own, with the trash under it.
class QuentiFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/quenti-files-XXXXXX";
    m_root = mkdtemp(name);
    m_trash = m_root / "data" / "Trash";
    const char* old = getenv("XDG_DATA_HOME");
    m_hadData = old != nullptr;
    if (old) m_oldData = old;
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    fs::create_directories(m_root / "work");
  }
  void TearDown() override {
    if (m_hadData)
      setenv("XDG_DATA_HOME", m_oldData.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    fs::remove_all(m_root);
  }
  fs::path m_root, m_trash;
  bool m_hadData = false;
  std::string m_oldData;
};

}  // namespace

TEST_F(QuentiFiles, TrashKeepsEachFileWithItsOriginAndDate) {
  const fs::path first = m_root / "work" / "Mon fichier.txt";
  Touch(first, "un");
  ASSERT_TRUE(MoveToTrash(C(first)));
  EXPECT_FALSE(fs::exists(first));
  EXPECT_EQ(Read(m_trash / "files" / "Mon fichier.txt"), "un");
  const std::string info = Read(m_trash / "info" / "Mon fichier.txt.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
  EXPECT_NE(info.find("Path=" + (m_root / "work").string() + "/Mon%20fichier.txt\n"), std::string::npos) << info;
  // DeletionDate=YYYY-MM-DDThh:mm:ss
  const size_t date = info.find("DeletionDate=");
  ASSERT_NE(date, std::string::npos);
  const std::string stamp = info.substr(date + 13, 19);
  EXPECT_EQ(stamp[4], '-');
  EXPECT_EQ(stamp[10], 'T');
  EXPECT_EQ(stamp[16], ':');

  // A second file of the same name takes another name in the trash.
  Touch(first, "deux");
  ASSERT_TRUE(MoveToTrash(C(first)));
  EXPECT_EQ(Read(m_trash / "files" / "Mon fichier.txt"), "un");
  EXPECT_EQ(Read(m_trash / "files" / "Mon fichier.txt.2"), "deux");
  EXPECT_TRUE(fs::exists(m_trash / "info" / "Mon fichier.txt.2.trashinfo"));

  EXPECT_FALSE(MoveToTrash(C(m_root / "work" / "absent")));
}

TEST_F(QuentiFiles, PatternsTakeFilesWithoutCaseAndLeaveFolders) {
  const fs::path work = m_root / "work";
  Touch(work / "a.btr");
  Touch(work / "B.BTR");
  Touch(work / "c.dic");
  fs::create_directory(work / "d.btr");
  ASSERT_TRUE(RecycleFiles(C(work / "*.btr"), true));
  EXPECT_FALSE(fs::exists(work / "a.btr"));
  EXPECT_FALSE(fs::exists(work / "B.BTR"));
  EXPECT_TRUE(fs::exists(work / "c.dic"));
  EXPECT_TRUE(fs::is_directory(work / "d.btr"));
  EXPECT_TRUE(fs::exists(m_trash / "files" / "B.BTR"));

  // For good: nothing goes to the trash.
  ASSERT_TRUE(RecycleFiles(C(work / "*.dic"), false));
  EXPECT_FALSE(fs::exists(work / "c.dic"));
  EXPECT_FALSE(fs::exists(m_trash / "files" / "c.dic"));

  EXPECT_TRUE(RecycleFiles(C(work / "*.zip"), true));        // nothing matches: no failure
  EXPECT_FALSE(RecycleFiles(C(work / "absent.ini"), true));  // a plain name must exist
  ASSERT_TRUE(RecycleFiles(C(work / "d.btr"), true));        // a folder named alone goes whole
  EXPECT_TRUE(fs::is_directory(m_trash / "files" / "d.btr"));
}

TEST_F(QuentiFiles, DelTreeRemovesLinksWithoutFollowingThem) {
  const fs::path tree = m_root / "work" / "tree";
  const fs::path outside = m_root / "outside";
  fs::create_directories(tree / "sub");
  fs::create_directories(outside);
  Touch(tree / "sub" / "file");
  Touch(outside / "keep");
  fs::create_directory_symlink(outside, tree / "link");

  ASSERT_TRUE(DelTree(C(tree), false));
  EXPECT_TRUE(fs::is_directory(tree));
  EXPECT_TRUE(fs::is_empty(tree));
  EXPECT_TRUE(fs::exists(outside / "keep"));
  ASSERT_TRUE(DelTree(C(tree), true));
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(fs::exists(outside / "keep"));
}

TEST_F(QuentiFiles, PathInsideFolderNeverLeavesIt) {
  const fs::path folder = m_root / "work";
  fs::create_directories(folder / "year");
  fs::create_directories(m_root / "outside");
  fs::create_directory_symlink(m_root / "outside", folder / "link");
  struct Case {
    fs::path path;
    bool inside;
  } cases[] = {
      {folder / "year", true},
      {folder / "year" / "not-yet", true},
      {folder / "a" / ".." / "year", true},
      {folder, false},
      {folder / ".", false},
      {folder / ".." / "outside", false},
      {m_root / "outside", false},
      {folder / "link", false},
      {folder / "link" / "deeper", false},
      {"/etc", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPathInsideFolder(C(c.path), C(folder)), c.inside) << c.path;
}

TEST_F(QuentiFiles, AccentedNamesByTheirNamesOnDisk) {
  const auto u8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
  const fs::path work = m_root / "work" / u8(u8"Société");
  fs::create_directories(work);
  Touch(work / u8(u8"Été.btr"), "un");
  const std::string foreign = u8(u8"Ĳssel.btr");  // a letter the code page lacks
  Touch(work / foreign, "deux");
  Touch(work / u8(u8"été.dic"));
  const Chaine folder = C(m_root / "work") + "/Société";

  // The pattern's accented letters match without case.
  ASSERT_TRUE(RecycleFiles(folder + "/ÉTÉ.*", false));
  EXPECT_FALSE(fs::exists(work / u8(u8"Été.btr")));
  EXPECT_FALSE(fs::exists(work / u8(u8"été.dic")));
  ASSERT_TRUE(RecycleFiles(folder + "/*.btr", true));
  EXPECT_EQ(Read(m_trash / "files" / foreign), "deux");
  const std::string info = Read(m_trash / "info" / (foreign + ".trashinfo"));
  EXPECT_NE(info.find("/work/Soci%C3%A9t%C3%A9/%C4%B2ssel.btr\n"), std::string::npos) << info;

  EXPECT_TRUE(DelTree(folder, true));
  EXPECT_FALSE(fs::exists(work));
}
