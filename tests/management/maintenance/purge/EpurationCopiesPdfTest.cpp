// The PDF copies of a purge: their private folder, the zip of the copies
// under their own names (quotes and semicolons included), its mode and
// its name never replacing another, and the folder gone afterwards.
#include "management/maintenance/purge/EpurationCopiesPdf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/fixtures/ZipEntries.h"

namespace {

namespace fs = std::filesystem;

const QDateTime kCopiesTestWhen(QDate(2018, 12, 31), QTime(23, 59, 58));

void CopiesTestWrite(const std::string& path, const std::string& bytes) { std::ofstream(path) << bytes; }

unsigned CopiesTestMode(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class PurgeCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/purge-copies-XXXXXX";
    m_root = ::mkdtemp(pattern);
    m_data = m_root + "/Fenk.0";
    fs::create_directories(m_data);
  }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root, m_data;
};

TEST_F(PurgeCopies, TheCopiesGoIntoOnePrivateZipUnderTheirOwnNamesAndTheFolderGoes) {
  std::string folder;
  {
    EpurationCopiesPdf copies;
    ASSERT_TRUE(copies.Prepare(m_data.c_str()));
    folder = copies.GetFolder().GetString();
    EXPECT_EQ(fs::path(folder).parent_path(), fs::path(m_data));
    EXPECT_EQ(CopiesTestMode(folder), 0700u);
    const std::string odd = "Facture \"A;B\" 12.pdf";
    CopiesTestWrite(folder + "/" + odd, "%PDF-1.4 facture");
    CopiesTestWrite(folder + "/Avoir 3.pdf", "%PDF-1.4 avoir");
    CopiesTestWrite(folder + "/notes.txt", "no pdf");
    CopiesTestWrite(m_root + "/outside.pdf", "%PDF-1.4 someone else's");
    fs::create_symlink(m_root + "/outside.pdf", folder + "/lien.pdf");
    EXPECT_TRUE(EpurationCopiesPdf::IsWritten((folder + "/" + odd).c_str()));
    EXPECT_FALSE(EpurationCopiesPdf::IsWritten((folder + "/lien.pdf").c_str()));

    const std::string zip = copies.ZipPdfCopies(kCopiesTestWhen).GetString();
    EXPECT_EQ(zip, m_data + "/Epuration20181231235958.zip");
    EXPECT_EQ(CopiesTestMode(zip), 0600u);
    const auto entries = ZipArchiveEntriesByName(zip);
    EXPECT_EQ(entries, (std::map<std::string, std::string>{{"Avoir 3.pdf", "%PDF-1.4 avoir"},
                                                           {odd, "%PDF-1.4 facture"}}));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(copies.GetFolder().IsEmpty());
  }
  // A second purge in the same second: another name, the first zip kept.
  EpurationCopiesPdf again;
  ASSERT_TRUE(again.Prepare(m_data.c_str()));
  EXPECT_NE(std::string(again.GetFolder().GetString()), folder);
  CopiesTestWrite(std::string(again.GetFolder().GetString()) + "/Devis 1.pdf", "%PDF-1.4 devis");
  EXPECT_EQ(std::string(again.ZipPdfCopies(kCopiesTestWhen).GetString()), m_data + "/Epuration20181231235958(1).zip");
  EXPECT_EQ(ZipArchiveEntriesByName(m_data + "/Epuration20181231235958.zip").size(), 2u);
}

TEST_F(PurgeCopies, NoCopyGivesNoZipAndTheFolderGoesWithItsOwner) {
  std::string folder;
  {
    EpurationCopiesPdf copies;
    ASSERT_TRUE(copies.Prepare(m_data.c_str()));
    folder = copies.GetFolder().GetString();
    CopiesTestWrite(folder + "/vide.pdf", "");
    EXPECT_FALSE(EpurationCopiesPdf::IsWritten((folder + "/vide.pdf").c_str()));
    EXPECT_FALSE(EpurationCopiesPdf::IsWritten((folder + "/none.pdf").c_str()));
    fs::remove(folder + "/vide.pdf");
    EXPECT_TRUE(copies.ZipPdfCopies(kCopiesTestWhen).IsEmpty());
    EXPECT_TRUE(copies.GetError().IsEmpty());
  }
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::is_empty(m_data));
  // No data folder: nothing is made.
  EpurationCopiesPdf none;
  EXPECT_FALSE(none.Prepare((m_root + "/missing").c_str()));
  EXPECT_TRUE(none.ZipPdfCopies(kCopiesTestWhen).IsEmpty());
}

}  // namespace
