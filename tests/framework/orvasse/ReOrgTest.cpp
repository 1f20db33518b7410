// Reorganisation of a dossier's stored data: records converted by name
// into the new layout through the hooks, in one transaction after a
// backup; an interrupted reorganisation leaves the dossier as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Dossier.h"
#include "ReOrgDossier.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/EReOrgLauncher.h"
#include "framework/orvasse/ERubricReOrg.h"
#include "tests/fixtures/ChildProcess.h"

namespace {

// The program's newer dictionary, and a launcher on it.
class NewDico {
 public:
  NewDico() { reorg::NewLayout(m_dico); }
  DDicoHandler* Handler() { return &m_dico; }

 private:
  DDicoHandler m_dico;
};

// Records what the hooks see; refuses the record `refuseAt` of Client.
class RecordingLauncher : public EReOrgLauncher {
 public:
  RecordingLauncher(DDicoHandler* handler, bool allTables) : EReOrgLauncher(handler, allTables, nullptr, optionBackup) {}
  std::vector<std::string> calls;
  std::vector<uint32_t> versions;
  std::vector<int32_t> oldVieux;
  int refuseAt = -1;
  long paysSeenByClient = -1;
  std::string folder;          // the dossier's data folder
  bool backupDuring = false;   // its backup there when the conversion began
  std::unique_ptr<EDataTable> kept;  // taken by a hook, used after the work

 protected:
  bool ShowAndModifyNewDico(eReOrgType, const char*, int) override { return Note("show"); }
  bool CloseAll() override { return Note("close"); }
  void OnStart() override { Note("start"); }
  void OnEnd() override { Note("end"); }
  bool OnReorgDB(bool starting, SVersion*) override {
    if (starting) SetTableLevel("Pays", -1);
    if (starting) backupDuring = std::filesystem::exists(folder + "/tralon.bak");
    return Note(starting ? "db+" : "db-");
  }
  int BeforeInsertOnReorg(ERubricReOrg* newRecord, ERubricReOrg* oldRecord, SVersion* version) override {
    const std::string table = newRecord->GetRubric()->GetName().GetString();
    if (calls.back() != table) calls.push_back(table);
    versions.push_back(version->version * 100 + version->newVersion);
    if (table == "Client") {
      oldVieux.push_back(Get<int32_t>((*version->oldRecord)["Vieux"].GetData(), 0));
      if (paysSeenByClient < 0) {
        ERubricReOrg* pays = GetOtherTable("Pays", false);
        kept.reset(pays ? pays->AllocEData() : nullptr);
        paysSeenByClient = kept ? kept->GetNbDatas(false) : 0;
      }
      if (static_cast<int>(oldVieux.size()) - 1 == refuseAt) return 1;
    }
    EXPECT_TRUE(oldRecord->IsOld());
    return 0;
  }

