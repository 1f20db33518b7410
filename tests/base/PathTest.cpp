#include "base/Path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Chaine.h"

namespace {

TEST(Path, PartsOfAPath) {
  struct Case {
    const char* path;
    const char* directory;
    const char* directoryWithSeparator;
    const char* fileName;
    const char* extension;
    const char* title;
  } const cases[] = {
      {"/dir/file.txt", "/dir", "/dir/", "file.txt", "txt", "file"},
      {"/file", "/", "/", "file", "", "file"},
      {"file", "", "", "file", "", "file"},
      {"/", "", "", "", "", ""},
      {"", "", "", "", "", ""},
      {"a/b/archive.tar.gz", "a/b", "a/b/", "archive.tar.gz", "gz", "archive.tar"},
      {"dir.d/name", "dir.d", "dir.d/", "name", "", "name"},
      {"dir/", "dir", "dir/", "", "", ""},
      {"C:\\dir\\file", "", "", "C:\\dir\\file", "", "C:\\dir\\file"},  // not separators here
  };
  for (const Case& c : cases) {
    const Chaine path(c.path);
    EXPECT_STREQ(path.GetDirectory(), c.directory) << c.path;
    EXPECT_STREQ(path.GetDirectoryWithSeparator(), c.directoryWithSeparator) << c.path;
    EXPECT_STREQ(path.GetFileName(), c.fileName) << c.path;
    EXPECT_STREQ(path.GetExtension(), c.extension) << c.path;
    EXPECT_STREQ(path.GetFileTitle(), c.title) << c.path;
  }

  Chaine root, rest;
  Chaine("/srv/data/x").SplitRoot(root, rest);
  EXPECT_STREQ(root, "/");
  EXPECT_STREQ(rest, "srv/data/x");
  Chaine("dir/file").SplitRoot(root, rest);
  EXPECT_TRUE(root.IsEmpty());
  EXPECT_TRUE(rest.IsEmpty());
  EXPECT_TRUE(Chaine("/").IsRootPath());
  EXPECT_FALSE(Chaine("/a").IsRootPath());
  EXPECT_TRUE(Chaine("/a").IsAbsolutePath());
  EXPECT_FALSE(Chaine("a/b").IsAbsolutePath());
  EXPECT_STREQ(Chaine("/a").GetRoot(), "/");

  Chaine text("a.b/c.d");
  EXPECT_STREQ(text.RemoveExtension(), "a.b/c");
  EXPECT_STREQ(text.RemoveExtension(), "a.b/c");  // the dot of a folder stays
  Chaine trailing("/srv/x//");
  EXPECT_STREQ(trailing.RemoveTrailingSeparator(), "/srv/x");
  Chaine rootOnly("/");
  EXPECT_STREQ(rootOnly.RemoveTrailingSeparator(), "/");
  Chaine windows("dossier\\sous\\f.txt");
  EXPECT_STREQ(windows.ToBackslashes(), "dossier/sous/f.txt");
}

TEST(Path, Joining) {
  struct Case {
    const char* left;
    const char* element;
    const char* expected;
  } const cases[] = {
      {"/dir/", "/file", "/dir/file"}, {"/dir", "file", "/dir/file"}, {"", "file", "file"},
      {"/dir", "/file", "/dir/file"},  {"/dir/", "file", "/dir/file"}, {"/", "etc", "/etc"},
      {"dir", "", "dir/"},
  };
  for (const Case& c : cases) {
    Chaine path(c.left);
    EXPECT_STREQ(path.AppendPath(c.element), c.expected) << c.left << " + " << c.element;
    EXPECT_STREQ(CombinePath(c.left, c.element), c.expected);
  }
}

TEST(Path, Normalisation) {
  struct Case {
    const char* path;
    const char* expected;
  } const cases[] = {
      {"a/b/../c", "a/c"},   {"a/./b", "a/b"},     {"../x", "../x"},         {"a/../../x", "../x"},
      {"/a/..", "/"},        {"/..", "/"},         {"/a/../..", "/"},        {"/a/b/./../c/", "/a/c/"},
      {"./x", "x"},          {"a/..", ""},         {"../../a/../b", "../../b"}, {"/", "/"},
      {"", ""},              {"/srv/./data", "/srv/data"},
  };
  for (const Case& c : cases) {
    Chaine path(c.path);
    EXPECT_STREQ(path.NormalizePath(), c.expected) << c.path;
  }

  Chaine base("/srv/data");
  EXPECT_STREQ(base.GetResolvedPath("../x/./y"), "/srv/x/y");
  EXPECT_STREQ(base.GetResolvedPath("/etc/z"), "/etc/z");
  EXPECT_STREQ(base.GetResolvedPath(""), "/srv/data");
  EXPECT_STREQ(base, "/srv/data");

  Chaine relative("sub/../f");
  relative.MakeAbsolutePath();
  EXPECT_EQ(relative, Chaine::GetCurrentDirectory() + "/f");
  Chaine absolute("/a/../b");
  EXPECT_STREQ(absolute.MakeAbsolutePath(), "/a/../b");  // absolute paths are left as given
}

TEST(Path, InsideAndRelative) {
  EXPECT_TRUE(Chaine("/a/b/c").IsInside("/a/b"));
  EXPECT_TRUE(Chaine("/a/b/").IsInside("/a/b"));
  EXPECT_TRUE(Chaine("/a/x/../b/c").IsInside("/a/b/"));
  EXPECT_FALSE(Chaine("/a/bc").IsInside("/a/b"));
  EXPECT_FALSE(Chaine("/a").IsInside("/a/b"));
  EXPECT_FALSE(Chaine("/A/b").IsInside("/a"));  // names differ by case here
  EXPECT_FALSE(Chaine("a/b").IsInside("/a"));
  EXPECT_TRUE(Chaine("/anything").IsInside("/"));

  struct Case {
    const char* path;
    const char* base;
    const char* expected;
  } const cases[] = {
      {"/a/b/file.txt", "/a/c", "../b/file.txt"},
      {"/a/b/f", "/a", "b/f"},
      {"/a/b/f", "/a/", "b/f"},
      {"/a/b/f", "/a/b", "f"},
      {"/a/b/f", "/x/y/z", "../../../a/b/f"},
      {"/a/f", "/a/b/c", "../../f"},
      {"a/f", "c", "../a/f"},
      {"/a/f", "relative/base", "/a/f"},  // one absolute, one not: unchanged
  };
  for (const Case& c : cases) {
    Chaine path(c.path);
    EXPECT_STREQ(path.MakeRelativePath(c.base), c.expected) << c.path << " from " << c.base;
  }
}

TEST(Path, ValidFileNames) {
  struct Case {
    const char* text;
    bool avoidDevices;
    const char* expected;
  } const cases[] = {
      {"Invoice: 12/05", true, "Invoice 1205"},
      {"nul", true, "nul_"},
      {"com1", true, "com1_"},
      {"LPT9", true, "LPT9_"},
      {"COM10", true, "COM10"},
      {"console", true, "console"},
      {"COM0", true, "COM0"},
      {"<>:\"/\\|?*", true, "_"},
      {"<>:\"/\\|?*", false, ""},
      {"  lettre.  . ", true, "lettre"},
      {"a\r\r\nb\r\nc\rd\te\nf", true, "a b c d e f"},
      {"ctl\x01\x1F" "x", true, "ctlx"},
      {"Devis n°12 été", true, "Devis n°12 été"},
      // A name never leads out of its folder.
      {".", false, ""},
      {"..", false, ""},
      {"..", true, "_"},
      {"../x", false, "..x"},
      {"/etc/passwd", false, "etcpasswd"},
  };
  for (const Case& c : cases) {
    Chaine name(c.text);
    EXPECT_STREQ(name.MakeValidFileName(c.avoidDevices), c.expected) << c.text;
  }
  Chaine withNul("a\0b", 3);
  EXPECT_STREQ(withNul.MakeValidFileName(false), "ab");
}

class PathOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pathtestXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }
  Chaine Folder() const { return Chaine(m_folder.c_str()); }

  std::string m_folder;
};

