#include "framework/barquel/ESaveEngine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Dossier.h"
#include "framework/barquel/ESavedFiles.h"
#include "framework/orvasse/EDataTable.h"
#include "tests/fixtures/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

long InsertSample(EDataTable& table, const char* code, const char* name) {
  table.InitBuffer();
  PutText(table.GetBuffer(), sample::code, 11, code);
  PutText(table.GetBuffer(), sample::name, 20, name);
  return table.Insert();
}

// "code=name" of every sample record, in code order.
std::string Samples(ESchema* schema) {
  EDataTable table(sample::id, schema);
  std::string out;
  for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext())
    out += GetText(table.GetBuffer(), sample::code, 11) + "=" + GetText(table.GetBuffer(), sample::name, 20) + ";";
  return out;
}

// An archive written entry by entry; `link` entries are symbolic links.
struct Entry {
  std::string name;
  std::string data;
  bool link = false;
};
void WriteZip(const fs::path& path, const std::vector<Entry>& entries) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const Entry& entry : entries) {
    zip_source_t* source = zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0);
    const zip_int64_t index = zip_file_add(zip, entry.name.c_str(), source, 0);
    ASSERT_GE(index, 0) << entry.name;
    zip_set_file_compression(zip, index, ZIP_CM_STORE, 0);
    if (entry.link)
      zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

class ESaveEngineTest : public ::testing::Test {
 protected:
  // A dossier of two fiscal years, the last one open.
  void SetUp() override {
    dossierFolder = fs::path(folder.Path()) / "dossier";
    {
      Dossier previous((dossierFolder / "Exercice0").string());
      ASSERT_TRUE(previous.IsOpen());
      EDataTable table(sample::id, previous.Schema());
      ASSERT_GE(InsertSample(table, "Z9", "Ancien"), 0);
    }
    dossier = std::make_unique<Dossier>(DataFolder());
    ASSERT_TRUE(dossier->IsOpen());
    EDataTable table(sample::id, dossier->Schema());
    ASSERT_GE(InsertSample(table, "A1", "Dupont"), 0);
    ASSERT_GE(InsertSample(table, "B2", "Müller"), 0);
    WriteFile(dossierFolder / "Societe.fenk", "[General]\n");
    WriteFile(dossierFolder / "Modeles" / "facture.krd", "[KRD]\n");
    archive = (fs::path(folder.Path()) / "backup.zip").string();
  }

  std::string DataFolder() const { return (dossierFolder / "Exercice1").string(); }
  Chaine Folder() const { return Chaine(dossierFolder.c_str()); }
  Chaine Archive() const { return Chaine(archive.c_str()); }

  // The dossier files as they stand, but the lock files and journals.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dossierFolder))
      if (entry.is_regular_file() && entry.path().extension() != ".lck" &&
          entry.path().filename().string().find("-wal") == std::string::npos &&
          entry.path().filename().string().find("-shm") == std::string::npos)
        files[entry.path().lexically_relative(dossierFolder).string()] = ReadFile(entry.path());
    return files;
  }

  TestFolder folder;
  fs::path dossierFolder;
  std::unique_ptr<Dossier> dossier;
  std::string archive;
};

