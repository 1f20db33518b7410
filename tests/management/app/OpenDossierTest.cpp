// The opening of a dossier by the application: its dictionary loaded, its
// data reorganised to the program's dictionary, its labels kept; refused
// when the freshly reorganised dossier cannot be had alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "data/CFolder.h"
#include "data/reorg/TralonLoader.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EReOrgLauncher.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CTralonApp.h"
#include "tests/framework/orvasse/ReOrgDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace open_dossier_test {

namespace {

// Another program that opens the dossier as soon as a reorganisation ends.
class Loader : public TralonLoader {
 public:
  Loader(const Chaine& dossier, const Chaine& program, bool intrude)
      : TralonLoader(dossier, program, Chaine(), Chaine()), m_intrude(intrude) {}

 protected:
  int RunReorganisation(bool allTables, unsigned long options) override {
    const int result = TralonLoader::RunReorganisation(allTables, options);
    if (m_intrude && m_other.Load(GetFolderName() + "/tralon.dic"))
      m_otherSchema.Open(&m_other, GetFolderName(), false);
    return result;
  }

 private:
  bool m_intrude;
  DDicoHandler m_other;
  ESchema m_otherSchema;
};

class App : public CTralonApp {
 public:
  explicit App(const std::string& program, bool intrude = false) : m_program(program), m_intrude(intrude) {}

 protected:
  std::unique_ptr<TralonLoader> NewDicoLoader(const Chaine& dataFolder) override {
    return std::make_unique<Loader>(dataFolder + "/tralon.dic", m_program.c_str(), m_intrude);
  }

 private:
  std::string m_program;
  bool m_intrude;
};

// A dossier "Test" of the program written at the old layout, with the
// user's label on the second variant axis, and the program's dictionary.
class OpenDossier : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOk());
    DDicoHandler dico;
    ASSERT_TRUE(dico.Load(m_dossier.Dictionary().c_str()));
    dico.GetItem(reorg::kGamme2)->SetNativeHeader("Pointures");
    ASSERT_TRUE(dico.Save(0, nullptr, 0));
    CFolder folder;
    ASSERT_TRUE(folder.Create(m_dossier.Root().c_str(), "Test", 1, 0, ""));
    m_path = folder.GetPath().GetString();
    DDicoHandler program;
    reorg::NewLayout(program);
    ASSERT_TRUE(program.Save(0, m_program.c_str(), 0));
  }

  reorg::OldDossier m_dossier{20, false, "Fenk.0"};
  reorg::Folder m_programFolder;
  std::string m_program = m_programFolder.Path() + "/tralon.dic";
  std::string m_path;
};

TEST_F(OpenDossier, AnOlderDossierOpensConvertedRecordByRecord) {
  App app(m_program);
  ASSERT_TRUE(app.OpenDossier(m_path.c_str()));
  EXPECT_TRUE(app.IsDossierOpen());
  EXPECT_EQ(app.GetDossierPath(), m_path.c_str());
  ESchema* schema = ESchema::GetCurrent();
  ASSERT_NE(schema, nullptr);
  EXPECT_EQ(schema->GetPathFile(), m_dossier.Folder().c_str());
  EXPECT_FALSE(schema->IsExclusive());
  EXPECT_EQ(schema->GetDico()->GetUserVersion(), 7u);
  EXPECT_EQ(schema->GetDico()->GetItem(reorg::kGamme2)->GetNativeHeader(), "Pointures");

  EDataTable client(reorg::kClient, nullptr);
  EXPECT_EQ(client.GetNbDatas(false), 20);
  long count = 0;
  for (long pos = client.GetFirst(0); pos >= 0; pos = client.GetNext(), ++count) {
    const void* record = client.GetBuffer();
    const std::string code = reorg::GetString(record, 0, 12);
    const int n = std::stoi(code.substr(1));
    EXPECT_EQ(reorg::GetString(record, 12, 30), "Nom " + std::to_string(n));  // copied by name
    double balance;
    std::memcpy(&balance, static_cast<const char*>(record) + 42, 8);
    EXPECT_EQ(balance, n);                       // int32 became a double
    EXPECT_EQ(reorg::GetInt(record, 50), 7);     // new field at its default
  }
  EXPECT_EQ(count, 20);

  // Closing gives the dossier back to other programs.
  app.CloseAllFiles();
  EXPECT_FALSE(app.IsDossierOpen());
  EXPECT_EQ(ESchema::GetCurrent(), nullptr);
  ASSERT_NE(app.GetDicoLoader(), nullptr);  // a rebuild goes on with its dictionary
  EXPECT_EQ(app.GetDicoLoader()->GetUserVersion(), 7u);
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load(m_dossier.Dictionary().c_str()));
  ESchema other;
  ASSERT_TRUE(other.Open(&dico, m_dossier.Folder().c_str(), false));
  EXPECT_TRUE(other.SetExclusive(true));
}

