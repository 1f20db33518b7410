// The export of a dossier's tables into a zip archive: one CSV entry per
// table the database holds, the fields never exported left out, the mode
// of the archive, and what a cancel or a failure leaves (nothing).
#include "data/ExportDBInteractive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "RecordDossier.h"
#include "data/ExportSource.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDbEngine.h"
#include "tests/fixtures/FrenchFormats.h"
#include "tests/fixtures/ZipEntries.h"

namespace {

constexpr int kExportArticle = 500;
constexpr int kExportFamille = 600;

template <typename T>
void ExportPut(void* buffer, int offset, T value) {
  std::memcpy(static_cast<char*>(buffer) + offset, &value, sizeof value);
}


// Stops at the first percentage at or above `at`, counting the calls.
class ExportStopAt : public ExportDBInteractive {
 public:
  explicit ExportStopAt(int at) : m_at(at) {}
  bool SetPercentage(int percent) override {
    ++calls;
    last = percent;
    return percent < m_at;
  }
  void ShowError(const Chaine& text) override { shown.push_back(text.GetString()); }
  int calls = 0;
  int last = -1;
  std::vector<std::string> shown;

 private:
  int m_at;
};

class ExportDBInteractiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsOpen());
    GDataTable articles(kExportArticle);
    for (int32_t code = 1; code <= 300; ++code) {
      articles.InitBuffer();
      ExportPut(articles.GetBuffer(), 0, code);
      ExportPut(articles.GetBuffer(), 4, code * 1.5);
      ExportPut(articles.GetBuffer(), 34, code % 3);
      ExportPut(articles.GetBuffer(), 38, int32_t{4242});  // never exported
      ASSERT_NE(articles.Insert(), -1);
    }
    GDataTable familles(kExportFamille);
    for (int32_t code = 0; code < 3; ++code) {
      familles.InitBuffer();
      ExportPut(familles.GetBuffer(), 0, code);
      ASSERT_NE(familles.Insert(), -1);
    }
    // The departments' table is not in this dossier's database.
    EDbDatabase* database = m_dossier.Schema()->GetDatabase();
    if (database->TableExists("Rayon")) {
      ASSERT_TRUE(database->DropTable("Rayon"));
    }
    char name[] = "/tmp/export-db-XXXXXX";
    m_folder = mkdtemp(name);
    m_zip = m_folder + "/archive.zip";
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }
  DDico* Dico() { return m_dossier.Schema()->GetDico()->GetDico(); }
  std::vector<std::string> FolderFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) files.push_back(entry.path().filename());
    return files;
  }

  // The formats the program runs with: the archive's numbers are written
  // as a French dossier shows them, whatever an earlier test left set.
  FrenchFormats m_french;
  RecordDossier m_dossier;
  std::string m_folder;
  std::string m_zip;
};

TEST_F(ExportDBInteractiveTest, WritesOneCsvPerStoredTableWithoutTheFieldsNeverExported) {
  ExportStopAt export_(101);
  export_.SetSource(Dico(), 0, Chaine());
  export_.SetDestination(m_zip.c_str());
  ASSERT_TRUE(export_.Run()) << export_.GetError().GetString();
  EXPECT_EQ(export_.GetTableCount(), 2);
  EXPECT_EQ(export_.last, 100);
  const auto entries = ZipArchiveEntriesByName(m_zip);
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_TRUE(entries.count("Article.csv"));
  ASSERT_TRUE(entries.count("Famille.csv"));
  const std::string& articles = entries.at("Article.csv");
  const std::string titles = articles.substr(0, articles.find('\n'));
  EXPECT_NE(titles.find("Code;Prix de vente;Quantit\xC3\xA9"), std::string::npos) << titles;
  EXPECT_EQ(titles.find("Note"), std::string::npos) << titles;
  EXPECT_EQ(articles.find("4242"), std::string::npos);
  EXPECT_EQ(std::count(articles.begin(), articles.end(), '\n'), 301);
  EXPECT_NE(articles.find("\n300;450,00;"), std::string::npos) << articles.substr(articles.size() - 200);
  EXPECT_EQ(std::count(entries.at("Famille.csv").begin(), entries.at("Famille.csv").end(), '\n'), 4);
  struct stat st {};
  ASSERT_EQ(::stat(m_zip.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"archive.zip"});
}

TEST_F(ExportDBInteractiveTest, OneTableByItsIdAndAnIdOfNoTable) {
  ExportStopAt one(101);
  one.SetSource(Dico(), kExportFamille, Chaine());
  one.SetDestination(m_zip.c_str());
  ASSERT_TRUE(one.Run());
  const auto entries = ZipArchiveEntriesByName(m_zip);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries.count("Famille.csv"));
  // The departments exist in the dictionary, not in the database; 9999 is
  // no table: nothing to write, said, and no file.
  for (uint32_t id : {700u, 9999u}) {
    ExportStopAt none(101);
    none.SetSource(Dico(), id, Chaine());
    none.SetDestination((m_folder + "/none.zip").c_str());
    EXPECT_FALSE(none.Run()) << id;
    EXPECT_EQ(none.shown, std::vector<std::string>{"Aucune table \xE0 exporter."});
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/none.zip"));
  }
}

TEST_F(ExportDBInteractiveTest, ACancelLeavesNoArchiveAndKeepsAFileOfThatName) {
  for (int at : {0, 50, 95}) {
    {
      std::ofstream previous(m_zip);
      previous << "earlier";
    }
    ExportStopAt export_(at);
    export_.SetSource(Dico(), 0, Chaine());
    export_.SetDestination(m_zip.c_str());
    EXPECT_FALSE(export_.Run()) << at;
    EXPECT_TRUE(export_.WasCancelled()) << at;
    EXPECT_TRUE(export_.shown.empty()) << at;
    EXPECT_GE(export_.last, at);
    std::ifstream kept(m_zip);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "earlier") << at;
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"archive.zip"}) << at;
  }
}

TEST_F(ExportDBInteractiveTest, AnArchiveThatCannotBeWrittenIsSaid) {
  ExportStopAt export_(101);
  export_.SetSource(Dico(), 0, Chaine());
  const std::string missing = m_folder + "/missing/archive.zip";
  export_.SetDestination(missing.c_str());
  EXPECT_FALSE(export_.Run());
  EXPECT_FALSE(export_.WasCancelled());
  ASSERT_EQ(export_.shown.size(), 1u);
  EXPECT_NE(export_.shown[0].find(missing), std::string::npos);
  EXPECT_TRUE(FolderFiles().empty());
}

TEST_F(ExportDBInteractiveTest, TheSourcesOfTheTablesInDictionaryOrder) {
  ExportSourceDataBase base;
  EXPECT_EQ(BuildExportSourceDataBase(base, Dico(), 0, Chaine()), 0);
  ASSERT_EQ(base.GetCount(), 2);
  EXPECT_STREQ(base.GetTable(0).GetTitle().GetString(), "Articles");
  EXPECT_STREQ(base.GetTable(1).GetTitle().GetString(), "Familles");
  EXPECT_EQ(BuildExportSourceDataBase(base, nullptr, 0, Chaine()), -1);
}

}  // namespace