TEST_F(ESaveEngineTest, BackupOfTheOpenDossierThenRestoreGivesItBack) {
  const std::string before = Samples(dossier->Schema());
  ESavedFiles saved;
  {
    // A transaction still open when the backup runs is not in it.
    EDataTable table(sample::id, dossier->Schema());
    ASSERT_TRUE(table.StartTransaction());
    ASSERT_GE(InsertSample(table, "C3", "pending"), 0);
    ASSERT_EQ(ESaveEngine::Backup(Folder(), Archive(), &saved), ESaveEngine::resultOk);
    ASSERT_TRUE(table.CloseTransaction());
  }
  std::vector<std::string> names;
  for (int i = 0; i < saved.GetCount(); ++i) names.push_back(saved.GetAt(i).GetString());
  std::sort(names.begin(), names.end());
  // Each fiscal year's database with the dictionary it was made from.
  EXPECT_EQ(names, (std::vector<std::string>{"Exercice0/tralon.db", "Exercice0/tralon.dic", "Exercice1/tralon.db",
                                             "Exercice1/tralon.dic", "Modeles/facture.krd", "Societe.fenk"}));

  // Changed after the backup, then restored once closed.
  {
    EDataTable table(sample::id, dossier->Schema());
    ASSERT_GE(InsertSample(table, "D4", "later"), 0);
  }
  WriteFile(dossierFolder / "Societe.fenk", "changed");
  WriteFile(dossierFolder / "extra.txt", "made after the backup");
  WriteFile(dossierFolder / "Modeles" / "perso.krd", "made after the backup");
  dossier.reset();
  // A journal left by a crash belongs to the database replaced: never to
  // be played into the restored one.
  WriteFile(dossierFolder / "Exercice1" / "tralon.db-wal", "stale journal");
  ASSERT_EQ(ESaveEngine::Restore(Archive(), Folder()), ESaveEngine::resultOk);
  EXPECT_FALSE(fs::exists(dossierFolder / "Exercice1" / "tralon.db-wal"));

  dossier = std::make_unique<Dossier>(DataFolder(), false);
  ASSERT_TRUE(dossier->IsOpen());
  EXPECT_EQ(Samples(dossier->Schema()), before);
  Dossier previous((dossierFolder / "Exercice0").string(), false);
  ASSERT_TRUE(previous.IsOpen());
  EXPECT_EQ(Samples(previous.Schema()), "Z9=Ancien;");
  EXPECT_EQ(ReadFile(dossierFolder / "Societe.fenk"), "[General]\n");
  EXPECT_EQ(ReadFile(dossierFolder / "Modeles" / "facture.krd"), "[KRD]\n");
  // What the archive does not bring stays as it was.
  EXPECT_EQ(ReadFile(dossierFolder / "extra.txt"), "made after the backup");
  EXPECT_EQ(ReadFile(dossierFolder / "Modeles" / "perso.krd"), "made after the backup");
  // No work folder is left behind.
  for (const auto& entry : fs::directory_iterator(dossierFolder))
    EXPECT_NE(entry.path().filename().string().rfind(".restore-", 0), 0u) << entry.path();
}

TEST_F(ESaveEngineTest, RestoreIntoANewFolder) {
  ASSERT_EQ(ESaveEngine::Backup(Folder(), Archive(), nullptr), ESaveEngine::resultOk);
  const fs::path other = fs::path(folder.Path()) / "copie";
  EXPECT_EQ(ESaveEngine::GetDestination(Chaine(other.c_str())), ESaveEngine::destinationNew);
  ASSERT_EQ(ESaveEngine::Restore(Archive(), Chaine(other.c_str())), ESaveEngine::resultOk);
  Dossier copy((other / "Exercice1").string(), false);
  ASSERT_TRUE(copy.IsOpen());
  EXPECT_EQ(Samples(copy.Schema()), Samples(dossier->Schema()));
}

