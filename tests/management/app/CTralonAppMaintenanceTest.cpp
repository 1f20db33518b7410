// The application's documents and its dossier maintenance commands.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "framework/wistral/EWistral.h"
#include "management/app/CTralonApp.h"
#include "framework/qt/GDocument.h"

namespace c_tralon_app_maintenance_test {

namespace {

namespace fs = std::filesystem;

QApplication& App() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// What happened to a test document, kept beyond its life.
struct DocumentLog {
  int saved = 0;
  bool closed = false;
  bool closedByCloseAll = false;
};

class TestDocument : public GDocument {
 public:
  TestDocument(const char* title, bool modified, DocumentLog& log, bool saveWorks = true)
      : m_title(title), m_modified(modified), m_log(log), m_saveWorks(saveWorks) {}
  Chaine GetTitle() const override { return m_title; }
  bool IsModified() const override { return m_modified; }
  bool DoSave() override {
    if (!m_saveWorks) return false;
    ++m_log.saved;
    m_modified = false;
    return true;
  }
  void OnCloseDocument() override {
    m_log.closed = true;
    m_log.closedByCloseAll = CTralonApp::GetApp()->IsClosingAll();
  }

 private:
  Chaine m_title;
  bool m_modified;
  DocumentLog& m_log;
  bool m_saveWorks;
};

class Maintenance : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/maintenance-XXXXXX";
    m_folder = mkdtemp(name);
    setenv("XDG_DATA_HOME", (m_folder + "/data").c_str(), 1);
    m_app = std::make_unique<CTralonApp>();
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    m_app.reset();
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(m_folder);
  }

  void AddDocument(const char* title, bool modified, DocumentLog& log, bool saveWorks = true) {
    m_app->AddDocument(std::make_unique<TestDocument>(title, modified, log, saveWorks));
  }
  std::string UsageLog() const {
    std::ifstream in(m_app->GetStatsLog().GetPath().GetString());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  QApplication& m_qt = App();
  std::string m_folder;
  std::unique_ptr<CTralonApp> m_app;
  EMessageRecorder m_messages;
};

TEST_F(Maintenance, SaveAllModifiedAsksForEachModifiedDocument) {
  struct Case {
    const char* what;
    std::vector<int> answers;
    bool saveWorks;
    bool result;
    int savedFirst;
    int questions;
  };
  const Case cases[] = {
      {"yes then no", {EAppServices::kIdYes, EAppServices::kIdNo}, true, true, 1, 2},
      {"cancel at once", {EAppServices::kIdCancel}, true, false, 0, 1},
      {"a save that fails", {EAppServices::kIdYes}, false, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EMessageRecorder recorder;
    for (int answer : c.answers) recorder.QueueAnswer(answer);
    DocumentLog first, untouched, last;
    AddDocument("Facture 12", true, first, c.saveWorks);
    AddDocument("Client DUPONT", false, untouched);
    AddDocument("Article 3", true, last);
    EXPECT_EQ(m_app->SaveAllModified(), c.result);
    EXPECT_EQ(first.saved, c.savedFirst);
    EXPECT_EQ(last.saved, 0);
    ASSERT_EQ(static_cast<int>(recorder.Messages().size()), c.questions);
    EXPECT_EQ(recorder.Messages()[0].content, Chaine("Voulez-vous enregistrer les modifications de « Facture 12 » ?"));
    EXPECT_EQ(recorder.Messages()[0].buttons,
              EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel);
    EXPECT_EQ(m_app->GetDocumentCount(), 3);  // asking closes nothing
    m_app->CloseAllDocuments();
  }
}

TEST_F(Maintenance, CloseAllStopsWhenTheUserCancels) {
  DocumentLog modified, plain;
  AddDocument("Devis 7", true, modified);
  AddDocument("Fournisseur MARTIN", false, plain);
  m_messages.QueueAnswer(EAppServices::kIdCancel);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_FILE_CLOSE_ALL));
  EXPECT_EQ(m_app->GetDocumentCount(), 2);
  EXPECT_FALSE(modified.closed);

  m_messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(m_app->OnFileCloseAll());
  EXPECT_EQ(m_app->GetDocumentCount(), 0);
  EXPECT_TRUE(modified.closed && plain.closed);
  EXPECT_TRUE(modified.closedByCloseAll);
  EXPECT_FALSE(m_app->IsClosingAll());
  EXPECT_EQ(modified.saved, 0);
}

TEST_F(Maintenance, CommandsRefusedWithoutTheRight) {
  EWistral::SetCurrentUser("VENDEUR", {1, 2, 3, 5});
  // A wizard or dialog opened by mistake is closed, so that the test fails
  // instead of waiting.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  guard.start(500);
  for (int command : {CTralonApp::ID_REORGANISATION, CTralonApp::ID_SAUVEGARDE, CTralonApp::ID_SAUVEGARDE_FRAME,
                      CTralonApp::ID_RESTAURATION}) {
    SCOPED_TRACE(command);
    m_messages.Clear();
    EXPECT_TRUE(m_app->ExecuteCommand(command));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].content, Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !"));
    EXPECT_EQ(m_messages.Messages()[0].buttons, EAppServices::kTaskButtonOk);
    EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  }
  EXPECT_FALSE(m_app->SaveDossier(Chaine(m_folder.c_str()), true));
  EXPECT_FALSE(m_app->RunBackup(Chaine(m_folder.c_str()), true, false));
  EXPECT_TRUE(UsageLog().empty());
}

}  // namespace

}  // namespace c_tralon_app_maintenance_test