TEST_F(PathOnDisk, FilesAndFolders) {
  const Chaine file = CombinePath(Folder(), "f.txt");
  std::ofstream(file.GetString()) << "x";
  EXPECT_TRUE(file.FileExists());
  EXPECT_TRUE(file.PathExists());
  EXPECT_FALSE(file.IsDirectory());
  EXPECT_FALSE(file.IsReadOnlyFile());
  chmod(file, 0444);
  EXPECT_TRUE(file.IsReadOnlyFile());
  EXPECT_TRUE(Folder().IsDirectory());
  EXPECT_TRUE((Folder() + "/").IsDirectory());
  EXPECT_FALSE(Folder().FileExists());
  EXPECT_TRUE(Folder().DirectoryExists());
  EXPECT_TRUE((Folder() + "/sub/..").DirectoryExists());
  EXPECT_TRUE(Chaine("/").DirectoryExists());
  EXPECT_FALSE(Chaine().DirectoryExists());
  EXPECT_FALSE(CombinePath(Folder(), "missing").PathExists());
  EXPECT_FALSE(Chaine().IsValidFileName());
  EXPECT_FALSE((Folder() + "/").IsValidFileName());
  EXPECT_FALSE(CombinePath(Folder(), "what?").IsValidFileName());
  EXPECT_TRUE(file.IsValidFileName());
  EXPECT_FALSE(Folder().IsNetworkPath());
}

