// The wizards driven as a user does: paths typed, Next pressed.
#include <gtest/gtest.h>
#include <zip.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <fstream>
#include <map>
#include <sstream>

#include "Dossier.h"
#include "framework/barquel/ESaveData.h"
#include "framework/barquel/ESaveEngine.h"
#include "framework/barquel/ESavedFiles.h"
#include "framework/barquel/EWizRestore.h"
#include "framework/barquel/EWizSave.h"
#include "framework/barquel/ZelkSaveRestoreApp.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "tests/fixtures/ScopedEnv.h"

namespace e_wizard_test {

namespace {

namespace fs = std::filesystem;

void App() {
  static int argc = 1;
  static char name[] = "test_framework_barquel";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// The application side: closes the test's dossier when asked, and answers
// the questions with `answer`.
class TestApp : public ZelkSaveRestoreApp {
 public:
  explicit TestApp(std::unique_ptr<Dossier>& dossier) : m_dossier(dossier) { Register(this); }
  ~TestApp() override { Register(nullptr); }
  bool SaveDossier(const Chaine&, bool) override { return false; }
  void CloseSociety() override {
    ++closed;
    m_dossier.reset();
  }
  bool AskYesNo(QWidget*, const Chaine& question) override {
    questions.push_back(question);
    return answer;
  }
  int closed = 0;
  bool answer = false;
  std::vector<Chaine> questions;

 private:
  std::unique_ptr<Dossier>& m_dossier;
};

QLineEdit* Edit(QWidget* wizard, const char* name) { return wizard->findChild<QLineEdit*>(name); }
QString Result(QWidget* wizard) { return wizard->findChild<QLabel*>("result")->text(); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The regular files below `root` with their contents, but lock files and
// journals.
std::map<std::string, std::string> Files(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && entry.path().extension() != ".lck" && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      files[entry.path().lexically_relative(root).string()] = ReadFile(entry.path());
  }
  return files;
}

const char kRestored[] = "La restauration du dossier est terminée.";

class EWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    dossierFolder = fs::path(folder.Path()) / "dossier";
    dossier = std::make_unique<Dossier>(dossierFolder.string());
    ASSERT_TRUE(dossier->IsOpen());
    std::ofstream(dossierFolder / "Societe.fenk") << "[General]\n";
    archive = QString::fromStdString((fs::path(folder.Path()) / "sauvegarde.zip").string());
  }

  // A backup of the dossier as it stands, through the engine.
  void Backup() {
    ASSERT_EQ(ESaveEngine::Backup(Chaine(dossierFolder.c_str()), FromQString(archive), nullptr),
              ESaveEngine::resultOk);
  }