 private:
  bool Note(const char* what) {
    calls.push_back(what);
    return true;
  }
};

// What a dossier holds, read with its own dictionary file.
struct Contents {
  uint32_t version = 0;
  std::vector<std::string> codes;
  long pays = 0;
  bool opened = false;
};

Contents Read(const std::string& folder) {
  Contents contents;
  DDicoHandler dico;
  if (!dico.Load((folder + "/tralon.dic").c_str())) return contents;
  ESchema schema;
  contents.opened = schema.Open(&dico, folder.c_str(), false);
  contents.version = dico.GetUserVersion();
  EDataTable client(reorg::kClient, &schema), pays(reorg::kPays, &schema);
  for (long pos = client.GetFirst(0); pos >= 0; pos = client.GetNext())
    contents.codes.push_back(GetText(client.GetBuffer(), 0, 12));
  contents.pays = pays.GetNbDatas(false);
  return contents;
}

bool HasTable(const std::string& folder, const char* name) {
  DDicoHandler dico;
  reorg::OldLayout(dico);
  ESchema schema;
  return schema.OpenAsStored(&dico, folder.c_str()) && schema.GetDatabase()->TableExists(name);
}

TEST(ReOrgLauncher, ConvertsEveryRecordByNameIntoTheNewLayout) {
  reorg::OldDossier dossier(25);
  ASSERT_TRUE(dossier.IsOk());
  NewDico fresh;
  EReOrgLauncher launcher(fresh.Handler(), true, nullptr, EReOrgLauncher::optionBackup);
  launcher.SetFolderName(dossier.Folder().c_str(), "");
  ASSERT_TRUE(launcher.Start(reorgNewDico));
  tagReOrgInfos infos;
  ASSERT_EQ(launcher.GetStatus(&infos), reorgDone) << infos.error.GetString();
  EXPECT_EQ(infos.version, 5u);
  EXPECT_EQ(infos.newVersion, 7u);

  // The new dictionary took the old one's place in the data folder.
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load((dossier.Folder() + "/tralon.dic").c_str()));
  EXPECT_EQ(dico.GetUserVersion(), 7u);
  ESchema schema;
  ASSERT_TRUE(schema.Open(&dico, dossier.Folder().c_str(), false));
  EDataTable client(reorg::kClient, &schema);
  ASSERT_EQ(client.IsError(), 0);
  EXPECT_EQ(client.GetNbDatas(false), 25);
  const char name[] = "Nom 7";
  ASSERT_GE(client.GetEqual(1, name, 0), 0);  // the new key is filled
  const void* record = client.GetBuffer();
  EXPECT_EQ(GetText(record, 0, 12), "C7");
  EXPECT_EQ(GetText(record, 12, 30), "Nom 7");
  EXPECT_EQ(Get<int32_t>(record, 50), 7);      // new field: its default
  EXPECT_EQ(Get<double>(record, 42), 0.0);     // another kind, no converter here
  EXPECT_EQ(GetText(record, 62, 8), "");
  std::string memo;
  ASSERT_TRUE(client.GetBlobValue(1005, memo));
  EXPECT_EQ(memo, "memo 7");
  EDataTable pays(reorg::kPays, &schema), ville(reorg::kVille, &schema);
  EXPECT_EQ(pays.GetNbDatas(false), 3);
  EXPECT_EQ(ville.IsError(), 0);
  EXPECT_FALSE(schema.GetDatabase()->TableExists("Client$old"));
  EXPECT_FALSE(std::filesystem::exists(dossier.Folder() + "/tralon.dic.new"));
  // The backup was the run's own: gone with it.
  for (const char* file : {"/tralon.bak", "/tralon.bak-journal"})
    EXPECT_FALSE(std::filesystem::exists(dossier.Folder() + file)) << file;
}

TEST(ReOrgLauncher, HooksInOrderWithLevelsVersionsAndOtherTables) {
  reorg::OldDossier dossier(4);
  ASSERT_TRUE(dossier.IsOk());
  NewDico fresh;
  RecordingLauncher launcher(fresh.Handler(), true);
  launcher.SetFolderName(dossier.Folder().c_str(), "");
  ASSERT_TRUE(launcher.Start(reorgNewDico));
  ASSERT_EQ(launcher.GetStatus(nullptr), reorgDone);
  const std::vector<std::string> expected{"show", "close", "start", "db+", "Pays", "Client", "db-", "end"};
  EXPECT_EQ(launcher.calls, expected);
  for (uint32_t v : launcher.versions) EXPECT_EQ(v, 507u);
  EXPECT_EQ(launcher.oldVieux, (std::vector<int32_t>{100, 101, 102, 103}));
  EXPECT_EQ(launcher.paysSeenByClient, 3);  // converted before, by its level
  ASSERT_NE(launcher.kept, nullptr);
  EXPECT_GE(launcher.kept->GetFirst(0), 0);
  EXPECT_EQ(launcher.kept->GetNbDatas(true), 3);
}