// The files below `root`, with their contents.
std::map<std::string, std::string> Files(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    files[entry.path().lexically_relative(root).string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "/";
  return files;
}

TEST_F(ESaveEngineTest, RestoreWritesOnlyIntoANewOrEmptyFolderOrOverADossier) {
  ASSERT_EQ(ESaveEngine::Backup(Folder(), Archive(), nullptr), ESaveEngine::resultOk);
  const std::string db = ReadFile(dossierFolder / "Exercice1" / "tralon.db");
  struct Case {
    const char* what;
    std::vector<Entry> files;  // what the folder holds; none: it does not exist
    bool folder;
    ESaveEngine::Destination destination;
  };
  const std::vector<Case> cases = {
      {"ordinary files", {{"facture.pdf", "%PDF"}, {"notes/juin.txt", "x"}}, true, ESaveEngine::destinationOther},
      {"database without parameter file", {{"Exercice1/tralon.db", db}}, true, ESaveEngine::destinationOther},
      {"parameter file without database", {{"Societe.fenk", "[General]\n"}}, true, ESaveEngine::destinationOther},
      {"database two levels down", {{"Societe.fenk", ""}, {"a/b/tralon.db", db}}, true,
       ESaveEngine::destinationOther},
      {"a file", {}, false, ESaveEngine::destinationOther},
      {"empty folder", {}, true, ESaveEngine::destinationEmpty},
      {"dossier in its folder", {{"Societe.fenk", ""}, {"tralon.db", db}}, true, ESaveEngine::destinationDossier},
      {"dossier with its data below", {{"Societe.fenk", ""}, {"Exercice1/tralon.db", db}}, true,
       ESaveEngine::destinationDossier},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path target = fs::path(folder.Path()) / ("cible" + std::to_string(++n));
    if (c.folder) fs::create_directories(target);
    else WriteFile(target, "not a folder");
    for (const Entry& file : c.files) WriteFile(target / file.name, file.data);
    const auto before = c.folder ? Files(target) : std::map<std::string, std::string>();
    EXPECT_EQ(ESaveEngine::GetDestination(Chaine(target.c_str())), c.destination);
    const ESaveEngine::Result result = ESaveEngine::Restore(Archive(), Chaine(target.c_str()));
    if (c.destination == ESaveEngine::destinationOther) {
      EXPECT_EQ(result, ESaveEngine::resultNotEmpty);
      if (c.folder) {
        EXPECT_EQ(Files(target), before);
      } else {
        EXPECT_EQ(ReadFile(target), "not a folder");
      }
    } else {
      EXPECT_EQ(result, ESaveEngine::resultOk);
      Dossier copy((target / "Exercice1").string(), false);
      EXPECT_TRUE(copy.IsOpen());
    }
  }
}

TEST_F(ESaveEngineTest, RestoreRefusedWhileTheDossierIsOpen) {
  ASSERT_EQ(ESaveEngine::Backup(Folder(), Archive(), nullptr), ESaveEngine::resultOk);
  WriteFile(dossierFolder / "Societe.fenk", "changed");
  // The closed fiscal year's folder, before the open one, has no lock file:
  // the refused restore leaves none there either.
  fs::remove(dossierFolder / "Exercice0" / ESchema::kLockFile);
  EXPECT_EQ(ESaveEngine::Restore(Archive(), Folder()), ESaveEngine::resultInUse);
  EXPECT_EQ(ReadFile(dossierFolder / "Societe.fenk"), "changed");
  EXPECT_FALSE(fs::exists(dossierFolder / "Exercice0" / ESchema::kLockFile));
  EXPECT_TRUE(fs::exists(dossierFolder / "Exercice1" / ESchema::kLockFile));
}

TEST_F(ESaveEngineTest, BackupOfAFolderWithoutDatabase) {
  const fs::path empty = fs::path(folder.Path()) / "empty";
  fs::create_directories(empty);
  EXPECT_EQ(ESaveEngine::Backup(Chaine(empty.c_str()), Archive(), nullptr), ESaveEngine::resultNoDatabase);
  EXPECT_FALSE(fs::exists(archive));
}

TEST_F(ESaveEngineTest, ArchivesThatAreRefusedLeaveTheDossierUnchanged) {
  const std::string db = ReadFile(dossierFolder / "Exercice0" / "tralon.db");
  const fs::path outside = fs::path(folder.Path()) / "evil.txt";
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    ESaveEngine::Result result;
  };
  const std::vector<Case> cases = {
      {"parent", {{"tralon.db", db}, {"../evil.txt", "x"}}, ESaveEngine::resultUnsafeEntry},
      {"parent inside", {{"tralon.db", db}, {"Modeles/../../evil.txt", "x"}}, ESaveEngine::resultUnsafeEntry},
      {"backslashes", {{"tralon.db", db}, {"..\\evil.txt", "x"}}, ESaveEngine::resultUnsafeEntry},
      {"absolute", {{"tralon.db", db}, {outside.string(), "x"}}, ESaveEngine::resultUnsafeEntry},
      {"drive", {{"tralon.db", db}, {"C:/evil.txt", "x"}}, ESaveEngine::resultUnsafeEntry},
      {"link", {{"tralon.db", db}, {"evil", "/etc", true}}, ESaveEngine::resultUnsafeEntry},
      {"journal", {{"tralon.db", db}, {"Exercice1/tralon.db-wal", "x"}}, ESaveEngine::resultForeignEntry},
      {"shared memory", {{"tralon.db", db}, {"tralon.db-shm", "x"}}, ESaveEngine::resultForeignEntry},
      {"rollback journal", {{"tralon.db", db}, {"Exercice1\\tralon.db-journal", "x"}}, ESaveEngine::resultForeignEntry},
      {"lock file", {{"tralon.db", db}, {"Exercice1/tralon.lck", ""}}, ESaveEngine::resultForeignEntry},
      {"work folder", {{"tralon.db", db}, {".restore-Ab12Cd/", ""}}, ESaveEngine::resultForeignEntry},
      {"work file", {{"tralon.db", db}, {"./.restore-Ab12Cd/tralon.db", db}}, ESaveEngine::resultForeignEntry},
      {"no database", {{"Societe.fenk", "x"}}, ESaveEngine::resultNoDatabase},
      {"not a database", {{"tralon.db", db}, {"Exercice1/tralon.db", "plain text"}}, ESaveEngine::resultNoDatabase},
  };
  dossier.reset();
  const auto before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteZip(archive, c.entries);
    if (c.result != ESaveEngine::resultNoDatabase) {
      EXPECT_EQ(ESaveEngine::CheckArchive(Archive()), c.result);
    }
    EXPECT_EQ(ESaveEngine::Restore(Archive(), Folder()), c.result);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(fs::exists(outside));
  }
}

