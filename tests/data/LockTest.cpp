// Logical locks between workstations: document locks owned by users, the
// register of records open at each station, and the dossier's lock files.
// Other workstations are other processes; a killed process is a station
// that stopped.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "TralonDossier.h"
#include "data/CLock.h"
#include "data/CLockDossier.h"
#include "data/CLockRecord.h"
#include "data/EAppServices.h"
#include "framework/lunaro/EField.h"
#include "framework/palvik/PCKey.h"
#include "framework/wistral/EWistral.h"
#include "TestAppServices.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

// Another workstation: a child process with the dossier open, running
// `work` (which reports through `toParent`), then waiting to be killed.
class Station {
 public:
  Station(const std::string& folder, const std::function<char()>& work) {
    m_pid = fork();
    if (m_pid == 0) {
      char answer = 'x';
      {
        TralonDossier dossier(folder, false);
        if (dossier.IsOpen()) answer = work();
        m_toParent.Send(answer);
        m_toChild.Receive();  // until killed
      }
      _exit(0);
    }
    m_answer = m_toParent.Receive();
  }
  ~Station() { Kill(); }
  char Answer() const { return m_answer; }
  void Kill() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    int status;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
  Pipe m_toParent, m_toChild;
  char m_answer = 0;
};

// A remote session of another machine user: its own station key.
void BecomeRemoteSession(const char* session) {
  setenv("SSH_CONNECTION", "192.0.2.7 40000 192.0.2.1 22", 1);
  setenv("XDG_SESSION_ID", session, 1);
}

// The first bytes of a document record: type, prefix, number.
struct Document {
  Document(uint8_t type, const char* prefix, int32_t number) {
    bytes[0] = static_cast<char>(type);
    std::memcpy(bytes + 1, prefix, 4);
    std::memcpy(bytes + 5, &number, 4);
  }
  char bytes[32] = {};
};

class User {
 public:
  explicit User(const char* code) { EWistral::SetCurrentUser(code, {}); }
  ~User() { EWistral::ResetCurrentUser(); }
};

class LockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TralonDossier created(m_folder.Path(), true);
    ASSERT_TRUE(created.IsOpen());
  }
  TempFolder m_folder;
};

TEST_F(LockTest, OnlyTheOwnerReleasesItsLock) {
  TralonDossier dossier(m_folder.Path(), false);
  const Document invoice(23, "FA\0\0", 42), other(23, "FA\0\0", 43);
  User anne("ANNE");
  CLock locks;
  ASSERT_EQ(locks.IsError(), 0);
  EXPECT_EQ(locks.FindLock(invoice.bytes), -1);
  const long position = locks.AddLock(invoice.bytes);
  ASSERT_GE(position, 0);
  EXPECT_EQ(locks.AddLock(invoice.bytes), -1);  // one lock per record
  EXPECT_GE(locks.AddLock(other.bytes), 0);
  EXPECT_EQ(locks.FindLock(invoice.bytes), position);
  EXPECT_EQ(Chaine(static_cast<const char*>(locks.Fields()[CLock::kUserField].GetData())), "ANNE");
  {
    User paul("PAUL");
    EXPECT_FALSE(locks.DeleteOne(-1));
    EXPECT_FALSE(locks.DeleteOne(position));
    locks.DeleteOwnLocks();
  }
  EWistral::SetCurrentUser("ANNE", {});
  EXPECT_EQ(locks.FindLock(invoice.bytes), position);
  EXPECT_TRUE(locks.DeleteOne(-1));
  EXPECT_EQ(locks.FindLock(invoice.bytes), -1);
  EXPECT_GE(locks.FindLock(other.bytes), 0);
  locks.DeleteOwnLocks();
  EXPECT_EQ(locks.FindLock(other.bytes), -1);
}

