// The dossier files declared to the dynamic-folders service and to the
// user's desktop: the type and the desktop entry written once, rewritten
// only when they are the program's own.
#include "management/app/DesktopFileTypes.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/mosgarn/EDynFolders.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DesktopTypes : public ::testing::Test {
 protected:
  DesktopTypes() {
    char pattern[] = "/tmp/desktop-types-XXXXXX";
    m_root = mkdtemp(pattern);
    m_types.dataHome = m_root + "/share";
    m_types.name = "fenk";
    m_types.displayName = "Korvane";
    m_types.executable = "/opt/My Apps/korvane";
    m_types.extension = ".fenk";
    m_types.mimeType = "application/x-fenk";
    m_types.comment = "Dossier Korvane";
  }
  ~DesktopTypes() override { fs::remove_all(m_root); }
  fs::path Mime() const { return fs::path(m_types.dataHome) / "mime/packages/fenk-dossier.xml"; }
  fs::path Entry() const { return fs::path(m_types.dataHome) / "applications/fenk.desktop"; }

  std::string m_root;
  // No refresh tool is found: nothing runs outside the test.
  ScopedEnv m_path{"PATH", "/nonexistent"};
  DesktopFileTypes m_types;
};

TEST_F(DesktopTypes, WrittenOnceAndKeptUpToDate) {
  DesktopFileTypes::Result result = m_types.Install();
  EXPECT_EQ(result.mime, DesktopFileTypes::written);
  EXPECT_EQ(result.desktop, DesktopFileTypes::written);
  const std::string mime = Contents(Mime());
  EXPECT_NE(mime.find("<mime-type type=\"application/x-fenk\">"), std::string::npos) << mime;
  EXPECT_NE(mime.find("<glob pattern=\"*.fenk\"/>"), std::string::npos) << mime;
  const std::string entry = Contents(Entry());
  EXPECT_NE(entry.find("Exec=\"/opt/My Apps/korvane\" %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("MimeType=application/x-fenk;\n"), std::string::npos) << entry;
  EXPECT_FALSE(fs::exists(Entry().string() + ".tmp"));

  result = m_types.Install();
  EXPECT_EQ(result.mime, DesktopFileTypes::unchanged);
  EXPECT_EQ(result.desktop, DesktopFileTypes::unchanged);

  // The program moved: its own entry follows it.
  m_types.executable = "/usr/bin/korvane";
  result = m_types.Install();
  EXPECT_EQ(result.mime, DesktopFileTypes::unchanged);
  EXPECT_EQ(result.desktop, DesktopFileTypes::written);
  EXPECT_NE(Contents(Entry()).find("Exec=\"/usr/bin/korvane\" %f"), std::string::npos);
}

// Files of the same names that the program did not write stay as they are.
TEST_F(DesktopTypes, AnotherWritersFilesAreLeftAlone) {
  fs::create_directories(Entry().parent_path());
  fs::create_directories(Mime().parent_path());
  std::ofstream(Entry()) << "[Desktop Entry]\nName=Mine\n";
  fs::create_symlink("/etc/hostname", Mime());
  const DesktopFileTypes::Result result = m_types.Install();
  EXPECT_EQ(result.desktop, DesktopFileTypes::notOurs);
  EXPECT_EQ(result.mime, DesktopFileTypes::notOurs);
  EXPECT_EQ(Contents(Entry()), "[Desktop Entry]\nName=Mine\n");
  EXPECT_TRUE(fs::is_symlink(Mime()));
}

TEST(DesktopExec, ArgumentsAreQuotedForTheDesktop) {
  EXPECT_EQ(DesktopFileTypes::QuoteExecArgument("/a b/k"), "\"/a b/k\"");
  EXPECT_EQ(DesktopFileTypes::QuoteExecArgument("/a$\"`\\%/k"), "\"/a\\$\\\"\\`\\\\%%/k\"");
}

TEST(EDynFolders, DefaultsAreOfferedOnlyOnceResumed) {
  EDynFolders::SetDefaultParams("Fenk", {{"Fenk", ".fenk", "Korvane"}}, false, "tralon.dic");
  EXPECT_TRUE(EDynFolders::GetDefaults().empty());
  EXPECT_EQ(EDynFolders::FindApplication("/d/Societe.fenk"), nullptr);
  EDynFolders::ResumeDefaults();
  ASSERT_EQ(EDynFolders::GetDefaults().size(), 1u);
  EXPECT_EQ(EDynFolders::GetDefaults()[0].dictionary, "tralon.dic");
  const EDynFolders::Application* found = EDynFolders::FindApplication("/d/Societe.FENK");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->displayName, "Korvane");
  EXPECT_EQ(EDynFolders::FindApplication("/d/Societe.fenk.bak"), nullptr);
  EDynFolders::DeleteDefaults();
  EDynFolders::ResumeDefaults();
  EXPECT_TRUE(EDynFolders::GetDefaults().empty());
}

}  // namespace
