#include "base/ELockFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

Chaine TempLockPath() {
  return Chaine((std::filesystem::temp_directory_path() / ("elockfile-" + std::to_string(getpid()) + ".lck")).c_str());
}

// Whether another process can take the lock file now.
bool FreeForAnotherProcess(const Chaine& path) {
  const pid_t child = fork();
  if (child == 0) _exit(ELockFile::Open(path) ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(ELockFile, OneHolderAtATimeInAndAcrossProcesses) {
  const Chaine path = TempLockPath();
  {
    std::unique_ptr<ELockFile> first = ELockFile::Open(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Path(), path);
    EXPECT_FALSE(ELockFile::Open(path));  // same process, second holder
    EXPECT_FALSE(FreeForAnotherProcess(path));
  }
  EXPECT_TRUE(FreeForAnotherProcess(path));
  EXPECT_TRUE(ELockFile::Open(path));
  EXPECT_TRUE(std::filesystem::exists(path.GetString()));  // the file stays
  std::filesystem::remove(path.GetString());
  EXPECT_FALSE(ELockFile::Open(Chaine("/nonexistent-folder/x.lck")));
  EXPECT_FALSE(ELockFile::Open(Chaine()));
}