TEST_F(LockTest, UserCodesLongerThanTheirFieldCompareAsStored) {
  TralonDossier dossier(m_folder.Path(), false);
  const Document order(21, "CC\0\0", 7);
  CLock locks;
  User longName("UTILISATRICE-AVEC-UN-CODE-TRES-LONG");
  ASSERT_GE(locks.AddLock(order.bytes), 0);
  ASSERT_GE(locks.FindLock(order.bytes), 0);
  EXPECT_TRUE(locks.DeleteOne(-1));
}

TEST_F(LockTest, ASecondStationIsRefusedUntilTheFirstStops) {
  const Document invoice(23, "FA\0\0", 42);
  Station first(m_folder.Path(), [&]() {
    EWistral::SetCurrentUser("ANNE", {});
    CLock locks;
    return locks.AddLock(invoice.bytes) >= 0 ? 'L' : 'x';
  });
  ASSERT_EQ(first.Answer(), 'L');

  TralonDossier dossier(m_folder.Path(), false);
  User anne("ANNE");
  CLock locks;
  EXPECT_EQ(locks.AddLock(invoice.bytes), -1);
  EXPECT_GE(locks.FindLock(invoice.bytes), 0);
  // The same user opening the dossier here leaves the running station's
  // lock alone.
  locks.DeleteOwnLocks();
  EXPECT_GE(locks.FindLock(invoice.bytes), 0);
  EXPECT_EQ(locks.AddLock(invoice.bytes), -1);

  first.Kill();
  EXPECT_EQ(locks.FindLock(invoice.bytes), -1);  // stale
  const long position = locks.AddLock(invoice.bytes);
  ASSERT_GE(position, 0);
  EXPECT_EQ(locks.FindLock(invoice.bytes), position);

  // Now the other way round: this station holds it, a new one is refused.
  Station second(m_folder.Path(), [&]() {
    EWistral::SetCurrentUser("PAUL", {});
    CLock other;
    return other.AddLock(invoice.bytes) == -1 && other.FindLock(invoice.bytes) >= 0 ? 'R' : 'x';
  });
  EXPECT_EQ(second.Answer(), 'R');
}

TEST_F(LockTest, ARefusedLockLeavesNoTransactionOpen) {
  const Document invoice(23, "FA\0\0", 42), order(21, "CC\0\0", 7);
  Station holder(m_folder.Path(), [&]() {
    EWistral::SetCurrentUser("ANNE", {});
    CLock locks;
    return locks.AddLock(invoice.bytes) >= 0 ? 'L' : 'x';
  });
  ASSERT_EQ(holder.Answer(), 'L');

  TralonDossier dossier(m_folder.Path(), false);
  User paul("PAUL");
  CLock locks;
  ASSERT_EQ(locks.AddLock(invoice.bytes), -1);
  EXPECT_FALSE(locks.IsInTransaction());
  // The next lock is stored at once: another station sees it.
  ASSERT_GE(locks.AddLock(order.bytes), 0);
  Station witness(m_folder.Path(), [&]() {
    CLock other;
    return other.FindLock(order.bytes) >= 0 ? 'S' : 'x';
  });
  EXPECT_EQ(witness.Answer(), 'S');
}

TEST_F(LockTest, ALockGivenUpWithTheDossierIsNoLongerThisStations) {
  const Document invoice(23, "FA\0\0", 42);
  User anne("ANNE");
  {
    TralonDossier dossier(m_folder.Path(), false);
    CLock locks;
    ASSERT_GE(locks.AddLock(invoice.bytes), 0);
  }  // the dossier closed: its locks went with it
  // The same user's other station takes the lock over.
  Station other(m_folder.Path(), [&]() {
    EWistral::SetCurrentUser("ANNE", {});
    CLock locks;
    return locks.AddLock(invoice.bytes) >= 0 ? 'L' : 'x';
  });
  ASSERT_EQ(other.Answer(), 'L');

  TralonDossier dossier(m_folder.Path(), false);
  CLock locks;
  locks.DeleteOwnLocks();
  EXPECT_GE(locks.FindLock(invoice.bytes), 0);  // the running station keeps it
  EXPECT_EQ(locks.AddLock(invoice.bytes), -1);

  // Once that station stops, the lock is stale here too and can be taken.
  other.Kill();
  EXPECT_EQ(locks.FindLock(invoice.bytes), -1);
  EXPECT_GE(locks.AddLock(invoice.bytes), 0);
}