// The system's file operations but those a test replaces; put back at the end.
class FakeOperations {
 public:
  FakeOperations() : m_system(ESaveEngine::GetFileOperations()), m_fake(m_system) {
    s_current = this;
    ESaveEngine::SetFileOperations(&m_fake);
  }
  ~FakeOperations() {
    ESaveEngine::SetFileOperations(nullptr);
    s_current = nullptr;
  }
  // The free space the restore is told of.
  void SetFreeSpace(long long bytes) {
    free = bytes;
    m_fake.freeSpace = [](const char*) { return s_current->free; };
  }
  // Counts the syncs and the renames; rename number `failAt` (from 1) fails.
  void Count(int failAt = 0) {
    this->failAt = failAt;
    m_fake.syncFileSystem = [](int fd) {
      FakeOperations& self = *s_current;
      self.syncs.push_back(self.renames);
      return self.m_system.syncFileSystem(fd);
    };
    m_fake.rename = [](const char* from, const char* to) {
      FakeOperations& self = *s_current;
      if (++self.renames == self.failAt) return -1;
      return self.m_system.rename(from, to);
    };
  }

  long long free = 0;
  int failAt = 0;
  int renames = 0;
  std::vector<int> syncs;  // the renames done before each sync

 private:
  static inline FakeOperations* s_current = nullptr;
  const ESaveEngine::FileOperations m_system;
  ESaveEngine::FileOperations m_fake;
};

// What `entries` take on disk once unpacked: each as whole blocks, at least one.
unsigned long long Unpacked(const std::vector<Entry>& entries) {
  unsigned long long total = 0;
  for (const Entry& entry : entries) total += (entry.data.size() / 4096 + 1) * 4096;
  return total;
}

bool HasWorkFolder(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(".restore-", 0) == 0) return true;
  return false;
}

