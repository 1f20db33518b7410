#include "framework/quenti/QuentiFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(QuentiFolders, TempAppDirectoryIsTheUsersOwnAndNeverAForeignName) {
  // A private system temporary folder for this test.
  const fs::path root = fs::temp_directory_path() / ("quenti-" + std::to_string(getpid()));
  fs::create_directories(root / "elsewhere");
  ASSERT_EQ(setenv("TMPDIR", root.c_str(), 1), 0);
  // Someone planted a link under the folder's name.
  const fs::path planted = root / ("tralon-" + std::to_string(getuid()));
  fs::create_directory_symlink(root / "elsewhere", planted);

  const Chaine folder = GetTempAppDirectory();
  ASSERT_FALSE(folder.IsEmpty());
  EXPECT_EQ(folder.GetString()[folder.GetLength() - 1], '/');
  const fs::path made(folder.GetString());
  EXPECT_NE(fs::weakly_canonical(made), fs::canonical(root / "elsewhere"));
  struct stat info {};
  ASSERT_EQ(lstat(made.parent_path().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(GetTempAppDirectory(), folder);  // the same folder afterwards
  fs::remove_all(root);
}

TEST(QuentiFolders, TempAppDirectoryUnderAnAccentedTmpdir) {
  // The temporary folder is read once per process; each test has its own.
  const fs::path root = reinterpret_cast<const char*>(u8"/tmp/Temporaire élève-") + std::to_string(getpid());
  fs::create_directories(root);
  ASSERT_EQ(setenv("TMPDIR", root.c_str(), 1), 0);
  const Chaine folder = GetTempAppDirectory();
  const Chaine expected = Chaine("/tmp/Temporaire élève-") + std::to_string(getpid()).c_str() + "/tralon-" +
                          std::to_string(getuid()).c_str() + "/";
  EXPECT_EQ(folder, expected);
  EXPECT_TRUE(fs::is_directory(root / ("tralon-" + std::to_string(getuid()))));
  const Chaine file = Chaine::GetTempFileNameIn(folder, "tmp");
  ASSERT_FALSE(file.IsEmpty());
  EXPECT_TRUE(file.FileExists());
  EXPECT_TRUE(fs::is_regular_file(root / ("tralon-" + std::to_string(getuid())) / file.GetFileName().GetString()));
  fs::remove_all(root);
}