TEST_F(LockTest, ALockLeftByAClosedOpeningIsStaleForTheNextOne) {
  const Document invoice(23, "FA\0\0", 42);
  User anne("ANNE");
  {
    TralonDossier dossier(m_folder.Path(), false);
    CLock locks;
    ASSERT_GE(locks.AddLock(invoice.bytes), 0);
  }
  TralonDossier dossier(m_folder.Path(), false);
  CLock locks;
  EXPECT_EQ(locks.FindLock(invoice.bytes), -1);
  EXPECT_GE(locks.AddLock(invoice.bytes), 0);
}

TEST_F(LockTest, AStationKeyOfTheMachineForTheBackOffice) {
  TralonDossier dossier(m_folder.Path(), false);
  ScopedEnv ssh("SSH_CONNECTION", nullptr), client("SSH_CLIENT", nullptr), rdp("XRDP_SESSION", nullptr);
  EXPECT_EQ(GetStationKey(), PCKey::Local(0) + "BO");
  {
    ScopedEnv remote("SSH_CONNECTION", "192.0.2.7 40000 192.0.2.1 22"), session("XDG_SESSION_ID", "17");
    EXPECT_EQ(GetStationKey(), PCKey::LocalUser(0) + "17BO");
  }
  // The company record chooses the version 2 keys.
  EDataTable company(1540, nullptr);
  ASSERT_EQ(company.IsError(), 0);
  company.InitBuffer();
  const uint8_t on = 1;
  ASSERT_TRUE(company.Fields()["KeysWorkstationVersion"].SetValue(&on, 1));
  ASSERT_GE(company.Insert(), 0);
  EXPECT_EQ(GetStationKey(), PCKey::Local(2) + "BO");
}

// The records of the register, as stored.
struct OpenRecord {
  uint32_t table;
  int32_t position;
  std::string station;
  int32_t count;
};

std::vector<OpenRecord> Register() {
  std::vector<OpenRecord> records;
  CLockRecord table;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
    const char* r = static_cast<const char*>(table.GetBuffer());
    OpenRecord o;
    std::memcpy(&o.table, r + CLockRecord::kTableOffset, 4);
    std::memcpy(&o.position, r + CLockRecord::kPositionOffset, 4);
    o.station.assign(r + CLockRecord::kStationOffset, strnlen(r + CLockRecord::kStationOffset, 27));
    std::memcpy(&o.count, r + CLockRecord::kCountOffset, 4);
    records.push_back(o);
  }
  return records;
}

TEST_F(LockTest, OpenRecordsAreCountedPerStation) {
  TralonDossier dossier(m_folder.Path(), false);
  RegisterOpenRecord(1190, -1);
  EXPECT_TRUE(Register().empty());
  RegisterOpenRecord(1190, 5);
  RegisterOpenRecord(1190, 5);
  RegisterOpenRecord(1116, 5);
  std::vector<OpenRecord> records = Register();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].table, 1190u);
  EXPECT_EQ(records[1].count, 2);
  EXPECT_EQ(records[1].station, std::string(GetStationKey()));
  EXPECT_TRUE(IsRecordOpen(1190, 5));
  EXPECT_FALSE(IsRecordOpen(1190, 6));
  EXPECT_FALSE(IsRecordOpen(1190, -1));

  UnregisterOpenRecord(1190, 5);
  records = Register();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].count, 1);
  EXPECT_TRUE(IsRecordOpen(1190, 5));
  UnregisterOpenRecord(1190, 5);
  EXPECT_FALSE(IsRecordOpen(1190, 5));
  UnregisterOpenRecord(1190, 5);  // nothing left to close
  ASSERT_EQ(Register().size(), 1u);
  EXPECT_TRUE(IsRecordOpen(1116, 5));
}

