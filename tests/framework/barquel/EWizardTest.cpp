// The wizards driven as a user does: paths typed, Next pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <fstream>

#include "Dossier.h"
#include "framework/barquel/ESaveData.h"
#include "framework/barquel/ESavedFiles.h"
#include "framework/barquel/EWizRestore.h"
#include "framework/barquel/EWizSave.h"
#include "framework/barquel/ZelkSaveRestoreApp.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

void App() {
  static int argc = 1;
  static char name[] = "test_framework_barquel";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// The application side: closes the test's dossier when asked.
class TestApp : public ZelkSaveRestoreApp {
 public:
  explicit TestApp(std::unique_ptr<Dossier>& dossier) : m_dossier(dossier) { Register(this); }
  ~TestApp() override { Register(nullptr); }
  bool SaveDossier(const Chaine&, bool) override { return false; }
  void CloseSociety() override {
    ++closed;
    m_dossier.reset();
  }
  int closed = 0;

 private:
  std::unique_ptr<Dossier>& m_dossier;
};

QLineEdit* Edit(QWidget* wizard, const char* name) { return wizard->findChild<QLineEdit*>(name); }
QString Result(QWidget* wizard) { return wizard->findChild<QLabel*>("result")->text(); }

class EWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    dossierFolder = fs::path(folder.Path()) / "dossier";
    dossier = std::make_unique<Dossier>(dossierFolder.string());
    ASSERT_TRUE(dossier->IsOpen());
    archive = QString::fromStdString((fs::path(folder.Path()) / "sauvegarde.zip").string());
  }

  long Count() {
    EDataTable table(sample::id, dossier->Schema());
    return table.GetNbDatas(true);
  }
  void Insert(const char* code) {
    EDataTable table(sample::id, dossier->Schema());
    table.InitBuffer();
    PutText(table.GetBuffer(), sample::code, 11, code);
    ASSERT_GE(table.Insert(), 0);
  }

  TestFolder folder;
  fs::path dossierFolder;
  std::unique_ptr<Dossier> dossier;
  QString archive;
};

TEST_F(EWizardTest, BackupThenRestoreOverTheOpenDossier) {
  Insert("A1");
  ESavedFiles files;
  ESaveData data(&files);
  data.SetPathDossier(dossierFolder.c_str());
  EWizSave save(&data);
  // The open dossier is offered, with an archive named after it.
  EXPECT_EQ(Edit(&save, "dossier")->text().toStdString(), dossierFolder.string());
  EXPECT_TRUE(Edit(&save, "archive")->text().endsWith(".zip"));
  Edit(&save, "archive")->setText(archive);
  save.restart();
  save.next();
  EXPECT_EQ(save.currentId(), EWizSave::pageResult);
  EXPECT_TRUE(data.IsSuccess());
  EXPECT_EQ(FromQString(Result(&save)), Chaine("La sauvegarde du dossier est terminée."));
  EXPECT_EQ(data.GetArchivePath(), FromQString(archive));
  EXPECT_GE(files.GetCount(), 1);

  Insert("B2");
  ASSERT_EQ(Count(), 2);
  TestApp app(dossier);
  EWizRestore restore;
  restore.SetOpenSociety(dossierFolder.c_str());
  Edit(&restore, "archive")->setText(archive);
  restore.restart();
  restore.next();
  EXPECT_EQ(app.closed, 1);
  EXPECT_EQ(FromQString(Result(&restore)), Chaine("La restauration du dossier est terminée."));
  dossier = std::make_unique<Dossier>(dossierFolder.string(), false);
  ASSERT_TRUE(dossier->IsOpen());
  EXPECT_EQ(Count(), 1);
}

// On a new account the documents folder does not exist yet: the default
// archive goes there all the same, and a folder that cannot be made is
// named.
TEST_F(EWizardTest, TheDefaultArchiveGoesIntoTheDocumentsFolderMadeWhenMissing) {
  const fs::path documents = fs::path(folder.Path()) / "compte" / "Mes documents";
  ScopedEnv xdg("XDG_DOCUMENTS_DIR", documents.c_str());
  ESavedFiles files;
  ESaveData data(&files);
  data.SetPathDossier(dossierFolder.c_str());
  {
    EWizSave save(&data);
    const QString proposed = Edit(&save, "archive")->text();
    EXPECT_TRUE(proposed.startsWith(QString::fromStdString(documents.string()) + "/dossier_")) << proposed.toStdString();
    save.restart();
    save.next();
    EXPECT_TRUE(data.IsSuccess()) << Result(&save).toStdString();
    EXPECT_TRUE(fs::is_regular_file(FromQString(proposed).GetString()));
  }
  // A file stands where the folder should be: the failure names the folder.
  fs::remove_all(documents);
  std::ofstream(documents.string()) << "un fichier";
  EWizSave save(&data);
  save.restart();
  save.next();
  EXPECT_FALSE(data.IsSuccess());
  const std::string said = FromQString(Result(&save)).GetString();
  EXPECT_NE(said.find("La sauvegarde du dossier a échoué."), std::string::npos) << said;
  EXPECT_NE(said.find("Le répertoire " + documents.string() + " ne peut pas être créé"), std::string::npos) << said;
}

TEST_F(EWizardTest, BadArchiveLeavesTheOpenDossierOpen) {
  std::ofstream(archive.toStdString()) << "not a zip";
  TestApp app(dossier);
  EWizRestore restore;
  restore.SetOpenSociety(dossierFolder.c_str());
  Edit(&restore, "archive")->setText(archive);
  restore.restart();
  restore.next();
  EXPECT_EQ(app.closed, 0);
  EXPECT_TRUE(Result(&restore).contains(QString::fromUtf16(u"Impossible de lire")));
}

}  // namespace