  // Writes the archive: the entries by name and data, compressed by `method`.
  void WriteZip(const std::vector<std::pair<std::string, std::string>>& entries, zip_int32_t method) {
    int error = 0;
    zip_t* zip = zip_open(archive.toStdString().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
      const zip_int64_t index = zip_file_add(zip, name.c_str(), zip_source_buffer(zip, data.data(), data.size(), 0), 0);
      ASSERT_GE(index, 0);
      zip_set_file_compression(zip, index, method, 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
  }

  // The restore wizard on the open dossier, `folder` typed as where to
  // restore (none: the open dossier's), Next pressed.
  void Restore(EWizRestore& wizard, const fs::path& target = fs::path()) {
    wizard.SetOpenSociety(dossierFolder.c_str());
    Edit(&wizard, "archive")->setText(archive);
    if (!target.empty()) Edit(&wizard, "dossier")->setText(QString::fromStdString(target.string()));
    wizard.restart();
    wizard.next();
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
  app.answer = true;
  EWizRestore restore;
  Restore(restore);
  // The user was asked, the folder named, before the dossier was closed.
  ASSERT_EQ(app.questions.size(), 1u);
  EXPECT_EQ(app.questions[0], Chaine("Le répertoire « ") + dossierFolder.c_str() +
                                  " » contient déjà un dossier.\nVoulez-vous remplacer ses fichiers par ceux du "
                                  "fichier de sauvegarde ?");
  EXPECT_EQ(app.closed, 1);
  EXPECT_EQ(FromQString(Result(&restore)), Chaine(kRestored));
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

TEST_F(EWizardTest, DossierReplacedOnlyWhenTheUserSaysSo) {
  Insert("A1");
  Backup();
  Insert("B2");
  const auto before = Files(dossierFolder);
  TestApp app(dossier);
  EWizRestore restore;
  Restore(restore);
  EXPECT_EQ(app.questions.size(), 1u);
  // Still on the first page, the dossier open and as it was.
  EXPECT_EQ(restore.currentId(), EWizRestore::pageChoose);
  EXPECT_EQ(app.closed, 0);
  ASSERT_TRUE(dossier);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Files(dossierFolder), before);
  EXPECT_TRUE(Result(&restore).isEmpty());

  // Without an application nobody is asked: never replaced.
  ZelkSaveRestoreApp::Register(nullptr);
  EWizRestore alone;
  Restore(alone);
  EXPECT_EQ(alone.currentId(), EWizRestore::pageChoose);
  EXPECT_EQ(Files(dossierFolder), before);
}

TEST_F(EWizardTest, NewFolderBesideOrdinaryFilesIsMadeAndTheyStay) {
  // The archive among the user's files; the restore typed as a folder of
  // theirs that does not exist yet.
  const fs::path saves = fs::path(folder.Path()) / "Sauvegardes";
  fs::create_directories(saves / "2023");
  std::ofstream(saves / "facture.pdf") << "%PDF";
  std::ofstream(saves / "2023" / "notes.txt") << "juin";
  archive = QString::fromStdString((saves / "sauvegarde.zip").string());
  Backup();
  const auto before = Files(saves);
  TestApp app(dossier);
  EWizRestore restore;
  Restore(restore, saves / "restauration");
  EXPECT_TRUE(app.questions.empty());
  EXPECT_EQ(app.closed, 0);
  EXPECT_EQ(FromQString(Result(&restore)), Chaine(kRestored));
  auto after = Files(saves);
  for (const auto& [name, data] : before) EXPECT_EQ(after[name], data) << name;
  EXPECT_TRUE(fs::is_regular_file(saves / "restauration" / "tralon.db"));
  EXPECT_TRUE(fs::is_regular_file(saves / "restauration" / "Societe.fenk"));
}

TEST_F(EWizardTest, FolderOfOrdinaryFilesIsRefusedAndNamed) {
  Backup();
  const fs::path documents = fs::path(folder.Path()) / "Documents";
  fs::create_directories(documents);
  std::ofstream(documents / "lettre.odt") << "lettre";
  const auto before = Files(documents);
  TestApp app(dossier);
  app.answer = true;
  EWizRestore restore;
  Restore(restore, documents);
  EXPECT_TRUE(app.questions.empty());
  EXPECT_EQ(app.closed, 0);
  EXPECT_EQ(FromQString(Result(&restore)),
            Chaine("La restauration du dossier a échoué.\nLe répertoire « ") + documents.c_str() +
                " » contient déjà des fichiers et n'est pas celui d'un dossier : rien n'y est restauré. Choisissez un "
                "répertoire vide, un nouveau répertoire ou le répertoire du dossier à remplacer.");
  EXPECT_EQ(Files(documents), before);
}

TEST_F(EWizardTest, RestoreFailingHalfwayPutsTheDossierBackAndSaysSo) {
  Insert("A1");
  // An archive whose second entry is damaged: its checksum fails once the
  // first entry is unpacked.
  const std::string db = ReadFile(dossierFolder / "tralon.db");
  const std::string marker = "stored text of the second entry, long enough to find";
  WriteZip({{"tralon.db", db}, {"Societe.fenk", marker}}, ZIP_CM_STORE);
  std::string bytes = ReadFile(archive.toStdString());
  const size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'X';
  std::ofstream(archive.toStdString(), std::ios::binary | std::ios::trunc) << bytes;
  Insert("B2");
  TestApp app(dossier);
  app.answer = true;
  EWizRestore restore;
  Restore(restore);
  EXPECT_EQ(app.closed, 1);
  const auto after = Files(dossierFolder);
  EXPECT_EQ(FromQString(Result(&restore)),
            Chaine("La restauration du dossier a échoué.\nImpossible de lire le fichier de sauvegarde ou les "
                   "fichiers du dossier."));
  EXPECT_EQ(after.at("Societe.fenk"), "[General]\n");
  dossier = std::make_unique<Dossier>(dossierFolder.string(), false);
  ASSERT_TRUE(dossier->IsOpen());
  EXPECT_EQ(Count(), 2);
}

TEST_F(EWizardTest, ArchiveBeyondTheLimitsIsRefusedAndLeavesNothing) {
  const std::string db = ReadFile(dossierFolder / "tralon.db");
  WriteZip({{"tralon.db", db}, {"zeros.bin", std::string((1 << 20) + 1, '\0')}}, ZIP_CM_DEFLATE);
  TestApp app(dossier);
  EWizRestore restore;
  const fs::path fresh = fs::path(folder.Path()) / "restauration";
  const ESaveEngine::Limits limits = {100, 1 << 20};
  ESaveEngine::SetLimits(&limits);
  Restore(restore, fresh);
  ESaveEngine::SetLimits(nullptr);
  EXPECT_EQ(FromQString(Result(&restore)),
            Chaine("La restauration du dossier a échoué.\nLe fichier de sauvegarde contient un fichier trop "
                   "volumineux : il n'est pas restauré."));
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(app.closed, 0);
}

}  // namespace

}  // namespace e_wizard_test