// A rebuild of chosen tables closes the program's files before it works
// and the dossier is opened again after it.
class Rebuild : public EReOrgLauncher {
 public:
  Rebuild(CTralonApp& app) : EReOrgLauncher(app.GetDicoLoader(), false, nullptr, optionBackup), m_app(app) {}

 protected:
  bool CloseAll() override {
    m_app.GetDicoLoader()->CloseFile();
    m_app.CloseAllFiles();
    return true;
  }

 private:
  CTralonApp& m_app;
};

TEST_F(OpenDossier, ARebuildClosesTheFilesAndTheDossierOpensAgain) {
  App app(m_program);
  ASSERT_TRUE(app.OpenDossier(m_path.c_str()));
  Rebuild rebuild(app);
  rebuild.SelectTables({reorg::kClient});
  ASSERT_TRUE(rebuild.Start(reorgRebuild));
  tagReOrgInfos infos;
  ASSERT_EQ(rebuild.GetStatus(&infos), reorgDone) << infos.error.GetString();
  EXPECT_EQ(infos.tableCount, 1);
  EXPECT_FALSE(app.IsDossierOpen());
  ASSERT_TRUE(app.OpenDossier(app.GetDossierPath().GetString()));
  EDataTable client(reorg::kClient, nullptr);
  EXPECT_EQ(client.GetNbDatas(false), 20);
  const char name[] = "Nom 3";
  EXPECT_GE(client.GetEqual(1, name, 0), 0);
}

TEST_F(OpenDossier, RefusedWhenAnotherProgramOpensItRightAfterTheReorganisation) {
  App app(m_program, true);
  EXPECT_FALSE(app.OpenDossier(m_path.c_str()));
  EXPECT_FALSE(app.IsDossierOpen());
  EXPECT_EQ(ESchema::GetCurrent(), nullptr);
}

TEST_F(OpenDossier, NothingOpensWithoutAValidDossier) {
  EMessageRecorder messages;
  App app(m_program);
  EXPECT_FALSE(app.OpenDossier(""));
  EXPECT_FALSE(app.OpenDossier((m_dossier.Root() + "/Autre.fenk").c_str()));
  std::filesystem::remove(m_program);
  EXPECT_FALSE(app.OpenDossier(m_path.c_str()));  // no program dictionary
  EXPECT_FALSE(app.IsDossierOpen());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content,
            Chaine("Impossible d'ouvrir la base de données associée au dossier !\nLe dictionnaire de référence n'a "
                   "pas été trouvé !"));
}

// A new dossier made from the program's dictionary alone opens as it is.
TEST(OpenNewDossier, MadeFromTheDictionaryAloneItOpensWithoutReorganisation) {
  EnsureQt();
  reorg::Folder root;
  const std::string program = root.Path() + "/program.dic";
  DDicoHandler dico;
  reorg::NewLayout(dico);
  ASSERT_TRUE(dico.Save(0, program.c_str(), 0));
  {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&dico, (root.Path() + "/Fenk.0").c_str(), true));
  }
  CFolder folder;
  ASSERT_TRUE(folder.Create(root.Path().c_str(), "Neuf", 1, 0, ""));
  App app(program);
  ASSERT_TRUE(app.OpenDossier(folder.GetPath().GetString()));
  EXPECT_FALSE(app.GetDicoLoader()->TakeReorganised());
  EDataTable client(reorg::kClient, nullptr);
  EXPECT_EQ(client.IsError(), 0);
  EXPECT_EQ(client.GetNbDatas(false), 0);
  app.CloseAllFiles();
}

TEST(CTralonAppCommandLine, QuietOnlyInABatchRun) {
  EnsureQt();
  CTralonApp app;
  app.SetCommandLine({"/Quiet", "dossier.fenk"});
  EXPECT_FALSE(app.IsQuietRun());
  app.SetRunMode(8);
  EXPECT_TRUE(app.IsQuietRun());
  app.SetCommandLine({"-quiet"});
  EXPECT_TRUE(app.IsQuietRun());
  app.SetCommandLine({"Quiet"});
  EXPECT_FALSE(app.IsQuietRun());
}

}  // namespace

}  // namespace open_dossier_test
