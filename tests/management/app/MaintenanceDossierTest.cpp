// The maintenance commands on a dossier the application opened: backup and
// restore through their wizards, the rebuild through its dialog, as a user
// drives them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWizard>
#include <filesystem>
#include <fstream>
#include <functional>

#include "base/AppIdentity.h"
#include "data/CFolder.h"
#include "data/reorg/TralonLoader.h"
#include "framework/dravik/CDlgSauvegarderDossier.h"
#include "framework/heddon/EEventLog.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/wistral/EWistral.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CTralonApp.h"
#include "framework/qt/GDocument.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/app/DossierFixture.h"

namespace maintenance_dossier_test {

namespace {

namespace fs = std::filesystem;

constexpr int kClient = 1190;

// The dictionary taken from the build; its exclusive use can be refused
// while the database's is granted, as when another station holds the
// dictionary alone.
class Loader : public TralonLoader {
 public:
  Loader(const Chaine& dataFolder, const bool& refuse)
      : TralonLoader(dataFolder + "/tralon.dic", TRALON_DIC, Chaine(), Chaine()), m_refuse(refuse) {}
  bool SetExclusive(bool exclusive) override {
    return !(exclusive && m_refuse) && TralonLoader::SetExclusive(exclusive);
  }

 private:
  const bool& m_refuse;
};

// The program with its dictionary taken from the build.
class App : public CTralonApp {
 public:
  bool refuseDictionary = false;

 protected:
  std::unique_ptr<TralonLoader> NewDicoLoader(const Chaine& dataFolder) override {
    return std::make_unique<Loader>(dataFolder, refuseDictionary);
  }
};

class Document : public GDocument {
 public:
  explicit Document(bool& closed) : m_closed(closed) {}
  Chaine GetTitle() const override { return "Client C1"; }
  bool IsModified() const override { return true; }
  bool DoSave() override { return true; }
  void OnCloseDocument() override { m_closed = true; }

 private:
  bool& m_closed;
};

// Fills a wizard's archive path, runs its work and finishes it, or cancels
// it when it stayed on its first page.
void RunWizard(const std::string& archive) {
  OnNextModal([archive](QWidget* modal) {
    auto* wizard = qobject_cast<QWizard*>(modal);
    ASSERT_NE(wizard, nullptr);
    wizard->findChild<QLineEdit*>("archive")->setText(QString::fromStdString(archive));
    const int first = wizard->currentId();
    wizard->next();
    if (wizard->currentId() == first)
      wizard->reject();
    else
      wizard->accept();
  });
}

// Answers the backup proposal with `button`, noting that it was shown; with
// Yes, the backup wizard then writes `archive`.
void AnswerProposal(QDialogButtonBox::StandardButton button, bool& shown, const std::string& archive = {}) {
  OnNextModal([button, &shown, archive](QWidget* modal) {
    ASSERT_EQ(modal->objectName(), QStringLiteral("dlg62800"));
    shown = true;
    if (!archive.empty()) RunWizard(archive);
    modal->findChild<QDialogButtonBox*>()->button(button)->click();
  });
}

// Ticks the group of row `row` in the rebuild dialog and presses OK.
void RebuildGroup(int row) {
  OnNextModal([row](QWidget* modal) {
    auto* list = modal->findChild<QListWidget*>("ctl25715");
    ASSERT_NE(list, nullptr);
    list->item(row)->setCheckState(Qt::Checked);
    modal->findChild<QPushButton*>("ctl1")->click();
  });
}

class MaintenanceDossier : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    char name[] = "/tmp/maintenance-dossier-XXXXXX";
    m_root = mkdtemp(name);
    setenv("XDG_DATA_HOME", (m_root + "/home").c_str(), 1);
    m_data = m_root + "/Societe/Fenk.0";
    fs::create_directories(m_data);
    {
      DDicoHandler dico;
      ASSERT_TRUE(dico.Load(TRALON_DIC));
      ASSERT_TRUE(dico.Save(0, (m_data + "/tralon.dic").c_str(), 0));
      ESchema schema;
      ASSERT_TRUE(schema.Open(&dico, m_data.c_str(), true));
      for (const char* code : {"C1", "C2"}) ASSERT_TRUE(InsertClient(&schema, code));
    }
    CFolder folder;
    ASSERT_TRUE(folder.Create((m_root + "/Societe").c_str(), "Test", 1, 0, ""));
    m_path = folder.GetPath().GetString();
    m_app = std::make_unique<App>();
    ASSERT_TRUE(m_app->OpenDossier(m_path.c_str()));
  }
  void TearDown() override {
    m_app.reset();
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(m_root);
  }

