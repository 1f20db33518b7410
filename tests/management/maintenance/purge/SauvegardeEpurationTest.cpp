// The backup and the archive made before a data purge: their names (one
// time, 24-hour hours, the company cleaned, a counter while a name is
// taken), their modes and folders, and what a cancel or a failure leaves.
#include "management/maintenance/purge/CSauvegardeEpuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/AppIdentity.h"
#include "framework/barquel/ESaveEngine.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/fixtures/ZipEntries.h"
#include "tests/management/app/DossierFixture.h"

namespace {

namespace fs = std::filesystem;

// A second before the end of 2018, in the local time zone.
const QDateTime kSauvTestWhen(QDate(2018, 12, 31), QTime(23, 59, 58));

unsigned SauvTestMode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

std::vector<std::string> SauvTestFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The dialog whose "Annuler" is pressed once the backup's writing shows
// `at` percent or more.
class SauvTestCancelling : public CSauvegardeEpuration {
 public:
  SauvTestCancelling(CWizArchivage& sheet, int at) : CSauvegardeEpuration(sheet), m_at(at) {}
  int m_calls = 0;
  QString m_caption;

 protected:
  bool OnBackupProgress(int percent) override {
    ++m_calls;
    m_caption = windowTitle();
    if (percent >= m_at && !m_pressed) {
      m_pressed = true;
      findChild<QPushButton*>(QStringLiteral("ctl2"))->click();
    }
    return CSauvegardeEpuration::OnBackupProgress(percent);
  }

 private:
  int m_at;
  bool m_pressed = false;
};

class PurgeBackup : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    SetAppShortName("DF");
    // Neither folder exists yet, nor their parents.
    m_sauvegardes = m_root + "/docs/Fenk/Sauvegardes";
    m_archives = m_root + "/docs/Fenk/Archives";
    SpecialZelkPath::Set(21, m_sauvegardes.c_str());
    SpecialZelkPath::Set(34, m_archives.c_str());
  }
  void TearDown() override {
    SpecialZelkPath::Reset();
    Dossier::TearDown();
  }
  std::string m_sauvegardes, m_archives;
};

TEST(PurgeBackupNames, OneTimeInTwentyFourHoursAndACounterWhileTheNameIsTaken) {
  EXPECT_EQ(std::string(CSauvegardeEpuration::FormatHorodatage(kSauvTestWhen).GetString()), "20181231235958");
  EXPECT_EQ(std::string(CSauvegardeEpuration::FormatHorodatage(QDateTime(QDate(2019, 2, 28), QTime(0, 0, 1)))
                            .GetString()),
            "20190228000001");
  char pattern[] = "/tmp/purge-names-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  const auto reserve = [&](const char* company) {
    return std::string(
        CSauvegardeEpuration::ReserverNom(folder.c_str(), "SAV", "DF", company, "20181231235958").GetString());
  };
  const std::string first = reserve("Durand/Fils: \"Cie\"");
  ASSERT_FALSE(first.empty());
  const std::string name = fs::path(first).filename();
  EXPECT_EQ(name.rfind("SAV-DF-Durand", 0), 0u) << name;
  EXPECT_EQ(name.find_first_of("/:\"*?<>|\\"), std::string::npos) << name;
  EXPECT_EQ(SauvTestMode(first), 0600u);
  const std::string second = reserve("Durand/Fils: \"Cie\"");
  EXPECT_EQ(fs::path(second).filename(), name.substr(0, name.size() - 4) + "(1).zip");
  EXPECT_EQ(SauvTestFiles(folder).size(), 2u);
  // A folder that does not exist gives no name.
  EXPECT_TRUE(CSauvegardeEpuration::ReserverNom((folder + "/none").c_str(), "SAV", "DF", "X", "1").IsEmpty());
  fs::remove_all(folder);
}