TEST(ReOrgLauncher, OnlyTablesWhoseLayoutChangedWithoutANewVersion) {
  reorg::OldDossier dossier(2);
  ASSERT_TRUE(dossier.IsOk());
  NewDico fresh;
  RecordingLauncher launcher(fresh.Handler(), false);
  launcher.SetFolderName(dossier.Folder().c_str(), "");
  ASSERT_TRUE(launcher.Start(reorgNewDico));
  ASSERT_EQ(launcher.GetStatus(nullptr), reorgDone);
  EXPECT_EQ(launcher.calls, (std::vector<std::string>{"show", "close", "start", "db+", "Client", "db-", "end"}));
}

TEST(ReOrgLauncher, RebuildsTheChosenTablesInTheirOwnLayout) {
  reorg::OldDossier dossier(3);
  ASSERT_TRUE(dossier.IsOk());
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load(dossier.Dictionary().c_str()));
  RecordingLauncher launcher(&dico, false);
  launcher.SelectTables({reorg::kPays});
  ASSERT_TRUE(launcher.Start(reorgRebuild));  // folder of the dictionary file
  ASSERT_EQ(launcher.GetStatus(nullptr), reorgDone);
  EXPECT_EQ(launcher.calls, (std::vector<std::string>{"show", "close", "start", "db+", "Pays", "db-", "end"}));
  Contents after = Read(dossier.Folder());
  EXPECT_EQ(after.pays, 3);
  EXPECT_EQ(after.codes.size(), 3u);
}

// An interrupted reorganisation leaves the dictionary file, the tables and
// their records as they were.
void ExpectUntouched(const reorg::OldDossier& dossier, const std::string& dictionary) {
  EXPECT_EQ(reorg::FileBytes(dossier.Dictionary()), dictionary);
  EXPECT_FALSE(std::filesystem::exists(dossier.Dictionary() + ".new"));
  EXPECT_TRUE(EReOrgLauncher::Recover(dossier.Folder().c_str()));
  Contents after = Read(dossier.Folder());
  EXPECT_TRUE(after.opened);
  EXPECT_EQ(after.version, 5u);
  EXPECT_EQ(after.codes.size(), 200u);
  EXPECT_EQ(after.pays, 3);
  EXPECT_FALSE(HasTable(dossier.Folder(), "Client$old"));
  EXPECT_FALSE(HasTable(dossier.Folder(), "Ville"));
}

TEST(ReOrgLauncher, AHookRefusingLeavesTheDossierAsItWas) {
  reorg::OldDossier dossier(200);
  ASSERT_TRUE(dossier.IsOk());
  const std::string before = reorg::FileBytes(dossier.Dictionary());
  NewDico fresh;
  RecordingLauncher launcher(fresh.Handler(), true);
  launcher.refuseAt = 120;
  launcher.folder = dossier.Folder();
  launcher.SetFolderName(dossier.Folder().c_str(), "");
  ASSERT_TRUE(launcher.Start(reorgNewDico));
  tagReOrgInfos infos;
  EXPECT_EQ(launcher.GetStatus(&infos), reorgFailed);
  EXPECT_EQ(infos.table, "Client");
  EXPECT_EQ(infos.records, 120);
  ExpectUntouched(dossier, before);
  // Nothing changed: the backup made for the run goes with it.
  EXPECT_TRUE(launcher.backupDuring);
  EXPECT_FALSE(std::filesystem::exists(dossier.Folder() + "/tralon.bak"));
}