TEST_F(PathOnDisk, TemporaryFiles) {
  const Chaine first = Chaine::GetTempFileNameIn(Folder(), "tralon");
  const Chaine second = Chaine::GetTempFileNameIn(Folder(), "tralon");
  ASSERT_FALSE(first.IsEmpty());
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.FileExists());
  EXPECT_EQ(first.GetDirectory(), Folder());
  EXPECT_TRUE(first.GetFileName().StartsWith("tra"));
  EXPECT_STREQ(first.GetExtension(), "tmp");
  EXPECT_TRUE(Chaine::GetTempFileNameIn(CombinePath(Folder(), "missing"), "x").IsEmpty());
  const Chaine& temp = Chaine::GetTempPath();
  EXPECT_TRUE(temp.IsAbsolutePath());
  EXPECT_EQ(temp[temp.GetLength() - 1], '/');
}

TEST_F(PathOnDisk, SpecialFoldersFollowTheEnvironment) {
  const std::string home = m_folder + "/home";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DESKTOP_DIR");
  unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(Chaine::GetDesktopFolder(), Chaine((home + "/Desktop").c_str()));
  EXPECT_EQ(Chaine::GetDocumentsFolder(), Chaine((home + "/Documents").c_str()));
  EXPECT_EQ(Chaine::GetAppDataFolder(), Chaine((home + "/.local/share").c_str()));
  EXPECT_EQ(Chaine::GetStartupFolder(), Chaine((home + "/.config/autostart").c_str()));
  EXPECT_EQ(Chaine::GetProgramsFolder(), Chaine((home + "/.local/share/applications").c_str()));
  EXPECT_EQ(Chaine::GetStartMenuFolder(), Chaine::GetProgramsFolder());
  EXPECT_TRUE(Chaine::GetSpecialFolder(9999).IsEmpty());

  // The user's own names, then the environment.
  std::filesystem::create_directories(home + "/.config");
  std::ofstream(home + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs\n"
                                                  << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                                  << "XDG_DOCUMENTS_DIR=\"/data/docs\"\n";
  EXPECT_EQ(Chaine::GetDesktopFolder(), Chaine((home + "/Bureau").c_str()));
  EXPECT_STREQ(Chaine::GetDocumentsFolder(), "/data/docs");
  setenv("XDG_DOCUMENTS_DIR", "/elsewhere/docs", 1);
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  EXPECT_STREQ(Chaine::GetDocumentsFolder(), "/elsewhere/docs");
  EXPECT_STREQ(Chaine::GetAppDataFolder(), "/xdg/data");
  EXPECT_STREQ(Chaine::GetStartupFolder(), "/xdg/config/autostart");
  EXPECT_EQ(Chaine::GetDesktopFolder(), Chaine((home + "/Desktop").c_str()));  // no user-dirs there
  unsetenv("XDG_DOCUMENTS_DIR");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

TEST(Path, TheProgramsOwnFile) {
  const Chaine& path = GetModuleFilePath();
  EXPECT_TRUE(path.IsAbsolutePath());
  EXPECT_STREQ(path.GetFileName(), "test_base");
  EXPECT_EQ(GetModuleDirectory(), path.GetDirectory());
  EXPECT_TRUE(GetModuleDirectory().DirectoryExists());
}

}  // namespace