  static bool InsertClient(ESchema* schema, const char* code) {
    EDataTable clients(kClient, schema);
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()), code);
    return clients.Insert() >= 0;
  }
  // The customer codes of the open dossier, in code order.
  static std::string Clients() {
    EDataTable clients(kClient, ESchema::GetCurrent());
    std::string codes;
    for (long pos = clients.GetFirst(0); pos >= 0; pos = clients.GetNext())
      codes += std::string(static_cast<const char*>(clients.GetBuffer())) + ";";
    return codes;
  }
  // The kinds of the events in the dossier's log.
  static std::string Events() { return dossier_fixture::EventKinds(); }
  std::string UsageLog() const {
    std::ifstream in(m_app->GetStatsLog().GetPath().GetString());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool HasDocument() const { return m_app->GetDocumentCount() > 0; }

  std::string m_root, m_data, m_path;
  std::unique_ptr<App> m_app;
  EMessageRecorder m_messages;
};

TEST_F(MaintenanceDossier, BackupThenRestoreGivesTheRecordsBack) {
  const std::string archive = m_root + "/sauvegarde.zip";
  RunWizard(archive);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_SAUVEGARDE));
  ASSERT_TRUE(fs::exists(archive));
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_NE(UsageLog().find("\t-11\n"), std::string::npos);

  ASSERT_TRUE(InsertClient(ESchema::GetCurrent(), "C3"));
  ASSERT_EQ(Clients(), "C1;C2;C3;");
  bool closed = false;
  m_app->AddDocument(std::make_unique<Document>(closed));
  m_messages.QueueAnswer(EAppServices::kIdNo);   // do not save the open record
  m_messages.QueueAnswer(EAppServices::kIdYes);  // replace the dossier
  RunWizard(archive);
  m_app->ExecuteCommand(CTralonApp::ID_RESTAURATION);
  // The save question, then whether to replace the dossier, named.
  ASSERT_EQ(m_messages.Messages().size(), 2u);
  const ERecordedMessage& replace = m_messages.Messages()[1];
  EXPECT_EQ(replace.content, Chaine("Le répertoire « ") + (m_root + "/Societe").c_str() +
                                 " » contient déjà un dossier.\nVoulez-vous remplacer ses fichiers par ceux du "
                                 "fichier de sauvegarde ?");
  EXPECT_EQ(replace.buttons, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo);
  EXPECT_EQ(replace.defaultButton, EAppServices::kTaskButtonNo);
  EXPECT_TRUE(closed);
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(Clients(), "C1;C2;");
  EXPECT_NE(UsageLog().find("\t-12\n"), std::string::npos);
}

TEST_F(MaintenanceDossier, RestoreOverTheDossierDeclinedChangesNothing) {
  const std::string archive = m_root + "/sauvegarde.zip";
  RunWizard(archive);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_SAUVEGARDE));
  ASSERT_TRUE(InsertClient(ESchema::GetCurrent(), "C3"));
  m_messages.Clear();
  RunWizard(archive);
  m_app->ExecuteCommand(CTralonApp::ID_RESTAURATION);  // the question answered by its default: No
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(Clients(), "C1;C2;C3;");
  EXPECT_EQ(UsageLog().find("\t-12"), std::string::npos);
}