// A run killed while it backed the data up left the copy cut short and its
// journal; one killed later, the whole copy. The next run replaces either
// and removes it at its end; a backup the caller placed elsewhere is kept.
TEST(ReOrgLauncher, TheBackupAndItsJournalLeftByAKilledRunGoWithTheNextRun) {
  reorg::OldDossier dossier(20);
  ASSERT_TRUE(dossier.IsOk());
  std::ofstream(dossier.Folder() + "/tralon.bak") << "SQLite format 3 cut short";
  std::ofstream(dossier.Folder() + "/tralon.bak-journal") << "journal";
  {
    NewDico fresh;
    RecordingLauncher launcher(fresh.Handler(), true);
    launcher.folder = dossier.Folder();
    launcher.SetFolderName(dossier.Folder().c_str(), "");
    ASSERT_TRUE(launcher.Start(reorgNewDico));
    ASSERT_EQ(launcher.GetStatus(nullptr), reorgDone);
    EXPECT_TRUE(launcher.backupDuring);
  }
  for (const char* file : {"/tralon.bak", "/tralon.bak-journal", "/tralon.bak-wal", "/tralon.bak-shm"})
    EXPECT_FALSE(std::filesystem::exists(dossier.Folder() + file)) << file;

  reorg::Folder elsewhere;
  const std::string asked = elsewhere.Path() + "/avant.bak";
  NewDico fresh;
  EReOrgLauncher launcher(fresh.Handler(), true, nullptr, EReOrgLauncher::optionBackup);
  launcher.SetBackupInfos(asked.c_str());
  launcher.SetFolderName(dossier.Folder().c_str(), "");
  ASSERT_TRUE(launcher.Start(reorgRebuild));
  ASSERT_EQ(launcher.GetStatus(nullptr), reorgDone);
  EXPECT_TRUE(std::filesystem::exists(asked));
  EXPECT_FALSE(std::filesystem::exists(dossier.Folder() + "/tralon.bak"));
}

TEST(ReOrgLauncher, AProcessKilledHalfwayLeavesTheDossierAsItWas) {
  reorg::OldDossier dossier(200);
  ASSERT_TRUE(dossier.IsOk());
  const std::string before = reorg::FileBytes(dossier.Dictionary());
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Converts until half the customers are written, then waits for death.
    class Halfway : public EReOrgLauncher {
     public:
      Halfway(DDicoHandler* handler, int fd) : EReOrgLauncher(handler, true, nullptr, 0), m_fd(fd) {}

     protected:
      int BeforeInsertOnReorg(ERubricReOrg* newRecord, ERubricReOrg*, SVersion*) override {
        if (newRecord->GetRubric()->GetName() == "Client" && ++m_count == 100) {
          (void)!write(m_fd, "h", 1);
          pause();
        }
        return 0;
      }

     private:
      int m_fd;
      int m_count = 0;
    };
    NewDico fresh;
    Halfway launcher(fresh.Handler(), channel[1]);
    launcher.SetFolderName(dossier.Folder().c_str(), "");
    launcher.Start(reorgNewDico);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(channel[0], &c, 1), 1);
  kill(pid, SIGKILL);
  int status;
  waitpid(pid, &status, 0);
  close(channel[0]);
  close(channel[1]);
  // On a server the dead process's session ends a moment after it: until
  // then that session still holds the dossier for itself.
  ASSERT_TRUE(Eventually([&] { return Read(dossier.Folder()).opened; }));
  ExpectUntouched(dossier, before);
}

TEST(ReOrgLauncher, RefusedWhileAnotherProgramHasTheDossierOpen) {
  reorg::OldDossier dossier(200);
  ASSERT_TRUE(dossier.IsOk());
  const std::string before = reorg::FileBytes(dossier.Dictionary());
  DDicoHandler other;
  ASSERT_TRUE(other.Load(dossier.Dictionary().c_str()));
  {
    ESchema open;
    ASSERT_TRUE(open.Open(&other, dossier.Folder().c_str(), false));
    NewDico fresh;
    EReOrgLauncher launcher(fresh.Handler(), true, nullptr, 0);
    launcher.SetFolderName(dossier.Folder().c_str(), "");
    ASSERT_TRUE(launcher.Start(reorgNewDico));
    EXPECT_EQ(launcher.GetStatus(nullptr), reorgFailed);
  }
  ExpectUntouched(dossier, before);
}