TEST_F(ESaveEngineTest, RestoreNeedsRoomForTheUnpackedFilesAndAMargin) {
  dossier.reset();
  // A small archive of 1 MiB of zeros for 64 MiB unpacked.
  const std::vector<Entry> entries = {{"Exercice1/tralon.db", ReadFile(dossierFolder / "Exercice1" / "tralon.db")},
                                      {"Modeles/", ""},
                                      {"Modeles/vide.bin", std::string(64 << 20, '\0')}};
  {
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const Entry& entry : entries)
      ASSERT_GE(zip_file_add(zip, entry.name.c_str(), zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
  }
  ASSERT_LT(fs::file_size(archive), 1u << 20);
  const long long needed = static_cast<long long>(Unpacked(entries) + ESaveEngine::kSpaceMargin);
  struct Case {
    long long free;
    ESaveEngine::Result result;
  };
  const Case cases[] = {{needed - 1, ESaveEngine::resultNoSpace},
                        {0, ESaveEngine::resultNoSpace},
                        {-1, ESaveEngine::resultCannotRead},
                        {needed, ESaveEngine::resultOk}};
  const auto before = Snapshot();
  FakeOperations operations;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free);
    operations.SetFreeSpace(c.free);
    EXPECT_EQ(ESaveEngine::Restore(Archive(), Folder()), c.result);
    EXPECT_FALSE(HasWorkFolder(dossierFolder));
    if (c.result != ESaveEngine::resultOk) {
      EXPECT_EQ(Snapshot(), before);
    }
  }
  EXPECT_EQ(fs::file_size(dossierFolder / "Modeles" / "vide.bin"), 64u << 20);
  // A new folder refused for lack of room is not left behind.
  operations.SetFreeSpace(0);
  const fs::path fresh = fs::path(folder.Path()) / "nouveau" / "dossier";
  EXPECT_EQ(ESaveEngine::Restore(Archive(), Chaine(fresh.c_str())), ESaveEngine::resultNoSpace);
  EXPECT_FALSE(fs::exists(fresh.parent_path()));
}

TEST_F(ESaveEngineTest, UnpackedFilesAreSyncedOnceBeforeTheyReplaceTheDossier) {
  ASSERT_EQ(ESaveEngine::Backup(Folder(), Archive(), nullptr), ESaveEngine::resultOk);
  dossier.reset();
  FakeOperations operations;
  operations.Count();
  ASSERT_EQ(ESaveEngine::Restore(Archive(), Folder()), ESaveEngine::resultOk);
  EXPECT_EQ(operations.syncs, std::vector<int>{0});
  EXPECT_GT(operations.renames, 0);
}

TEST_F(ESaveEngineTest, RestoreFailingPartWayPutsTheDossierBack) {
  ASSERT_EQ(ESaveEngine::Backup(Folder(), Archive(), nullptr), ESaveEngine::resultOk);
  {
    EDataTable table(sample::id, dossier->Schema());
    ASSERT_GE(InsertSample(table, "D4", "après la sauvegarde"), 0);
  }
  WriteFile(dossierFolder / "Societe.fenk", "changed");
  const std::string samples = Samples(dossier->Schema());
  dossier.reset();
  const auto before = Snapshot();
  // Each rename of the swap fails in turn: the dossier's files going aside,
  // then the unpacked ones coming in.
  ESaveEngine::Result result = ESaveEngine::resultCannotWrite;
  int failAt = 0;
  while (result != ESaveEngine::resultOk) {
    SCOPED_TRACE(++failAt);
    FakeOperations operations;
    operations.Count(failAt);
    result = ESaveEngine::Restore(Archive(), Folder());
    if (result == ESaveEngine::resultOk) break;
    EXPECT_EQ(result, ESaveEngine::resultCannotWrite);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(HasWorkFolder(dossierFolder));
    Dossier reopened(DataFolder(), false);
    ASSERT_TRUE(reopened.IsOpen());
    EXPECT_EQ(Samples(reopened.Schema()), samples);
  }
  EXPECT_GT(failAt, 4);
  EXPECT_EQ(ReadFile(dossierFolder / "Societe.fenk"), "[General]\n");
}