TEST_F(LockTest, AnotherStationsRecordIsOpenWhileItRuns) {
  // The other station shows the record in two windows and closes one: it
  // still shows it, and the other stations must still see that.
  Station other(m_folder.Path(), [&]() {
    BecomeRemoteSession("31");
    RegisterOpenRecord(1190, 5);
    RegisterOpenRecord(1190, 5);
    RegisterOpenRecord(1190, 8);
    UnregisterOpenRecord(1190, 5);
    return 'R';
  });
  ASSERT_EQ(other.Answer(), 'R');
  TralonDossier dossier(m_folder.Path(), false);
  EXPECT_TRUE(IsRecordOpen(1190, 5));
  EXPECT_TRUE(IsRecordOpen(1190, 8));
  // A station's opening clears its own records only.
  ClearStationRecords();
  EXPECT_TRUE(IsRecordOpen(1190, 5));

  other.Kill();
  EXPECT_FALSE(IsRecordOpen(1190, 5));  // left by a station that stopped
  EXPECT_FALSE(IsRecordOpen(1190, 8));
  EXPECT_EQ(Register().size(), 2u);
}

TEST_F(LockTest, AStationKeyLongerThanItsFieldStillFindsItsRecords) {
  TralonDossier dossier(m_folder.Path(), false);
  ScopedEnv ssh("SSH_CONNECTION", "192.0.2.7 40000 192.0.2.1 22"), session("XDG_SESSION_ID", "4000000000");
  ASSERT_GT(GetStationKey().GetLength(), CLockRecord::kStationWidth - 1);
  RegisterOpenRecord(1190, 5);
  EXPECT_TRUE(IsRecordOpen(1190, 5));
  RegisterOpenRecord(1190, 5);
  std::vector<OpenRecord> records = Register();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].count, 2);
  EXPECT_EQ(records[0].station, std::string(GetStationKey().Left(CLockRecord::kStationWidth - 1)));
  ClearStationRecords();
  EXPECT_TRUE(Register().empty());
}

TEST_F(LockTest, ClearingAndReassigningStationRecords) {
  TralonDossier dossier(m_folder.Path(), false);
  {
    ScopedEnv ssh("SSH_CONNECTION", "192.0.2.7 40000 192.0.2.1 22"), session("XDG_SESSION_ID", "3");
    RegisterOpenRecord(1190, 1);
    RegisterOpenRecord(1190, 2);
  }
  const Chaine oldKey = Register()[0].station.c_str();
  RegisterOpenRecord(1116, 9);
  ClearStationRecords();
  std::vector<OpenRecord> records = Register();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].station, std::string(oldKey));

  ReassignStationRecords(oldKey);
  records = Register();
  ASSERT_EQ(records.size(), 2u);
  for (const OpenRecord& r : records) {
    EXPECT_EQ(r.station, std::string(GetStationKey()));
    EXPECT_EQ(r.table, 1190u);
    EXPECT_EQ(r.count, 1);
  }
  EXPECT_EQ(records[0].position, 1);
  EXPECT_EQ(records[1].position, 2);
}

TEST_F(LockTest, ADossierLockFileHasOneHolder) {
  TestAppServices app;
  app.SetDossierPath(m_folder.Path().c_str());
  EAppServices::Register(&app);
  {
    CLockDossier nothing(0, 0);
    EXPECT_FALSE(nothing.IsLocked());
    CLockDossier sales(23, 0);
    EXPECT_TRUE(sales.IsLocked());
    EXPECT_FALSE(CLockDossier(23, 0).IsLocked());
    EXPECT_TRUE(CLockDossier(21, 0).IsLocked());
  }
  EXPECT_TRUE(CLockDossier(23, 0).IsLocked());  // released with its holder
  EAppServices::Register(nullptr);
  EXPECT_FALSE(CLockDossier(23, 0).IsLocked());  // no application, no dossier
}

}  // namespace