TEST_F(MaintenanceDossier, RestoreOfAnArchiveLeavingTheFolderIsRefused) {
  const std::string archive = m_root + "/piege.zip";
  const std::string db = m_data + "/tralon.db";
  {
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    zip_file_add(zip, "Fenk.0/tralon.db", zip_source_file(zip, db.c_str(), 0, -1), 0);
    static const char evil[] = "not for you";
    zip_file_add(zip, "../../evil.txt", zip_source_buffer(zip, evil, sizeof evil, 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
  }
  RunWizard(archive);
  m_app->ExecuteCommand(CTralonApp::ID_RESTAURATION);
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(Clients(), "C1;C2;");
  EXPECT_FALSE(fs::exists(m_root + "/evil.txt"));
  EXPECT_FALSE(fs::exists(fs::path(m_root).parent_path() / "evil.txt"));
  EXPECT_EQ(UsageLog().find("\t-12"), std::string::npos);
}

// The work folders of restores killed before their end: the one holding
// the archive unpacked alone goes at the dossier's next opening; the one
// holding a file of the dossier moved aside stays for the user.
TEST_F(MaintenanceDossier, TheNextOpeningRemovesARestoresWorkFolderHoldingNoneOfTheDossiersFiles) {
  m_app.reset();
  const fs::path folder = fs::path(m_root) / "Societe";
  const fs::path unpacked = folder / ".restore-AbC123", aside = folder / ".restore-XyZ789";
  fs::create_directories(unpacked / "archive/Fenk.0");
  fs::create_directories(unpacked / "dossier/Fenk.0");
  std::ofstream(unpacked / "archive/Fenk.0/tralon.db") << "unpacked";
  fs::create_directories(aside / "archive");
  fs::create_directories(aside / "dossier");
  std::ofstream(aside / "dossier/Test.fenk") << "the user's";
  m_app = std::make_unique<App>();
  ASSERT_TRUE(m_app->OpenDossier(m_path.c_str()));
  EXPECT_FALSE(fs::exists(unpacked));
  EXPECT_TRUE(fs::exists(aside / "dossier/Test.fenk"));
  EXPECT_EQ(Clients(), "C1;C2;");
}

TEST_F(MaintenanceDossier, RebuildOfTheChosenTables) {
  bool closed = false;
  m_app->AddDocument(std::make_unique<Document>(closed));
  m_messages.QueueAnswer(EAppServices::kIdYes);
  RebuildGroup(1);  // "Clients"
  m_app->ExecuteCommand(CTralonApp::ID_REORGANISATION);
  EXPECT_TRUE(closed);
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(Clients(), "C1;C2;");
  EXPECT_EQ(Events(), "REO;");
  EXPECT_FALSE(ESchema::GetCurrent()->IsExclusive());
}

TEST_F(MaintenanceDossier, CancelledSaveQuestionStopsTheRebuild) {
  bool closed = false;
  m_app->AddDocument(std::make_unique<Document>(closed));
  m_messages.QueueAnswer(EAppServices::kIdCancel);
  RebuildGroup(1);
  m_app->ExecuteCommand(CTralonApp::ID_REORGANISATION);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].buttons,
            EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(HasDocument());
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(Events(), "");
  EXPECT_FALSE(ESchema::GetCurrent()->IsExclusive());
  EXPECT_FALSE(fs::exists(m_data + "/tralon.bak"));
  // The program's end closes the document: before `closed` goes.
  m_app->CloseAllDocuments();
}

TEST_F(MaintenanceDossier, RebuildRefusedWhileAnotherProgramHasTheDossier) {
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load((m_data + "/tralon.dic").c_str()));
  ESchema other;
  ASSERT_TRUE(other.Open(&dico, m_data.c_str(), false));
  m_app->ExecuteCommand(CTralonApp::ID_REORGANISATION);  // no dialog: it would wait here
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].instruction, Chaine("Opération impossible !"));
  EXPECT_EQ(m_messages.Messages()[0].content,
            Chaine("Impossible d'exécuter la procédure de réorganisation des fichiers...\nVérifiez que personne ne "
                   "travaille sur le dossier !"));
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_TRUE(m_app->IsDossierOpen());
}

TEST_F(MaintenanceDossier, WelcomeScreenClosesTheDossierWithoutAsking) {
  SetFolderSociety("Test");
  bool closed = false;
  m_app->AddDocument(std::make_unique<Document>(closed));
  m_app->CloseDossierForWelcome();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(m_messages.Messages().empty());
  EXPECT_FALSE(m_app->IsDossierOpen());
  EXPECT_EQ(ESchema::GetCurrent(), nullptr);
  EXPECT_TRUE(GetFolderSociety().IsEmpty());
  // Nothing open: nothing more to do.
  m_app->CloseDossierForWelcome();
  EXPECT_FALSE(m_app->IsDossierOpen());
}

// A backup that could not write its archive is no success: nothing is
// logged as saved and the dossier stays open.
TEST_F(MaintenanceDossier, AFailedBackupIsNoSuccess) {
  // Its folder cannot be made: a file stands in its place.
  std::ofstream(m_root + "/fichier") << "pas un répertoire";
  const std::string archive = m_root + "/fichier/sauvegarde.zip";
  RunWizard(archive);
  EXPECT_FALSE(m_app->SaveDossier(Chaine(m_path.c_str()), true));
  RunWizard(archive);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_SAUVEGARDE));
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(UsageLog().find("\t-11"), std::string::npos);
  EXPECT_EQ(Clients(), "C1;C2;");
}