// A restore in a child process that is killed at its rename number `at`
// (from 1: the swap of the files), before that rename.
namespace killed {
int at = 0, renames = 0, signal = -1;
int Rename(const char* from, const char* to) {
  if (++renames == at) {
    (void)!write(signal, "k", 1);
    for (;;) pause();
  }
  return std::rename(from, to);
}
}  // namespace killed

TEST_F(ESaveEngineTest, WhatARestoreKilledBeforeTheDossiersFilesWentAsideLeftGoesAtTheNextStart) {
  ASSERT_EQ(ESaveEngine::Backup(Folder(), Archive(), nullptr), ESaveEngine::resultOk);
  WriteFile(dossierFolder / "Societe.fenk", "changed");
  dossier.reset();
  const auto before = Snapshot();
  for (int at : {1, 3}) {
    SCOPED_TRACE(at);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      killed::at = at;
      killed::signal = channel[1];
      ESaveEngine::FileOperations operations = ESaveEngine::GetFileOperations();
      operations.rename = killed::Rename;
      ESaveEngine::SetFileOperations(&operations);
      ESaveEngine::Restore(Archive(), Folder());
      _exit(0);
    }
    char c = 0;
    EXPECT_EQ(read(channel[0], &c, 1), 1);
    KillAndWait(pid);
    close(channel[0]);
    close(channel[1]);
    ASSERT_TRUE(HasWorkFolder(dossierFolder));
    ESaveEngine::RemoveStoppedRestores(Chaine((dossierFolder / "Societe.fenk").c_str()));
    if (at == 1) {
      // Nothing of the dossier had moved: the archive unpacked goes.
      EXPECT_FALSE(HasWorkFolder(dossierFolder));
      EXPECT_EQ(Snapshot(), before);
    } else {
      // One of the dossier's files is aside: kept for the user, by the
      // next restore too.
      EXPECT_TRUE(HasWorkFolder(dossierFolder));
      ASSERT_EQ(ESaveEngine::Restore(Archive(), Folder()), ESaveEngine::resultOk);
      EXPECT_TRUE(HasWorkFolder(dossierFolder));
      EXPECT_EQ(ReadFile(dossierFolder / "Societe.fenk"), "[General]\n");
    }
  }
}

TEST_F(ESaveEngineTest, RestoreIntoAnEmptyFolderFailingPartWayLeavesItEmpty) {
  ASSERT_EQ(ESaveEngine::Backup(Folder(), Archive(), nullptr), ESaveEngine::resultOk);
  const fs::path empty = fs::path(folder.Path()) / "vide";
  fs::create_directories(empty);
  ESaveEngine::Result result = ESaveEngine::resultCannotWrite;
  for (int failAt = 1; result != ESaveEngine::resultOk; ++failAt) {
    SCOPED_TRACE(failAt);
    FakeOperations operations;
    operations.Count(failAt);
    result = ESaveEngine::Restore(Archive(), Chaine(empty.c_str()));
    if (result != ESaveEngine::resultOk) {
      EXPECT_TRUE(fs::is_empty(empty));
    }
  }
  EXPECT_TRUE(fs::exists(empty / "Exercice1" / "tralon.db"));
}