TEST(ReOrgLauncher, RecoverPutsTheWaitingDictionaryInPlaceOnlyAfterACommit) {
  for (bool committed : {false, true}) {
    reorg::OldDossier dossier(1);
    ASSERT_TRUE(dossier.IsOk());
    {
      std::ofstream(dossier.Dictionary() + ".new") << "new";
      DDicoHandler dico;
      reorg::OldLayout(dico);
      ESchema schema;
      ASSERT_TRUE(schema.Open(&dico, dossier.Folder().c_str(), false));
      if (committed) {
        ASSERT_NE(schema.GetDatabase()->OpenTable(EReOrgLauncher::kMarkerTable, {}, true), nullptr);
      }
    }
    const std::string before = reorg::FileBytes(dossier.Dictionary());
    EXPECT_TRUE(EReOrgLauncher::Recover(dossier.Folder().c_str()));
    EXPECT_EQ(reorg::FileBytes(dossier.Dictionary()), committed ? "new" : before) << committed;
    EXPECT_FALSE(std::filesystem::exists(dossier.Dictionary() + ".new"));
    EXPECT_FALSE(HasTable(dossier.Folder(), EReOrgLauncher::kMarkerTable));
  }
}

}  // namespace

namespace {

TEST(ReOrgLauncher, AMarkerLeftByAnEarlierRunDoesNotVouchForTheNextOne) {
  reorg::OldDossier dossier(2);
  ASSERT_TRUE(dossier.IsOk());
  {
    DDicoHandler dico;
    reorg::OldLayout(dico);
    ESchema schema;
    ASSERT_TRUE(schema.Open(&dico, dossier.Folder().c_str(), false));
    ASSERT_NE(schema.GetDatabase()->OpenTable(EReOrgLauncher::kMarkerTable, {}, true), nullptr);
  }
  NewDico fresh;
  RecordingLauncher launcher(fresh.Handler(), true);
  launcher.refuseAt = 1;
  launcher.SetFolderName(dossier.Folder().c_str(), "");
  ASSERT_TRUE(launcher.Start(reorgNewDico));
  EXPECT_EQ(launcher.GetStatus(nullptr), reorgFailed);
  EXPECT_FALSE(HasTable(dossier.Folder(), EReOrgLauncher::kMarkerTable));
}

}  // namespace

namespace {

// A field the new layout names over bytes the old one left undescribed
// keeps what was stored there; a field over bytes an old field held, or a
// field of another place, starts from its default.
TEST(ReOrgLauncher, AFieldNamedOverUndescribedBytesKeepsThem) {
  DDicoHandler oldDico, newDico;
  DRubricTable* before = reorg::AddTable(oldDico, 10, "Rep", 40, {{1, "Code", 0, 0, 8}, {2, "Vieux", 0, 24, 8}});
  DRubricTable* after = reorg::AddTable(newDico, 10, "Rep", 40,
                                        {{1, "Code", 0, 0, 8},
                                         {3, "Adresse", 0, 8, 12},     // bytes 8-19: undescribed before
                                         {4, "Chevauche", 0, 20, 8}});  // bytes 20-27: half over "Vieux"
  char source[40], target[40] = {};
  for (int i = 0; i < 40; ++i) source[i] = static_cast<char>('a' + i % 26);
  EReOrgLauncher::CopyByName(*before, source, sizeof source, *after, target, sizeof target);
  EXPECT_EQ(std::string(target, 8), std::string(source, 8));
  EXPECT_EQ(std::string(target + 8, 12), std::string(source + 8, 12));
  EXPECT_EQ(std::string(target + 20, 8), std::string(8, '\0'));
  // A smaller old record: a field past its end keeps nothing.
  DRubricTable* shorter = reorg::AddTable(newDico, 11, "Rep2", 40, {{5, "Fin", 0, 36, 4}});
  char tail[40] = {};
  EReOrgLauncher::CopyByName(*before, source, 30, *shorter, tail, sizeof tail);
  EXPECT_EQ(std::string(tail + 36, 4), std::string(4, '\0'));
}

}  // namespace