// The database granted, the dictionary refused: the rebuild says why and
// gives the database back, so that other programs open the dossier again.
TEST_F(MaintenanceDossier, RebuildRefusedForTheDictionaryGivesTheDatabaseBack) {
  m_app->refuseDictionary = true;
  m_app->ExecuteCommand(CTralonApp::ID_REORGANISATION);  // no dialog: it would wait here
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].instruction, Chaine("Opération impossible !"));
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_FALSE(ESchema::GetCurrent()->IsExclusive());
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load((m_data + "/tralon.dic").c_str()));
  ESchema other;
  EXPECT_TRUE(other.Open(&dico, m_data.c_str(), false));
}

}  // namespace

namespace {

// Closing the dossier proposes to back it up first: Yes backs it up, then
// closes it; No closes it; Cancel keeps it open and writes nothing, and a
// later close asks again.
TEST_F(MaintenanceDossier, ClosingTheDossierProposesItsBackupFirst) {
  ScopedEnv settings("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
  const std::string archive = m_root + "/sauvegarde.zip";
  bool shown = false;
  AnswerProposal(QDialogButtonBox::Cancel, shown);
  EXPECT_FALSE(m_app->CloseDossier());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(Clients(), "C1;C2;");
  EXPECT_TRUE(m_messages.Messages().empty());
  EXPECT_EQ(UsageLog().find("\t-11"), std::string::npos);

  // Yes, but the wizard cancelled: no backup, the dossier stays open.
  shown = false;
  AnswerProposal(QDialogButtonBox::Yes, shown);
  OnNextModal([](QWidget* modal) { qobject_cast<QWizard*>(modal)->reject(); });
  EXPECT_FALSE(m_app->CloseDossier());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(UsageLog().find("\t-11"), std::string::npos);

  shown = false;
  AnswerProposal(QDialogButtonBox::Yes, shown, archive);
  EXPECT_TRUE(m_app->CloseDossier());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(fs::exists(archive));
  EXPECT_NE(UsageLog().find("\t-11\n"), std::string::npos);
  EXPECT_FALSE(m_app->IsDossierOpen());

  ASSERT_TRUE(m_app->OpenDossier(m_path.c_str()));
  fs::remove(archive);
  shown = false;
  AnswerProposal(QDialogButtonBox::No, shown);
  EXPECT_TRUE(m_app->CloseDossier());
  EXPECT_TRUE(shown);
  EXPECT_FALSE(m_app->IsDossierOpen());
  EXPECT_FALSE(fs::exists(archive));
}

// The proposal switched off, out of an interactive session, for a user who
// may not back the dossier up or once the process is asked to end: the
// dossier closes without a question.
TEST_F(MaintenanceDossier, NoBackupIsProposedWhenItIsNotWanted) {
  ScopedEnv settings("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
  bool shown = false;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = true;
      modal->close();
    }
  });
  guard.start(50);
  struct Case {
    const char* name;
    bool mustShow;
    int runMode;
    bool right;
    bool ending;
  };
  // The end of the process requested last: it cannot be taken back.
  for (const Case& c : {Case{"switched off", false, 0, true, false}, Case{"batch run", true, 4, true, false},
                        Case{"no right", true, 0, false, false}, Case{"ending", true, 0, true, true}}) {
    SCOPED_TRACE(c.name);
    if (!m_app->IsDossierOpen()) {
      ASSERT_TRUE(m_app->OpenDossier(m_path.c_str()));
    }
    if (c.ending) m_app->RequestTermination();
    CDlgSauvegarderDossier::SetMustShow(c.mustShow);
    m_app->SetRunMode(c.runMode);
    if (!c.right) EWistral::SetCurrentUser("VENDEUR", {1, 2, 3, 5});
    EXPECT_TRUE(m_app->CloseDossier());
    EXPECT_FALSE(shown);
    EXPECT_FALSE(m_app->IsDossierOpen());
    m_app->SetRunMode(0);
    EWistral::ResetCurrentUser();
  }
}

}  // namespace

}  // namespace maintenance_dossier_test