TEST_F(ESaveEngineTest, DamagedEntryLeavesTheDossierUnchanged) {
  dossier.reset();
  const std::string db = ReadFile(dossierFolder / "Exercice0" / "tralon.db");
  const std::string marker = "stored text of the second entry, long enough to find";
  WriteZip(archive, {{"tralon.db", db}, {"Societe.fenk", marker}});
  // One byte of the stored data changed: its checksum no longer matches.
  std::string bytes = ReadFile(archive);
  const size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'X';
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;

  const auto before = Snapshot();
  EXPECT_EQ(ESaveEngine::Restore(Archive(), Folder()), ESaveEngine::resultCannotRead);
  EXPECT_EQ(Snapshot(), before);
  // Nor does it leave a new folder behind.
  const fs::path fresh = fs::path(folder.Path()) / "nouveau" / "dossier";
  EXPECT_EQ(ESaveEngine::Restore(Archive(), Chaine(fresh.c_str())), ESaveEngine::resultCannotRead);
  EXPECT_FALSE(fs::exists(fresh.parent_path()));
}

TEST_F(ESaveEngineTest, EntryHoldingMoreThanItDeclaresLeavesTheDossierUnchanged) {
  dossier.reset();
  const std::string big(1 << 20, 'a');
  {
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    ASSERT_GE(zip_file_add(zip, "Societe.fenk", zip_source_buffer(zip, big.data(), big.size(), 0), 0), 0);
    const std::string db = ReadFile(dossierFolder / "Exercice0" / "tralon.db");
    ASSERT_GE(zip_file_add(zip, "tralon.db", zip_source_buffer(zip, db.data(), db.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
  }
  // The first entry's size, in its local header and in the central
  // directory, says 100 bytes; its compressed data and checksum are those
  // of 1 MiB.
  std::string bytes = ReadFile(archive);
  const uint32_t declared = 100;
  std::memcpy(&bytes[22], &declared, 4);
  const size_t central = bytes.find("PK\1\2");
  ASSERT_NE(central, std::string::npos);
  std::memcpy(&bytes[central + 24], &declared, 4);
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;

  const auto before = Snapshot();
  EXPECT_EQ(ESaveEngine::Restore(Archive(), Folder()), ESaveEngine::resultSizeMismatch);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(HasWorkFolder(dossierFolder));
}

// Limits of the test's choosing while it lives.
class ScopedLimits {
 public:
  explicit ScopedLimits(const ESaveEngine::Limits& limits) : m_limits(limits) { ESaveEngine::SetLimits(&m_limits); }
  ~ScopedLimits() { ESaveEngine::SetLimits(nullptr); }

 private:
  const ESaveEngine::Limits m_limits;
};

TEST_F(ESaveEngineTest, ArchivesBeyondTheLimitsAreRefusedBeforeAnythingIsWritten) {
  dossier.reset();
  constexpr unsigned long long kMaxSize = 1 << 20;
  const ScopedLimits limits({4, kMaxSize});
  const std::string db = ReadFile(dossierFolder / "Exercice1" / "tralon.db");
  ASSERT_LE(db.size(), kMaxSize);
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    ESaveEngine::Result result;
  };
  const std::vector<Case> cases = {
      {"zeros at the size limit", {{"Exercice1/tralon.db", db}, {"zeros.bin", std::string(kMaxSize, '\0')}},
       ESaveEngine::resultOk},
      {"zeros beyond the size limit", {{"Exercice1/tralon.db", db}, {"zeros.bin", std::string(kMaxSize + 1, '\0')}},
       ESaveEngine::resultEntryTooLarge},
      {"entries at the count limit", {{"Exercice1/", ""}, {"Exercice1/tralon.db", db}, {"a", ""}, {"b", ""}},
       ESaveEngine::resultOk},
      {"one entry too many", {{"Exercice1/", ""}, {"Exercice1/tralon.db", db}, {"a", ""}, {"b", ""}, {"c", ""}},
       ESaveEngine::resultTooManyEntries},
  };
  const auto before = Snapshot();
  const fs::path fresh = fs::path(folder.Path()) / "restauration";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compressed: a megabyte of zeros takes a kilobyte or so.
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const Entry& entry : c.entries) {
      zip_source_t* source = zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0);
      ASSERT_GE(zip_file_add(zip, entry.name.c_str(), source, 0), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
    ASSERT_LT(fs::file_size(archive), 64u << 10);

    EXPECT_EQ(ESaveEngine::CheckArchive(Archive()), c.result);
    EXPECT_EQ(ESaveEngine::Restore(Archive(), Chaine(fresh.c_str())), c.result);
    EXPECT_EQ(fs::exists(fresh), c.result == ESaveEngine::resultOk);
    fs::remove_all(fresh);
    if (c.result != ESaveEngine::resultOk) {
      EXPECT_EQ(ESaveEngine::Restore(Archive(), Folder()), c.result);
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

TEST_F(ESaveEngineTest, UnreadableArchive) {
  std::ofstream(archive) << "not a zip";
  EXPECT_EQ(ESaveEngine::CheckArchive(Archive()), ESaveEngine::resultCannotRead);
  EXPECT_EQ(ESaveEngine::Restore(Archive(), Folder()), ESaveEngine::resultCannotRead);
}

TEST(ESaveEngineAccents, DossierInAnAccentedFolderIsNamedInUtf8AndComesBack) {
  const auto u8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
  TestFolder folder;
  const Chaine dossierFolder = Chaine(folder.Path().c_str()) + "/Société Été/Œuvres";
  const std::string dataFolder = (dossierFolder + "/Exercice1").GetString();
  const fs::path native = fs::path(folder.Path()) / u8(u8"Société Été") / u8(u8"Œuvres");
  {
    Dossier created(dataFolder);
    ASSERT_TRUE(created.IsOpen());
    EDataTable table(sample::id, created.Schema());
    ASSERT_GE(InsertSample(table, "A1", "Élodie"), 0);
  }
  EXPECT_TRUE(fs::is_regular_file(native / "Exercice1" / ESchema::kDatabaseFile));
  WriteFile(native / u8(u8"Modèles") / "facture.krd", "[KRD]\n");
  WriteFile(native / u8(u8"Œuvres.fenk"), "[General]\n");

  auto dossier = std::make_unique<Dossier>(dataFolder, false);
  ASSERT_TRUE(dossier->IsOpen());
  {
    EDataTable table(sample::id, dossier->Schema());
    ASSERT_GE(InsertSample(table, "B2", "Gérard"), 0);
  }
  const Chaine archive = Chaine(folder.Path().c_str()) + "/Sauvegarde d'été.zip";
  ESavedFiles saved;
  ASSERT_EQ(ESaveEngine::Backup(dossierFolder, archive, &saved), ESaveEngine::resultOk);
  EXPECT_TRUE(fs::is_regular_file(fs::path(folder.Path()) / u8(u8"Sauvegarde d'été.zip")));
  std::vector<std::string> names;
  for (int i = 0; i < saved.GetCount(); ++i) names.push_back(saved.GetAt(i).GetString());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Exercice1/tralon.db", "Exercice1/tralon.dic", "Modèles/facture.krd",
                                             "Œuvres.fenk"}));

  {
    EDataTable table(sample::id, dossier->Schema());
    ASSERT_GE(InsertSample(table, "C3", "après"), 0);
  }
  dossier.reset();
  ASSERT_EQ(ESaveEngine::CheckArchive(archive), ESaveEngine::resultOk);
  ASSERT_EQ(ESaveEngine::Restore(archive, dossierFolder), ESaveEngine::resultOk);
  dossier = std::make_unique<Dossier>(dataFolder, false);
  ASSERT_TRUE(dossier->IsOpen());
  EXPECT_EQ(Samples(dossier->Schema()), "A1=Élodie;B2=Gérard;");
  EXPECT_EQ(ReadFile(native / u8(u8"Modèles") / "facture.krd"), "[KRD]\n");

  // Every name on disk is UTF-8: none holds a Windows-1252 accent byte.
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
    EXPECT_EQ(entry.path().filename().string().find_first_of("\xE9\xC9\xE8\x8C"), std::string::npos)
        << entry.path();
}

}  // namespace
