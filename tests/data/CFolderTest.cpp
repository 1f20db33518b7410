#include "data/CFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/EAppServices.h"
#include "framework/quenti/EIniFile.h"
#include "TestAppServices.h"

namespace fs = std::filesystem;

namespace {

using S = EAppServices;

// An application whose Shift key the test holds.
class ShiftApp : public TestAppServices {
 public:
  bool IsShiftKeyDown() const override { return shift; }
  void ShowLongOperation(const Chaine&) override { ++waits; }
  int TaskMessageBox(QWidget*, const Chaine&, int, const Chaine&, int, int) override { return kIdNo; }
  bool shift = false;
  int waits = 0;
};

void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

Chaine C(const fs::path& path) { return Chaine(path.c_str()); }

// A dossier "Boutique" made by the program, with its trash, in a folder of
// its own.
class CFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/cfolder-XXXXXX";
    m_root = mkdtemp(name);
    const char* old = getenv("XDG_DATA_HOME");
    if (old) m_oldData = old;
    m_hadData = old != nullptr;
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    m_dossier = m_root / "Boutique";
    m_trash = m_root / "data" / "Trash" / "files";
    ASSERT_TRUE(m_folder.Create(C(m_dossier), "Boutique", 5, 0, ""));
    m_ini = m_dossier / "Boutique.fenk";
    S::Register(&m_app);
  }
  void TearDown() override {
    S::Register(nullptr);
    if (m_hadData)
      setenv("XDG_DATA_HOME", m_oldData.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    fs::remove_all(m_root);
  }
  // A fiscal year holding the files of a dossier's data folder.
  fs::path AddFiscalYear(const char* name) {
    const fs::path year = m_dossier / name;
    fs::create_directories(year);
    for (const char* file : {"tralon.db", "tralon.db-wal", "tralon.dic", "tralon.lck", "Exemple.BTR", "a.zip"})
      Touch(year / file);
    return year;
  }

  fs::path m_root, m_dossier, m_trash, m_ini;
  bool m_hadData = false;
  std::string m_oldData;
  ShiftApp m_app;
  CFolder m_folder;
};

}  // namespace

TEST_F(CFolderTest, ValidOnlyForTheProgramAndNotNewerThanIt) {
  EXPECT_TRUE(m_folder.IsCreated());
  EXPECT_TRUE(m_folder.IsFolderOfProgram());
  CFolder folder;
  EXPECT_TRUE(folder.IsValidFolder(C(m_ini), 5));
  EXPECT_TRUE(folder.IsValidFolder(C(m_ini), 6));
  EXPECT_FALSE(folder.IsValidFolder(C(m_ini), 4));  // made by a newer version
  EXPECT_TRUE(folder.IsValidFolder(C(m_ini), 0xFFFF));
  EXPECT_FALSE(folder.IsValidFolder("", 5));
  EXPECT_FALSE(folder.IsValidFolder(C(m_dossier / "*.fenk"), 5));
  EXPECT_FALSE(folder.IsValidFolder(C(m_dossier / "Autre.fenk"), 5));
  EXPECT_FALSE(folder.IsCreated());

  // The related program's dossiers are the program's too; others only
  // with 0xFFFF.
  EIniFile ini(C(m_ini));
  ASSERT_TRUE(ini.WritePrivateProfileStringA("General", "Application", "TRALON"));
  EXPECT_TRUE(folder.IsValidFolder(C(m_ini), 5));
  ASSERT_TRUE(ini.WritePrivateProfileStringA("General", "Application", "Veduva"));
  EXPECT_FALSE(folder.IsValidFolder(C(m_ini), 5));
  EXPECT_TRUE(folder.IsValidFolder(C(m_ini), 0xFFFF));
  // No key: no dossier.
  ASSERT_TRUE(ini.WritePrivateProfileStringA("General", "Key", "0"));
  EXPECT_FALSE(folder.IsValidFolder(C(m_ini), 0xFFFF));
}

TEST_F(CFolderTest, DossierGoesToTheTrashWithoutAQuestion) {
  AddFiscalYear("Fenk.0");
  AddFiscalYear("Fenk.1");
  Touch(m_dossier / "infos.btr");
  EMessageRecorder recorder;
  ASSERT_EQ(m_folder.GetLastFiscalYear(), 1);
  ASSERT_TRUE(m_folder.DeleteFolderFiles());
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_FALSE(fs::exists(m_dossier));
  EXPECT_GT(m_app.waits, 0);
  for (const char* file : {"tralon.db", "tralon.db.2", "Exemple.BTR", "a.zip.2", "Boutique.fenk", "infos.btr"})
    EXPECT_TRUE(fs::exists(m_trash / file)) << file;
}