TEST_F(PurgeBackup, BothFilesArePrivateAndASecondRunInTheSameSecondKeepsTheFirst) {
  CWizArchivage sheet(false, nullptr);
  CSauvegardeEpuration dialog(sheet);
  ASSERT_EQ(dialog.Run(m_path.c_str(), "Durand & Fils", kSauvTestWhen), 0u);
  const std::string sav = "SAV-DF-Durand & Fils-20181231235958.zip";
  const std::string archi = "ARCHI-DF-Durand & Fils-20181231235958.zip";
  EXPECT_EQ(std::string(dialog.GetBackupPath().GetString()), m_sauvegardes + "/" + sav);
  EXPECT_EQ(std::string(dialog.GetArchivePath().GetString()), m_archives + "/" + archi);
  EXPECT_EQ(SauvTestFiles(m_sauvegardes), std::vector<std::string>{sav});
  EXPECT_EQ(SauvTestFiles(m_archives), std::vector<std::string>{archi});
  EXPECT_EQ(SauvTestMode(m_sauvegardes + "/" + sav), 0600u);
  EXPECT_EQ(SauvTestMode(m_archives + "/" + archi), 0600u);
  EXPECT_EQ(SauvTestMode(m_sauvegardes), 0700u);
  EXPECT_EQ(SauvTestMode(m_archives), 0700u);
  // The backup holds the dossier's database, the archive its tables.
  const auto saved = ZipArchiveEntriesByName(m_sauvegardes + "/" + sav);
  EXPECT_TRUE(std::any_of(saved.begin(), saved.end(),
                          [](const auto& entry) { return entry.first.find("tralon.db") != std::string::npos; }));
  EXPECT_TRUE(ZipArchiveEntriesByName(m_archives + "/" + archi).count("Infos.csv"));
  EXPECT_EQ(std::string(dialog.MessageText(0).GetString()),
            "R\xE9pertoire de la sauvegarde : \n " + m_sauvegardes + "/" + sav +
                "\n\nR\xE9pertoire de l'archive : \n " + m_archives + "/" + archi);
  EXPECT_TRUE(m_app->IsDossierOpen());
  const auto size = fs::file_size(m_sauvegardes + "/" + sav);

  CSauvegardeEpuration again(sheet);
  ASSERT_EQ(again.Run(m_path.c_str(), "Durand & Fils", kSauvTestWhen), 0u);
  EXPECT_EQ(SauvTestFiles(m_sauvegardes),
            (std::vector<std::string>{"SAV-DF-Durand & Fils-20181231235958(1).zip", sav}));
  EXPECT_EQ(SauvTestFiles(m_archives),
            (std::vector<std::string>{"ARCHI-DF-Durand & Fils-20181231235958(1).zip", archi}));
  EXPECT_EQ(fs::file_size(m_sauvegardes + "/" + sav), size);
}

TEST_F(PurgeBackup, AnnulerDuringTheBackupLeavesNoFileAndTheDossierOpen) {
  for (const int at : {0, 1}) {
    SCOPED_TRACE(at);
    CWizArchivage sheet(false, nullptr);
    SauvTestCancelling dialog(sheet, at);
    EXPECT_EQ(dialog.Run(m_path.c_str(), "Durand & Fils", kSauvTestWhen),
              unsigned{CSauvegardeEpuration::IDS_ECHEC_SAUVEGARDE});
    EXPECT_GT(dialog.m_calls, 0);
    EXPECT_EQ(dialog.m_caption, QStringLiteral("Sauvegarde des données en cours..."));
    EXPECT_EQ(dialog.GetBackupResult(), ESaveEngine::resultCancelled);
    EXPECT_EQ(std::string(dialog.MessageText(CSauvegardeEpuration::IDS_ECHEC_SAUVEGARDE).GetString()),
              "Impossible de lancer l'\xE9puration des donn\xE9" "es. La sauvegarde a \xE9" "chou\xE9.");
    EXPECT_TRUE(SauvTestFiles(m_sauvegardes).empty());
    EXPECT_TRUE(SauvTestFiles(m_archives).empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(m_app->IsDossierOpen());
  }
}

TEST_F(PurgeBackup, AFailureOfEitherStepStopsWithItsMessageAndLeavesNothingOfIt) {
  // A folder without a database: the backup fails, nothing is left.
  CWizArchivage sheet(false, nullptr);
  const std::string empty = m_root + "/empty";
  fs::create_directories(empty);
  CSauvegardeEpuration none(sheet);
  EXPECT_EQ(none.Run(empty.c_str(), "X", kSauvTestWhen), unsigned{CSauvegardeEpuration::IDS_ECHEC_SAUVEGARDE});
  EXPECT_EQ(none.GetBackupResult(), ESaveEngine::resultNoDatabase);
  EXPECT_TRUE(SauvTestFiles(m_sauvegardes).empty());
  EXPECT_TRUE(SauvTestFiles(m_archives).empty());

  // An archives folder that cannot be made: nothing is written at all.
  const std::string file = m_root + "/afile";
  { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
  SpecialZelkPath::Set(34, (file + "/Archives").c_str());
  CSauvegardeEpuration noFolder(sheet);
  EXPECT_EQ(noFolder.Run(m_path.c_str(), "X", kSauvTestWhen), unsigned{CSauvegardeEpuration::IDS_ECHEC_ARCHIVAGE});
  EXPECT_EQ(std::string(noFolder.MessageText(CSauvegardeEpuration::IDS_ECHEC_ARCHIVAGE).GetString()),
            "Impossible de lancer l'\xE9puration des donn\xE9" "es. L'archivage a \xE9" "chou\xE9.");
  EXPECT_TRUE(SauvTestFiles(m_sauvegardes).empty());
}

}  // namespace
