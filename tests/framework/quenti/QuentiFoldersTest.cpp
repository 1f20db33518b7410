#include "framework/quenti/QuentiFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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