TEST_F(CFolderTest, ShiftRemovesForGood) {
  AddFiscalYear("Fenk.0");
  m_app.shift = true;
  ASSERT_TRUE(m_folder.DeleteFolderFiles());
  EXPECT_FALSE(fs::exists(m_dossier));
  EXPECT_FALSE(fs::exists(m_trash / "tralon.db"));
  EXPECT_FALSE(fs::exists(m_trash / "Boutique.fenk"));
}

TEST_F(CFolderTest, UnknownFilesAreRemovedOnlyWhenTheUserSaysYes) {
  const fs::path year = AddFiscalYear("Fenk.0");
  Touch(year / "notes.txt");
  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(S::kIdNo);
    EXPECT_FALSE(m_folder.DeleteFolderFiles());
    ASSERT_EQ(recorder.Messages().size(), 1u);
    const ERecordedMessage& message = recorder.Messages()[0];
    EXPECT_NE(message.content.Find("Il reste des fichiers d'origine inconnue dans le répertoire"), -1);
    EXPECT_NE(message.content.Find(C(year)), -1);
    EXPECT_EQ(message.buttons, S::kTaskButtonYes | S::kTaskButtonNo);
    EXPECT_EQ(message.icon, S::kTaskIconInformation);
  }
  // The known files are gone, the unknown one and the dossier stay.
  EXPECT_FALSE(fs::exists(year / "tralon.db"));
  EXPECT_TRUE(fs::exists(year / "notes.txt"));
  EXPECT_TRUE(fs::exists(m_ini));
  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(S::kIdYes);
    EXPECT_TRUE(m_folder.DeleteFiscalYearFiles(0));
  }
  EXPECT_FALSE(fs::exists(year));
  EXPECT_TRUE(fs::exists(m_trash / "Fenk.0" / "notes.txt"));
  EXPECT_TRUE(fs::exists(m_ini));
}

TEST_F(CFolderTest, FiscalYearOutsideTheDossierIsRefused) {
  const fs::path outside = m_root / "Documents";
  fs::create_directories(outside);
  Touch(outside / "compta.db");
  Touch(outside / "lettre.txt");
  EIniFile ini(C(m_ini));
  for (const std::string& named : {std::string("../Documents"), outside.string()}) {
    SCOPED_TRACE(named);
    ASSERT_TRUE(ini.WritePrivateProfileStringA("Exercices", "Fenk.0", named.c_str()));
    EMessageRecorder recorder;
    recorder.QueueAnswer(S::kIdYes);
    EXPECT_FALSE(m_folder.DeleteFiscalYearFiles(0));
    EXPECT_FALSE(m_folder.DeleteFolderFiles());
    EXPECT_TRUE(recorder.Messages().empty());
  }
  // A link inside the dossier that leads outside is refused as well.
  ASSERT_TRUE(ini.WritePrivateProfileStringA("Exercices", "Fenk.0", "Lien"));
  fs::create_directory_symlink(outside, m_dossier / "Lien");
  EXPECT_FALSE(m_folder.DeleteFolderFiles());
  ASSERT_TRUE(ini.WritePrivateProfileStringA("Exercices", "Fenk.0", nullptr));
  fs::remove(m_dossier / "Lien");
  fs::create_directory_symlink(outside, m_dossier / "Fenk.0");
  EXPECT_FALSE(m_folder.DeleteFolderFiles());

  EXPECT_TRUE(fs::exists(outside / "compta.db"));
  EXPECT_TRUE(fs::exists(outside / "lettre.txt"));
  EXPECT_TRUE(fs::exists(m_ini));
}

TEST_F(CFolderTest, DossierWithoutFiscalYearLosesItsFilesAndFolder) {
  Touch(m_dossier / "infos.btr");
  ASSERT_EQ(m_folder.GetLastFiscalYear(), -1);
  ASSERT_TRUE(m_folder.DeleteFolderFiles());
  EXPECT_FALSE(fs::exists(m_dossier));
  EXPECT_TRUE(fs::exists(m_trash / "infos.btr"));
}
