// Letters joined into one RTF document, and the private folder their files
// are written to: its mode, its new-file writes, its removal at the end of
// the process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/NativePath.h"
#include "framework/palvik/PrivateOutputFolder.h"
#include "framework/palvik/RTFAdder.h"

namespace {

std::string RtfStr(const Chaine& text) { return std::string(text.GetString(), text.GetLength()); }

int RtfCount(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const char* kRtfLetter =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "{\\*\\generator Writer;}\\pard\\f0 Cher {\\b client}, \\{bonjour\\}\\par}";

TEST(RTFAdder, LettersAreJoinedWithOneHeaderAndAPageBetweenEach) {
  RTFAdder adder;
  for (int i = 0; i < 3; ++i) adder.AddRTF(kRtfLetter, "\\page");
  const std::string joined = RtfStr(adder.GetRTFDocument());
  EXPECT_EQ(RtfCount(joined, "\\rtf1"), 1);
  EXPECT_EQ(RtfCount(joined, "\\fonttbl"), 1);
  EXPECT_EQ(RtfCount(joined, "\\page"), 2);
  EXPECT_EQ(RtfCount(joined, "Cher {\\b client}, \\{bonjour\\}\\par"), 3);
  // The braces balance: one document.
  int depth = 0, closedAt = -1;
  for (size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] == '\\') { ++i; continue; }
    if (joined[i] == '{') ++depth;
    if (joined[i] == '}' && --depth == 0) closedAt = static_cast<int>(i);
  }
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(closedAt, static_cast<int>(joined.size()) - 1);
}

TEST(RTFAdder, BodyAndPlainText) {
  EXPECT_EQ(RtfStr(RTFAdder::BodyOf(kRtfLetter)), "\\pard\\f0 Cher {\\b client}, \\{bonjour\\}\\par");
  // Not RTF: the text as it is, made a document when it comes first.
  EXPECT_EQ(RtfStr(RTFAdder::BodyOf("texte")), "texte");
  RTFAdder adder;
  adder.AddRTF("", "\\page");
  adder.AddRTF(kRtfLetter, "\\page");
  const std::string joined = RtfStr(adder.GetRTFDocument());
  EXPECT_EQ(joined.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(RtfCount(joined, "\\page"), 1);
  adder.Reset();
  EXPECT_EQ(RtfStr(adder.GetRTFDocument()), "");
}

TEST(PrivateOutputFolder, FilesAreTheUsersAloneAndNeverFollowALink) {
  const Chaine run = PrivateOutputFolder::NewRunFolder();
  ASSERT_FALSE(run.IsEmpty());
  struct stat info {};
  ASSERT_EQ(stat(ToNativePath(PrivateOutputFolder::Path()).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(ToNativePath(run).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  RTFAdder adder;
  adder.SetFileName(run + "/lettre.rtf", false);
  adder.AddRTF(kRtfLetter, "\\page");
  ASSERT_TRUE(adder.Close());
  ASSERT_EQ(stat(ToNativePath(run + "/lettre.rtf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Written again by this process: replaced.
  adder.AddRTF(kRtfLetter, "\\page");
  EXPECT_TRUE(adder.Close());

  // A link planted there, or a file the process did not write, is refused
  // and left as it was.
  const std::string outside = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/rtfadder-outside";
  std::ofstream(outside) << "keep";
  ASSERT_EQ(symlink(outside.c_str(), ToNativePath(run + "/lien.rtf").c_str()), 0);
  EXPECT_FALSE(PrivateOutputFolder::WriteNew(run + "/lien.rtf", "x"));
  std::ifstream back(outside);
  std::string kept;
  back >> kept;
  EXPECT_EQ(kept, "keep");
  std::filesystem::remove(outside);
  // Outside the folder: refused.
  EXPECT_FALSE(PrivateOutputFolder::WriteNew("/tmp/rtfadder-elsewhere.rtf", "x"));
  EXPECT_FALSE(PrivateOutputFolder::WriteNew(run + "/../../rtfadder-up.rtf", "x"));
}

// Run by the next test in a process of its own: writes a letter in the
// folder, names the folder in the file the environment names, and ends.
TEST(PrivateOutputFolder, ChildWritesALetter) {
  const char* report = getenv("RTFADDER_CHILD_REPORT");
  if (!report) GTEST_SKIP() << "run by NothingIsLeftOnceTheProgramEnds";
  const Chaine run = PrivateOutputFolder::NewRunFolder();
  ASSERT_TRUE(PrivateOutputFolder::WriteNew(run + "/lettre.rtf", "{\\rtf1 x}"));
  std::ofstream(report) << ToNativePath(PrivateOutputFolder::Path());
}

TEST(PrivateOutputFolder, NothingIsLeftOnceTheProgramEnds) {
  char name[] = "/tmp/rtfadder-report-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("RTFADDER_CHILD_REPORT", name, 1);
    execl("/proc/self/exe", "test_framework_palvik", "--gtest_filter=PrivateOutputFolder.ChildWritesALetter",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string path;
  std::ifstream(name) >> path;
  std::filesystem::remove(name);
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

}  // namespace
