#include "framework/quenti/QuentiFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/NativePath.h"
#include "tests/PrivateTmpdir.h"

namespace fs = std::filesystem;

namespace {

// The whole program runs with a private temporary folder under an accented name.
const PrivateTmpdir& tmpdir = UsePrivateTmpdir(reinterpret_cast<const char*>(u8"/tmp/Temporaire élève-XXXXXX"));

// Each test starts from an empty temporary folder.
class QuentiFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root = tmpdir.Path();
    for (const auto& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
  }
  fs::path root;
  const std::string own = "tralon-" + std::to_string(getuid());
};

TEST_F(QuentiFolders, TempAppDirectoryIsTheUsersOwnAndNeverAForeignName) {
  fs::create_directories(root / "elsewhere");
  // Someone planted a link under the folder's name.
  fs::create_directory_symlink(root / "elsewhere", root / own);

  const Chaine folder = GetTempAppDirectory();
  ASSERT_FALSE(folder.IsEmpty());
  EXPECT_EQ(folder.GetString()[folder.GetLength() - 1], '/');
  const fs::path made(ToNativePath(folder));
  EXPECT_NE(fs::weakly_canonical(made), fs::canonical(root / "elsewhere"));
  struct stat info {};
  ASSERT_EQ(lstat(made.parent_path().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(GetTempAppDirectory(), folder);  // the same folder afterwards
}

TEST_F(QuentiFolders, TempAppDirectoryUnderAnAccentedTmpdir) {
  const Chaine folder = GetTempAppDirectory();
  const Chaine expected = FromNativePath(tmpdir.Path()) + "/" + own.c_str() + "/";
  EXPECT_EQ(expected.Left(22), "/tmp/Temporaire élève-");
  EXPECT_EQ(folder, expected);
  EXPECT_TRUE(fs::is_directory(root / own));
  const Chaine file = Chaine::GetTempFileNameIn(folder, "tmp");
  ASSERT_FALSE(file.IsEmpty());
  EXPECT_TRUE(file.FileExists());
  EXPECT_TRUE(fs::is_regular_file(root / own / file.GetFileName().GetString()));
}

}  // namespace
