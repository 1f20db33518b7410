// Several workstations on one dossier that a PostgreSQL server holds: each
// has a data folder of its own naming the same schema, so that nothing
// passes between them through files. Record locks, the use of a table and
// of the dossier, and what a station killed or cut off leaves behind. They
// need the server that tools/test.sh starts for its second run.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Counted.h"
#include "Dossier.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/EPgLocks.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/Engine.h"

namespace engine_stations_test {

namespace {

#define NEEDS_SERVER() \
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run"

// A workstation: its own data folder, holding the connection file of the
// first station's dossier, and the dossier opened from it.
class Station {
 public:
  // The first station makes the dossier; the others name its schema.
  explicit Station(const Station* first = nullptr) {
    if (first)
      std::filesystem::copy_file(first->Folder() + "/" + ESchema::kConnectionFile,
                                 Folder() + "/" + ESchema::kConnectionFile);
    m_create = !first;
    Open();
  }
  void Open() {
    m_dossier = std::make_unique<Dossier>(Folder(), m_create);
    m_create = false;
  }
  void Close() { m_dossier.reset(); }
  bool IsOpen() const { return m_dossier && m_dossier->IsOpen(); }
  ESchema* Schema() { return m_dossier->Schema(); }
  const std::string& Folder() const { return m_folder.Path(); }
  int Pid() { return PQbackendPID(static_cast<EPgDatabase*>(Schema()->GetDatabase())->Handle()); }

 private:
  TestFolder m_folder;
  std::unique_ptr<Dossier> m_dossier;
  bool m_create = false;
};

// One number the server answers, through a connection of its own.
long ServerCount(const std::string& sql) {
  PGconn* conn = PQconnectdb("");
  PGresult* result = PQexec(conn, sql.c_str());
  const long value = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1
                         ? std::atol(PQgetvalue(result, 0, 0))
                         : -1;
  EXPECT_NE(value, -1) << PQerrorMessage(conn) << sql;
  PQclear(result);
  PQfinish(conn);
  return value;
}

// Record locks that the session `pid` holds (table use is position 0).
long RecordLocksOf(int pid) {
  return ServerCount("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objsubid = 2 AND objid <> 0 "
                     "AND pid = " + std::to_string(pid));
}

// Advisory locks of every kind that the session `pid` holds.
long AdvisoryLocksOf(int pid) {
  return ServerCount("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = " + std::to_string(pid));
}

long InsertFamily(EDataTable& table, const char* code, const char* label = "") {
  table.InitBuffer();
  PutText(table.GetBuffer(), family::code, 6, code);
  PutText(table.GetBuffer(), family::label, 31, label);
  return table.Insert();
}

std::string Label(EDataTable& table, long pos) {
  return table.RePos(pos) == pos ? GetText(table.GetBuffer(), family::label, 31) : "<gone>";
}

// Family "A" labelled "first" and a line of it: the line's position, -1
// when either was refused.
long InsertFamilyAndLine(EDataTable& families, EDataTable& lines) {
  if (InsertFamily(families, "A", "first") < 0) return -1;
  lines.InitBuffer();
  PutText(lines.GetBuffer(), line::family, 6, "A");
  return lines.Insert();
}

bool Relabel(EDataTable& table, long pos, const char* label) {
  if (table.RePos(pos) != pos) return false;
  PutText(table.GetBuffer(), family::label, 31, label);
  return table.Update(pos) == pos;
}

TEST(EngineStations, ARecordOneStationHoldsIsRefusedToTheOtherUntilReleased) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen()) << first.Schema()->GetError().GetString();
  Station second(&first);
  ASSERT_TRUE(second.IsOpen()) << second.Schema()->GetError().GetString();
  EDataTable mine(family::id, first.Schema());
  EDataTable theirs(family::id, second.Schema());
  ASSERT_EQ(mine.IsError(), 0);
  ASSERT_EQ(theirs.IsError(), 0);
  const long held = InsertFamily(mine, "A", "before");
  const long free = InsertFamily(mine, "B", "before");
  ASSERT_GE(free, 0);
  ASSERT_EQ(mine.Lock(held, false), held);
  EXPECT_EQ(RecordLocksOf(first.Pid()), 1);

  // Refused: the lock, a multiple lock, an update, a deletion, alone or
  // inside a transaction, which goes on.
  EXPECT_EQ(theirs.Lock(held, false), -1);
  EXPECT_EQ(theirs.IsError(), dbRecordLocked);
  EXPECT_EQ(theirs.MultipleLock(held, false), -1);
  EXPECT_EQ(theirs.IsError(), dbRecordLocked);
  EXPECT_FALSE(Relabel(theirs, held, "after"));
  EXPECT_EQ(theirs.IsError(), dbRecordLocked);
  EXPECT_FALSE(theirs.DeleteOne(held));
  EXPECT_EQ(theirs.IsError(), dbRecordLocked);
  ASSERT_TRUE(theirs.StartTransaction());
  EXPECT_FALSE(Relabel(theirs, held, "after"));
  EXPECT_EQ(theirs.IsError(), dbRecordLocked);
  EXPECT_FALSE(theirs.DeleteOne(held));
  EXPECT_TRUE(Relabel(theirs, free, "inside"));  // another record is free
  ASSERT_TRUE(theirs.CloseTransaction());
  EXPECT_FALSE(theirs.IsInTransaction());
  EXPECT_EQ(Label(mine, held), "before");
  EXPECT_EQ(Label(mine, free), "inside");
  // Refusals leave the refused station holding nothing.
  EXPECT_EQ(RecordLocksOf(second.Pid()), 0);

  // The holder writes it, inside a transaction or not; its lock outlives
  // a rollback and a commit, as it does on a dossier of one computer.
  EXPECT_TRUE(Relabel(mine, held, "mine"));
  ASSERT_TRUE(mine.StartTransaction());
  EXPECT_TRUE(Relabel(mine, held, "rolled back"));
  ASSERT_TRUE(mine.AbortTransaction());
  EXPECT_EQ(theirs.Lock(held, false), -1);
  ASSERT_TRUE(mine.StartTransaction());
  ASSERT_TRUE(mine.CloseTransaction());
  EXPECT_EQ(theirs.Lock(held, false), -1);
  EXPECT_EQ(Label(theirs, held), "mine");

  // Released, the other station takes it and writes it.
  mine.Unlock();
  EXPECT_EQ(RecordLocksOf(first.Pid()), 0);
  ASSERT_EQ(theirs.Lock(held, false), held);
  EXPECT_TRUE(Relabel(theirs, held, "theirs"));
  EXPECT_EQ(mine.Lock(held, false), -1);
  theirs.Unlock();

  // A multiple lock outlives its table object until UnlockMultiple.
  {
    EDataTable passing(family::id, first.Schema());
    ASSERT_EQ(passing.MultipleLock(free, false), free);
  }
  EXPECT_EQ(theirs.Lock(free, false), -1);
  mine.UnlockMultiple(-1);
  EXPECT_EQ(theirs.Lock(free, false), free);
  theirs.Unlock();
}

// A station asking to wait gets the record when its holder releases it,
// inside a transaction or not; a wait that ends in a deadlock refuses the
// lock and leaves the waiting station's transaction going.
TEST(EngineStations, AStationWaitingForARecordGetsItWhenReleased) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable mine(family::id, first.Schema());
  EDataTable theirs(family::id, second.Schema());
  const long pos = InsertFamily(mine, "A", "before");
  ASSERT_GE(pos, 0);
  for (const bool inside : {false, true}) {
    SCOPED_TRACE(inside ? "inside a transaction" : "alone");
    ASSERT_EQ(mine.Lock(pos, false), pos);
    if (inside) {
      ASSERT_TRUE(theirs.StartTransaction());
    }
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      mine.Unlock();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(theirs.Lock(pos, true), pos);
    release.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_TRUE(Relabel(theirs, pos, inside ? "inside" : "alone"));
    if (inside) {
      ASSERT_TRUE(theirs.CloseTransaction());
    }
    theirs.Unlock();
    EXPECT_EQ(Label(mine, pos), inside ? "inside" : "alone");
  }

  // The second station, in a transaction (it holds the dossier's write
  // lock), waits for a record the first holds, while the first waits to
  // write: the server ends the deadlock.
  const long other = InsertFamily(mine, "B", "before");
  ASSERT_EQ(mine.Lock(pos, false), pos);
  ASSERT_TRUE(theirs.StartTransaction());
  ASSERT_TRUE(Relabel(theirs, other, "theirs"));
  bool written = false;
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    written = Relabel(mine, pos, "mine");  // waits for the write lock
    mine.Unlock();
  });
  const long got = theirs.Lock(pos, true);
  if (got == pos) {
    // The first station's write was the one refused.
    writer.join();
    EXPECT_FALSE(written);
    EXPECT_TRUE(Relabel(theirs, pos, "theirs"));
  } else {
    EXPECT_EQ(theirs.IsError(), dbRecordLocked);
    EXPECT_EQ(RecordLocksOf(second.Pid()), 0);
  }
  // Either way the second station's transaction is whole.
  EXPECT_TRUE(theirs.IsInTransaction());
  ASSERT_TRUE(theirs.CloseTransaction());
  theirs.Unlock();
  if (writer.joinable()) writer.join();
  EXPECT_EQ(Label(mine, other), "theirs");
  if (got != pos) {
    EXPECT_TRUE(written);
    EXPECT_EQ(Label(mine, pos), "mine");
  }
}

// Inside a transaction that began while no other station held a record
// lock, locks are granted without asking the server and reach it with the
// transaction's next statement or its end: once the transaction ends,
// committed or rolled back, with or without a statement after the lock,
// the other station sees them, and a lock given back meanwhile is free.
TEST(EngineStations, LocksTakenInsideATransactionHoldOnceItEnds) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable mine(family::id, first.Schema());
  EDataTable theirs(family::id, second.Schema());
  std::vector<long> pos;
  for (const char* code : {"A", "B", "C", "D", "E", "F"}) pos.push_back(InsertFamily(mine, code, "before"));
  ASSERT_GE(pos.back(), 0);
  struct Case {
    const char* name;
    bool statementAfter, commit;
  };
  const Case cases[] = {{"committed, a statement after", true, true},
                        {"committed, nothing after", false, true},
                        {"rolled back, a statement after", true, false},
                        {"rolled back, nothing after", false, false}};
  size_t next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long held = pos[next++];
    EDataTable passing(family::id, first.Schema());
    ASSERT_TRUE(mine.StartTransaction());
    ASSERT_TRUE(mine.StartTransaction());  // a savepoint
    ASSERT_EQ(passing.Lock(pos[5], false), pos[5]);  // taken and given back
    passing.Unlock();
    ASSERT_EQ(mine.Lock(held, false), held);
    ASSERT_TRUE(mine.CloseTransaction());
    if (c.statementAfter) {
      EXPECT_TRUE(Relabel(mine, held, "inside"));
    }
    if (c.commit)
      ASSERT_TRUE(mine.CloseTransaction());
    else
      ASSERT_TRUE(mine.AbortTransaction());
    EXPECT_EQ(RecordLocksOf(first.Pid()), 1);
    EXPECT_EQ(theirs.Lock(held, false), -1);
    EXPECT_EQ(theirs.IsError(), dbRecordLocked);
    EXPECT_FALSE(Relabel(theirs, held, "theirs"));
    EXPECT_EQ(theirs.Lock(pos[5], false), pos[5]);
    theirs.Unlock();
    EXPECT_EQ(Label(theirs, held), c.statementAfter && c.commit ? "inside" : "before");
    mine.Unlock();
    EXPECT_EQ(RecordLocksOf(first.Pid()), 0);
    EXPECT_EQ(theirs.Lock(held, false), held);
    theirs.Unlock();
  }
  // A lock taken and given back inside the transaction leaves nothing.
  ASSERT_TRUE(mine.StartTransaction());
  ASSERT_EQ(mine.Lock(pos[4], false), pos[4]);
  mine.Unlock();
  ASSERT_TRUE(mine.CloseTransaction());
  EXPECT_EQ(RecordLocksOf(first.Pid()), 0);
  EXPECT_EQ(theirs.Lock(pos[4], false), pos[4]);
  theirs.Unlock();

  // The use of a table opened inside such a transaction holds once it
  // ends; one opened and closed inside it leaves nothing.
  EDataTable exclusive(line::id, second.Schema());
  ASSERT_TRUE(mine.StartTransaction());
  auto kept = std::make_unique<EDataTable>(line::id, first.Schema());
  { EDataTable passing(line::id, first.Schema()); }
  ASSERT_TRUE(mine.CloseTransaction());
  EXPECT_FALSE(exclusive.GetExclusiveCursor(false));
  EXPECT_EQ(exclusive.IsError(), dbFileLocked);
  ASSERT_TRUE(mine.StartTransaction());
  kept.reset();
  { EDataTable passing(line::id, first.Schema()); }
  ASSERT_TRUE(mine.CloseTransaction());
  EXPECT_TRUE(exclusive.GetExclusiveCursor(false));
  EXPECT_TRUE(exclusive.GetExclusiveCursor(true));
}

// A station killed while it holds locks, uses a table exclusively and is
// in the middle of a transaction: the server rolls the transaction back
// and frees everything it held. A station whose connection the server
// cut loses its locks the same way.
TEST(EngineStations, AStationKilledOrCutOffLeavesNoLockAndNoHalfTransaction) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  long held, multiple;
  {
    EDataTable table(family::id, first.Schema());
    held = InsertFamily(table, "A", "before");
    multiple = InsertFamily(table, "B", "before");
  }
  ASSERT_GE(multiple, 0);
  Pipe toParent, toChild;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Station killed(&first);
    EDataTable table(family::id, killed.Schema());
    EDataTable lines(line::id, killed.Schema());
    bool ok = killed.IsOpen() && table.Lock(held, false) == held && table.MultipleLock(multiple, false) == multiple &&
              lines.GetExclusiveCursor(false) && table.StartTransaction() && Relabel(table, held, "half") &&
              InsertFamily(table, "K", "half") >= 0;
    // The session's number, then the end mark: other tests' sessions share
    // the server, so the parent looks for this one alone.
    if (ok)
      for (char digit : std::to_string(killed.Pid())) toParent.Send(digit);
    toParent.Send(ok ? 'L' : 'x');
    toChild.Receive();  // until killed
    _exit(0);
  }
  ChildGuard child(pid);
  std::string session;
  for (char c = toParent.Receive(); c >= '0' && c <= '9'; c = toParent.Receive()) session += c;
  ASSERT_FALSE(session.empty());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable table(family::id, second.Schema());
  EDataTable lines(line::id, second.Schema());
  EXPECT_EQ(lines.IsError(), dbFileLocked);  // used exclusively
  EXPECT_EQ(ServerCount("SELECT count(*) FROM pg_stat_activity WHERE state = 'idle in transaction' AND pid = " +
                        session),
            1);
  EXPECT_EQ(RecordLocksOf(std::stoi(session)), 2);
  // Refused at once, though the holder is in a transaction (locking would
  // wait for its end).
  EXPECT_FALSE(Relabel(table, held, "refused"));
  EXPECT_EQ(table.IsError(), dbRecordLocked);
  EXPECT_FALSE(table.DeleteOne(multiple));
  EXPECT_EQ(table.IsError(), dbRecordLocked);
  child.Kill();

  EXPECT_TRUE(Eventually([&] { return table.Lock(held, false) == held; }));
  EXPECT_EQ(table.MultipleLock(multiple, false), multiple);
  EXPECT_EQ(Label(table, held), "before");
  EXPECT_LT(table.GetEqual(0, "K\0\0\0\0", 6), 0);
  EXPECT_TRUE(Relabel(table, held, "after"));  // the write lock is free
  EDataTable linesAgain(line::id, second.Schema());
  EXPECT_EQ(linesAgain.IsError(), 0);
  EXPECT_TRUE(linesAgain.GetExclusiveCursor(false));
  linesAgain.GetExclusiveCursor(true);
  table.Unlock();
  table.UnlockMultiple(-1);

  // Cut off: the server ends the session of a station that holds a lock.
  Station cut(&first);
  ASSERT_TRUE(cut.IsOpen());
  EDataTable cutTable(family::id, cut.Schema());
  ASSERT_EQ(cutTable.Lock(held, false), held);
  EXPECT_EQ(table.Lock(held, false), -1);
  EXPECT_EQ(ServerCount("SELECT count(*) FROM (SELECT pg_terminate_backend(" + std::to_string(cut.Pid()) + ")) t"), 1);
  EXPECT_TRUE(Eventually([&] { return table.Lock(held, false) == held; }));
  cutTable.Unlock();  // nothing left to give back: no harm
  EXPECT_EQ(cutTable.Lock(held, false), -1);
  EXPECT_EQ(Label(table, held), "after");
  table.Unlock();
}

TEST(EngineStations, ExclusiveUseOfATableIsRefusedWhileAnotherStationHasItOpen) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  auto mine = std::make_unique<EDataTable>(family::id, first.Schema());
  EDataTable theirs(family::id, second.Schema());
  EDataTable otherTable(line::id, second.Schema());
  const long held = AdvisoryLocksOf(second.Pid());
  EXPECT_FALSE(theirs.GetExclusiveCursor(false));
  EXPECT_EQ(theirs.IsError(), dbFileLocked);
  // Nor does the refused station keep a lock it took on the way (the one
  // that tells other stations' transactions that it holds locks).
  EXPECT_EQ(AdvisoryLocksOf(second.Pid()), held);
  EXPECT_TRUE(otherTable.GetExclusiveCursor(false));  // another table is free
  // The refusal left nothing: the first station opens the table again.
  auto again = std::make_unique<EDataTable>(family::id, first.Schema());
  EXPECT_EQ(again->IsError(), 0);

  mine.reset();
  EXPECT_FALSE(theirs.GetExclusiveCursor(false));  // `again` still has it open
  again.reset();
  ASSERT_TRUE(theirs.GetExclusiveCursor(false));
  EDataTable sameStation(family::id, second.Schema());  // the user's own tables open it
  EXPECT_EQ(sameStation.IsError(), 0);
  EDataTable refused(family::id, first.Schema());
  EXPECT_EQ(refused.IsError(), dbFileLocked);

  ASSERT_TRUE(theirs.GetExclusiveCursor(true));
  EDataTable opened(family::id, first.Schema());
  EXPECT_EQ(opened.IsError(), 0);
  EXPECT_GE(InsertFamily(opened, "Y"), 0);
  EXPECT_FALSE(theirs.GetExclusiveCursor(false));
}

TEST(EngineStations, ExclusiveUseOfTheDossierIsRefusedWhileAnotherStationHasItOpen) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EXPECT_FALSE(second.Schema()->SetExclusive(true));
  EXPECT_FALSE(second.Schema()->IsExclusive());
  EXPECT_FALSE(ESchema::IsAloneOnServer(first.Folder().c_str()));
  // The refusal left nothing: a third station opens the dossier.
  Station third(&first);
  EXPECT_TRUE(third.IsOpen());
  third.Close();
  first.Close();

  ASSERT_TRUE(second.Schema()->SetExclusive(true));
  first.Open();
  EXPECT_FALSE(first.IsOpen());
  EXPECT_NE(std::string(first.Schema()->GetError().GetString()).find("in use"), std::string::npos);
  EXPECT_FALSE(ESchema::IsAloneOnServer(first.Folder().c_str()));
  ASSERT_TRUE(second.Schema()->SetExclusive(false));
  first.Open();
  EXPECT_TRUE(first.IsOpen());
  first.Close();
  second.Close();
  EXPECT_TRUE(ESchema::IsAloneOnServer(first.Folder().c_str()));
}

// A walk reads rows ahead; what another station changed meanwhile is read
// again, never served from the rows read before.
TEST(EngineStations, AWalkSeesWhatAnotherStationCommitted) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable walker(family::id, first.Schema());
  EDataTable writer(family::id, second.Schema());
  for (const char* code : {"A", "B", "C", "D", "E", "F"}) ASSERT_GE(InsertFamily(walker, code, "old"), 0);
  ASSERT_GE(walker.GetFirst(0), 0);
  ASSERT_GE(walker.GetNext(), 0);  // B, with C to F read ahead
  ASSERT_GE(writer.GetEqual(0, "C\0\0\0\0", 6), 0);
  PutText(writer.GetBuffer(), family::label, 31, "new");
  ASSERT_GE(writer.Update(), 0);
  ASSERT_GE(writer.GetEqual(0, "D\0\0\0\0", 6), 0);
  ASSERT_TRUE(writer.DeleteOne());
  std::vector<std::string> seen;
  for (long pos = walker.GetNext(); pos >= 0; pos = walker.GetNext())
    seen.push_back(GetText(walker.GetBuffer(), family::code, 6) + "=" + GetText(walker.GetBuffer(), family::label, 31));
  EXPECT_EQ(seen, (std::vector<std::string>{"C=new", "E=old", "F=old"}));
}

// What a transaction read serves the next ones of the same station with
// no round trip, until another station writes: then it is read again,
// never served as it was before. A rollback forgets it as well.
TEST(EngineStations, WhatATransactionReadServesTheNextOnesUntilAnotherStationWrites) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen()) << first.Schema()->GetError().GetString();
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  auto* database = static_cast<EPgDatabase*>(first.Schema()->GetDatabase());
  EDataTable mine(family::id, first.Schema());
  EDataTable theirs(family::id, second.Schema());
  ASSERT_GE(InsertFamily(mine, "A", "first"), 0);
  // In one transaction of the first station: A's label, the last code
  // and a new record, and the round trips the reads took.
  struct Seen {
    std::string label, last;
    long inserted = -1;
    uint64_t readTrips = 0;
  };
  auto look = [&](const char* insert) {
    Seen seen;
    EXPECT_TRUE(mine.StartTransaction());
    const uint64_t before = database->RoundTrips();
    if (mine.GetEqual(0, "A\0\0\0\0", 6) >= 0) seen.label = GetText(mine.GetBuffer(), family::label, 31);
    if (mine.GetLast(0) >= 0) seen.last = GetText(mine.GetBuffer(), family::code, 6);
    seen.readTrips = database->RoundTrips() - before;
    if (insert) seen.inserted = InsertFamily(mine, insert, "mine");
    EXPECT_TRUE(mine.CloseTransaction()) << mine.IsError();
    return seen;
  };
  Seen seen = look("B");
  EXPECT_EQ(seen.label, "first");
  ASSERT_GE(seen.inserted, 0);
  seen = look(nullptr);
  EXPECT_EQ(seen.readTrips, 0u);
  EXPECT_EQ(seen.last, "B");

  const struct {
    const char* name;
    std::function<void()> meanwhile;
    const char* label;
    const char* last;
  } cases[] = {
      {"a record rewritten", [&] { EXPECT_TRUE(Relabel(theirs, theirs.GetEqual(0, "A\0\0\0\0", 6), "theirs")); },
       "theirs", "B"},
      // Past the last code this station knew, and at the position after
      // the highest one it wrote.
      {"a record added", [&] { EXPECT_GE(InsertFamily(theirs, "Y", "theirs"), 0); }, "theirs", "Y"},
      {"a record deleted",
       [&] { EXPECT_TRUE(theirs.GetEqual(0, "Y\0\0\0\0", 6) >= 0 && theirs.DeleteOne()); }, "theirs", "X"},
      {"a rewrite of this station rolled back",
       [&] {
         ASSERT_TRUE(mine.StartTransaction());
         EXPECT_TRUE(Relabel(mine, mine.GetEqual(0, "A\0\0\0\0", 6), "rolled back"));
         EXPECT_GE(InsertFamily(mine, "Z", "rolled back"), 0);
         EXPECT_TRUE(mine.AbortTransaction());
       },
       "theirs", "X"},
  };
  const char* inserts[] = {"C", "X", "D", "E"};
  size_t i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.meanwhile();
    seen = look(inserts[i++]);
    EXPECT_GT(seen.readTrips, 0u);
    EXPECT_EQ(seen.label, c.label);
    EXPECT_EQ(seen.last, c.last);
    EXPECT_GE(seen.inserted, 0) << mine.IsError();
  }
  std::vector<std::string> codes;
  for (long pos = theirs.GetFirst(0); pos >= 0; pos = theirs.GetNext())
    codes.push_back(GetText(theirs.GetBuffer(), family::code, 6));
  EXPECT_EQ(codes, (std::vector<std::string>{"A", "B", "C", "D", "E", "X"}));
}


// Another station's commit has this one forget what it read of the tables
// that commit wrote, and only those: the others still serve the next
// transaction without a round trip. A commit that did not say which tables
// it wrote (a program that does not tell), or that changed the structure,
// has it forget everything.
TEST(EngineStations, AnotherStationsCommitForgetsOnlyWhatItWrote) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen()) << first.Schema()->GetError().GetString();
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  auto* database = static_cast<EPgDatabase*>(first.Schema()->GetDatabase());
  EDataTable families(family::id, first.Schema()), lines(line::id, first.Schema());
  EDataTable theirFamilies(family::id, second.Schema()), theirLines(line::id, second.Schema());
  const long linePos = InsertFamilyAndLine(families, lines);
  ASSERT_GE(linePos, 0);
  // In one transaction of the first station: A's label, the line's
  // price, and the round trips each read took.
  struct Seen {
    std::string label;
    int64_t price = -1;
    uint64_t familyTrips = 0, lineTrips = 0;
  };
  auto look = [&] {
    Seen seen;
    EXPECT_TRUE(families.StartTransaction());
    uint64_t before = database->RoundTrips();
    if (families.GetEqual(0, "A\0\0\0\0", 6) >= 0) seen.label = GetText(families.GetBuffer(), family::label, 31);
    seen.familyTrips = database->RoundTrips() - before;
    before = database->RoundTrips();
    if (lines.RePos(linePos) == linePos)
      std::memcpy(&seen.price, static_cast<const char*>(lines.GetBuffer()) + line::price, sizeof seen.price);
    seen.lineTrips = database->RoundTrips() - before;
    // A write of both, so that the commit moves the counter as a save does.
    EXPECT_TRUE(Relabel(families, families.GetEqual(0, "A\0\0\0\0", 6), seen.label.c_str()));
    EXPECT_TRUE(families.CloseTransaction());
    return seen;
  };
  look();
  Seen seen = look();
  EXPECT_EQ(seen.familyTrips + seen.lineTrips, 0u);

  // The other station rewrites the line: the line is read again, the
  // family still served.
  ASSERT_EQ(theirLines.RePos(linePos), linePos);
  const int64_t price = 7;
  std::memcpy(static_cast<char*>(theirLines.GetBuffer()) + line::price, &price, sizeof price);
  ASSERT_EQ(theirLines.Update(linePos), linePos) << theirLines.IsError();
  seen = look();
  EXPECT_EQ(seen.price, 7);
  EXPECT_GT(seen.lineTrips, 0u);
  EXPECT_EQ(seen.familyTrips, 0u);
  EXPECT_EQ(seen.label, "first");

  const struct {
    const char* name;
    std::function<void()> meanwhile;
  } cases[] = {
      {"a commit that named no table",
       [&] {
         // A session of the dossier's database of its own.
         const char* keys[] = {"dbname", nullptr};
         const char* names[] = {PQdb(database->Handle()), nullptr};
         PGconn* other = PQconnectdbParams(keys, names, 0);
         PGresult* moved = PQexec(other, ("SELECT nextval('\"" + database->Schema() + "\".\"$commits\"')").c_str());
         EXPECT_EQ(PQresultStatus(moved), PGRES_TUPLES_OK) << PQerrorMessage(other);
         PQclear(moved);
         PQfinish(other);
       }},
      {"a change of structure",
       [&] {
         auto* theirs = static_cast<EPgDatabase*>(second.Schema()->GetDatabase());
         ASSERT_TRUE(theirs->Begin());
         EXPECT_TRUE(theirs->ExecStructure("CREATE TABLE extra(a int4)"));
         EXPECT_TRUE(theirs->Commit());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.meanwhile();
    seen = look();
    EXPECT_GT(seen.familyTrips, 0u);
    EXPECT_GT(seen.lineTrips, 0u);
    EXPECT_EQ(seen.label, "first");
    EXPECT_EQ(seen.price, 7);
  }
  // The same family label, rewritten by the other station while the first
  // station's reads of it were kept: read again, never served as before.
  ASSERT_TRUE(Relabel(theirFamilies, theirFamilies.GetEqual(0, "A\0\0\0\0", 6), "theirs"));
  seen = look();
  EXPECT_EQ(seen.label, "theirs");
  EXPECT_EQ(seen.lineTrips, 0u);
}

// A commit still under way when a station's transaction begins (its
// number taken, its rows not seen yet): the station forgets what it read,
// reads the table again, and once the commit has ended, forgets what it
// read of the tables the commit wrote, although its own commit came after.
TEST(EngineStations, ACommitUnderWayWhenAStationBeginsIsForgottenOnceItEnds) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  auto* database = static_cast<EPgDatabase*>(first.Schema()->GetDatabase());
  EDataTable families(family::id, first.Schema()), lines(line::id, first.Schema());
  const long linePos = InsertFamilyAndLine(families, lines);
  ASSERT_GE(linePos, 0);
  // One transaction that reads the line's price and rewrites the family,
  // so that it commits as a save does.
  const auto look = [&] {
    int64_t price = -1;
    EXPECT_TRUE(families.StartTransaction());
    if (lines.RePos(linePos) == linePos)
      std::memcpy(&price, static_cast<const char*>(lines.GetBuffer()) + line::price, sizeof price);
    EXPECT_TRUE(Relabel(families, families.GetEqual(0, "A\0\0\0\0", 6), "first"));
    EXPECT_TRUE(families.CloseTransaction());
    return price;
  };
  const int64_t before = look();
  ASSERT_NE(before, 7);
  // Another session commits as the engine does, its number taken before
  // the station begins, its rows seen after the station's own commit.
  const char* keys[] = {"dbname", nullptr};
  const char* names[] = {PQdb(database->Handle()), nullptr};
  PGconn* other = PQconnectdbParams(keys, names, 0);
  const std::string schema = "\"" + database->Schema() + "\"";
  const auto run = [&](const std::string& sql) {
    PGresult* result = PQexec(other, sql.c_str());
    EXPECT_TRUE(PQresultStatus(result) == PGRES_TUPLES_OK || PQresultStatus(result) == PGRES_COMMAND_OK)
        << PQerrorMessage(other) << sql;
    PQclear(result);
  };
  run("BEGIN; SELECT nextval('" + schema + ".\"$commits\"'); UPDATE " + schema +
      ".\"Line table\" SET rec = overlay(rec placing '\\x0700000000000000'::bytea from " +
      std::to_string(line::price + 1) + ") WHERE pos = " + std::to_string(linePos));
  EXPECT_EQ(look(), before);
  run("INSERT INTO " + schema + ".\"$commit_tables\" VALUES (currval('" + schema +
      ".\"$commits\"'), ARRAY['Line table']); COMMIT");
  PQfinish(other);
  EXPECT_EQ(look(), 7);
}

// Exclusive use asked for by a program that does not have the dossier open
// (whether it is alone on it): refused, it gives back the shared use it
// took on the way. Refused from shared use, the shared use stays.
TEST(EngineStations, ARefusedExclusiveUseOfTheDossierGivesBackTheSharedUseItTook) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Chaine why;
  std::unique_ptr<EDbDatabase> database = ESchema::OpenDatabase(first.Folder().c_str(), false, why);
  auto* server = dynamic_cast<EPgDatabase*>(database.get());
  ASSERT_NE(server, nullptr) << why.GetString();
  const int pid = PQbackendPID(server->Handle());
  EPgLocks locks(*server);
  EXPECT_FALSE(locks.SetDossierUse(EPgLocks::useExclusive));
  EXPECT_EQ(AdvisoryLocksOf(pid), 0);
  ASSERT_TRUE(locks.SetDossierUse(EPgLocks::useShared));
  EXPECT_FALSE(locks.SetDossierUse(EPgLocks::useExclusive));
  EXPECT_EQ(AdvisoryLocksOf(pid), 1);
  first.Close();
  ASSERT_TRUE(locks.SetDossierUse(EPgLocks::useExclusive));
  ASSERT_TRUE(locks.SetDossierUse(EPgLocks::useNone));
  EXPECT_EQ(AdvisoryLocksOf(pid), 0);
  locks.Detach();
}

// A transaction whose beginning fails (the dossier's write lock not granted
// in time) leaves no transaction open: the station reads and writes on.
TEST(EngineStations, ATransactionWhoseBeginningFailedLeavesNoTransactionOpen) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  auto* server = static_cast<EPgDatabase*>(first.Schema()->GetDatabase());
  EDataTable table(family::id, first.Schema());
  const long pos = InsertFamily(table, "A", "before");
  ASSERT_GE(pos, 0);
  // Another session of the dossier's database holds its write lock.
  const char* keys[] = {"dbname", nullptr};
  const char* names[] = {PQdb(server->Handle()), nullptr};
  PGconn* holder = PQconnectdbParams(keys, names, 0);
  const char* values[] = {server->Schema().c_str()};
  PGresult* held = PQexecParams(holder, "SELECT pg_advisory_lock(hashtext($1))", 1, nullptr, values, nullptr,
                                nullptr, 0);
  ASSERT_EQ(PQresultStatus(held), PGRES_TUPLES_OK) << PQerrorMessage(holder);
  PQclear(held);
  ASSERT_TRUE(server->Exec("SET lock_timeout = '100ms'"));
  EXPECT_FALSE(table.StartTransaction());
  EXPECT_FALSE(table.IsInTransaction());
  EXPECT_EQ(server->Depth(), 0);
  EXPECT_EQ(PQtransactionStatus(server->Handle()), PQTRANS_IDLE);
  PQfinish(holder);  // gives the lock back

  EXPECT_TRUE(server->Exec("RESET lock_timeout"));
  EXPECT_EQ(Label(table, pos), "before");
  ASSERT_TRUE(table.StartTransaction());
  EXPECT_TRUE(Relabel(table, pos, "after"));
  ASSERT_TRUE(table.CloseTransaction());
  Station second(&first);
  EDataTable theirs(family::id, second.Schema());
  EXPECT_EQ(Label(theirs, pos), "after");
}

// Positions come from the table's sequence in blocks that each station
// keeps for itself: stations inserting in turn, inside a transaction or
// not, never give one position twice, each goes on in its own block, and
// the position of a deleted record is not given again.
TEST(EngineStations, StationsInsertingInTurnNeverGiveAPositionTwice) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable mine(family::id, first.Schema());
  EDataTable theirs(family::id, second.Schema());
  const long a = InsertFamily(mine, "A", "a");
  const long b = InsertFamily(mine, "B", "b");
  ASSERT_GE(a, 1);
  ASSERT_EQ(b, a + 1);
  const long c = InsertFamily(theirs, "C", "c");
  ASSERT_GT(c, b);
  const long d = InsertFamily(mine, "D", "d");
  EXPECT_EQ(d, b + 1);
  ASSERT_TRUE(theirs.DeleteOne(d));
  const long e = InsertFamily(mine, "E", "e");
  EXPECT_EQ(e, d + 1);
  ASSERT_TRUE(mine.StartTransaction());
  const long f = InsertFamily(mine, "F", "f");
  ASSERT_TRUE(mine.CloseTransaction());
  EXPECT_EQ(f, e + 1);
  const long g = InsertFamily(theirs, "G", "g");
  EXPECT_EQ(g, c + 1);
  const long h = InsertFamily(mine, "H", "h");
  EXPECT_EQ(h, f + 1);
  const std::pair<long, const char*> stored[] = {{a, "a"}, {b, "b"}, {c, "c"}, {e, "e"}, {f, "f"}, {g, "g"}, {h, "h"}};
  std::set<long> positions;
  for (const auto& [pos, label] : stored) {
    EXPECT_TRUE(positions.insert(pos).second) << pos;
    EXPECT_EQ(Label(theirs, pos), label) << pos;
    EXPECT_EQ(Label(mine, pos), label) << pos;
  }
}


// Work on a thread of its own, as another workstation would do it at the
// same time; waited for at the latest when it goes out of scope.
class Beside {
 public:
  explicit Beside(std::function<void()> work) : m_done(std::async(std::launch::async, std::move(work))) {}
  ~Beside() {
    if (m_done.valid()) m_done.wait();
  }
  bool EndsWithin(std::chrono::milliseconds within) { return m_done.wait_for(within) == std::future_status::ready; }

 private:
  std::future<void> m_done;
};

constexpr std::chrono::milliseconds kStillWaiting{300};
constexpr std::chrono::milliseconds kAtOnce{10000};

// Transactions begun beside others run at the same time as each other,
// never with an ordinary transaction, whichever comes first.
TEST(EngineStations, TransactionsBesideOthersRunTogetherButNeverWithAnOrdinaryOne) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable mine(family::id, first.Schema()), theirs(family::id, second.Schema());
  ASSERT_TRUE(mine.StartConcurrentTransaction());
  const long a = InsertFamily(mine, "A", "mine");
  ASSERT_GE(a, 0);
  long b = -1;
  {
    Beside other([&] {
      ASSERT_TRUE(theirs.StartConcurrentTransaction());
      b = InsertFamily(theirs, "B", "theirs");
      EXPECT_TRUE(theirs.CloseTransaction());
    });
    EXPECT_TRUE(other.EndsWithin(kAtOnce));
  }
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  for (const bool ordinaryFirst : {false, true}) {
    SCOPED_TRACE(ordinaryFirst ? "the ordinary one first" : "the one beside others first");
    EDataTable& holder = ordinaryFirst ? theirs : mine;
    EDataTable& waiter = ordinaryFirst ? mine : theirs;
    if (ordinaryFirst) {
      ASSERT_TRUE(holder.StartTransaction());
    }
    Beside other([&] {
      ASSERT_TRUE(ordinaryFirst ? waiter.StartConcurrentTransaction() : waiter.StartTransaction());
      EXPECT_TRUE(Relabel(waiter, b, "waited"));
      EXPECT_TRUE(waiter.CloseTransaction());
    });
    EXPECT_FALSE(other.EndsWithin(kStillWaiting));
    EXPECT_TRUE(Relabel(holder, a, ordinaryFirst ? "ordinary" : "beside"));
    ASSERT_TRUE(holder.CloseTransaction());
    EXPECT_TRUE(other.EndsWithin(kAtOnce));
  }
  EXPECT_FALSE(mine.IsInTransaction());
  EXPECT_FALSE(theirs.IsInTransaction());
  EXPECT_EQ(Label(theirs, a), "ordinary");
  EXPECT_EQ(Label(mine, b), "waited");
}

// A record read to be written again, by position or by key, through a table
// that locks the rows it reads: a second transaction reading it so waits
// for the first one's end and adds to what it left, none of the two lost.
// Read without the lock, the second reads at once what was committed.
TEST(EngineStations, ARowReadToBeWrittenAgainWaitsForTheTransactionHoldingIt) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable families(family::id, first.Schema());
  EDataTable mine(line::id, first.Schema()), theirs(line::id, second.Schema());
  const long pos = InsertFamilyAndLine(families, mine);
  ASSERT_GE(pos, 0);
  mine.LockRowsRead(true);
  theirs.LockRowsRead(true);
  constexpr int32_t kNone = std::numeric_limits<int32_t>::min();
  const auto count = [&](EDataTable& lines, bool byKey) {
    const long found = byKey ? lines.GetEqual(0, std::string("A\0\0\0\0\0\0\0", 8).data(), 8) : lines.RePos(pos);
    return found == pos ? Get<int32_t>(lines.GetBuffer(), line::count) : kNone;
  };
  const auto add = [&](EDataTable& lines, bool byKey) {
    const int32_t n = count(lines, byKey);
    Put<int32_t>(lines.GetBuffer(), line::count, n + 1);
    return n != kNone && lines.Update(pos) == pos;
  };
  EDataTable reader(line::id, first.Schema());
  const int32_t start = count(reader, false);
  ASSERT_NE(start, kNone);
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "by key" : "by position");
    ASSERT_TRUE(mine.StartConcurrentTransaction());
    ASSERT_TRUE(add(mine, byKey));
    Beside other([&] {
      ASSERT_TRUE(theirs.StartConcurrentTransaction());
      EXPECT_TRUE(add(theirs, byKey));
      EXPECT_TRUE(theirs.CloseTransaction());
    });
    EXPECT_FALSE(other.EndsWithin(kStillWaiting));
    ASSERT_TRUE(mine.CloseTransaction());
    EXPECT_TRUE(other.EndsWithin(kAtOnce));
  }
  EXPECT_EQ(count(reader, false), start + 4);

  theirs.LockRowsRead(false);
  ASSERT_TRUE(mine.StartConcurrentTransaction());
  ASSERT_TRUE(add(mine, false));
  {
    Beside other([&] {
      ASSERT_TRUE(theirs.StartConcurrentTransaction());
      EXPECT_EQ(count(theirs, false), start + 4);
      EXPECT_TRUE(theirs.AbortTransaction());
    });
    EXPECT_TRUE(other.EndsWithin(kAtOnce));
  }
  ASSERT_TRUE(mine.CloseTransaction());
  EXPECT_EQ(count(reader, false), start + 5);
}

// Records read ahead through a table that locks the rows it reads: every
// one found is locked at once, and read again by key or position within the
// transaction without the server; another transaction reading one of them
// so waits for the commit. A value not found is asked for when read.
TEST(EngineStations, RecordsReadAheadWithTheirRowsLockedAreHeldAndServedToTheEnd) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable mine(family::id, first.Schema()), theirs(family::id, second.Schema());
  const long a = InsertFamily(mine, "A", "a"), b = InsertFamily(mine, "B", "b");
  ASSERT_GE(b, 0);
  mine.LockRowsRead(true);
  theirs.LockRowsRead(true);
  auto* database = static_cast<EPgDatabase*>(first.Schema()->GetDatabase());
  const char codeA[6] = "A", codeB[6] = "B", codeZ[6] = "Z";
  ASSERT_TRUE(mine.StartConcurrentTransaction());
  ASSERT_TRUE(mine.ReadAheadEqual(0, {codeB, codeZ, codeA}));
  const uint64_t before = database->RoundTrips();
  EXPECT_EQ(mine.GetEqual(0, codeA, 6), a);
  EXPECT_EQ(GetText(mine.GetBuffer(), family::label, 31), "a");
  EXPECT_EQ(mine.RePos(b), b);
  EXPECT_EQ(GetText(mine.GetBuffer(), family::label, 31), "b");
  EXPECT_EQ(database->RoundTrips(), before);
  EXPECT_LT(mine.GetEqual(0, codeZ, 6), 0);
  EXPECT_EQ(database->RoundTrips(), before + 1);
  std::string seen;
  {
    Beside other([&] {
      ASSERT_TRUE(theirs.StartConcurrentTransaction());
      if (theirs.GetEqual(0, codeB, 6) == b) seen = GetText(theirs.GetBuffer(), family::label, 31);
      EXPECT_TRUE(theirs.CloseTransaction());
    });
    EXPECT_FALSE(other.EndsWithin(kStillWaiting));
    EXPECT_TRUE(Relabel(mine, b, "mine"));
    ASSERT_TRUE(mine.CloseTransaction());
    EXPECT_TRUE(other.EndsWithin(kAtOnce));
  }
  EXPECT_EQ(seen, "mine");
}

// A table whose positions have no sequence yet (made before they came from
// one), inserted into by two transactions beside each other: the second
// waits for the first's sequence, and both records go in.
TEST(EngineStations, TwoTransactionsBesideEachOtherMakingOneSequenceBothGoOn) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  auto* database = static_cast<EPgDatabase*>(first.Schema()->GetDatabase());
  const char* keys[] = {"dbname", nullptr};
  const char* names[] = {PQdb(database->Handle()), nullptr};
  PGconn* admin = PQconnectdbParams(keys, names, 0);
  PGresult* dropped = PQexec(admin, ("DROP SEQUENCE \"" + database->Schema() + "\".\"Family$pos\"").c_str());
  EXPECT_EQ(PQresultStatus(dropped), PGRES_COMMAND_OK) << PQerrorMessage(admin);
  PQclear(dropped);
  PQfinish(admin);
  EDataTable mine(family::id, first.Schema()), theirs(family::id, second.Schema());
  ASSERT_TRUE(mine.StartConcurrentTransaction());
  const long a = InsertFamily(mine, "A", "mine");
  ASSERT_GE(a, 0);
  long b = -1;
  {
    Beside other([&] {
      ASSERT_TRUE(theirs.StartConcurrentTransaction());
      b = InsertFamily(theirs, "B", "theirs");
      EXPECT_TRUE(theirs.CloseTransaction());
    });
    EXPECT_FALSE(other.EndsWithin(kStillWaiting));
    ASSERT_TRUE(mine.CloseTransaction());
    EXPECT_TRUE(other.EndsWithin(kAtOnce));
  }
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(Label(mine, a), "mine");
  EXPECT_EQ(Label(mine, b), "theirs");
}

// A unique key that a transaction beside it inserted: the second insertion
// waits for that transaction, refused once it commits, made once it rolls
// back; the refused one's transaction goes on and commits what else it
// wrote.
TEST(EngineStations, AnInsertionBesideAnotherOfItsKeyWaitsAndIsRefusedOnlyIfThatOneCommits) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable mine(family::id, first.Schema()), theirs(family::id, second.Schema());
  struct Case {
    const char* code;
    const char* other;
    bool commit;
  };
  for (const Case& c : {Case{"K", "L", true}, Case{"M", "N", false}}) {
    SCOPED_TRACE(c.commit ? "the first commits" : "the first rolls back");
    ASSERT_TRUE(mine.StartConcurrentTransaction());
    ASSERT_GE(InsertFamily(mine, c.code, "mine"), 0);
    long inserted = 0, after = -1;
    int status = -1;
    Beside other([&] {
      ASSERT_TRUE(theirs.StartConcurrentTransaction());
      inserted = InsertFamily(theirs, c.code, "theirs");
      status = theirs.IsError();
      after = InsertFamily(theirs, c.other, "theirs");
      EXPECT_TRUE(theirs.CloseTransaction());
    });
    EXPECT_FALSE(other.EndsWithin(kStillWaiting));
    ASSERT_TRUE(c.commit ? mine.CloseTransaction() : mine.AbortTransaction());
    ASSERT_TRUE(other.EndsWithin(kAtOnce));
    EXPECT_EQ(inserted < 0, c.commit);
    EXPECT_EQ(status, c.commit ? dbDuplicateKey : dbOk);
    EXPECT_GE(after, 0);
    const long stored = mine.GetEqual(0, (std::string(c.code) + std::string(5, '\0')).data(), 6);
    EXPECT_EQ(Label(mine, stored), c.commit ? "mine" : "theirs");
    EXPECT_EQ(Label(mine, after), "theirs");
  }
}

// What a station knew of a table before a transaction beside others wrote
// it holds no more: the next transaction reads the record as written.
// Inside the transaction beside others, a record that another one
// committed meanwhile is read as committed through a table that locks the
// rows it reads. A station's first record lock waits for the transactions
// beside others under way (they began knowing that no station held one);
// a record held so is refused to those that begin after, as it is to an
// ordinary transaction.
TEST(EngineStations, ATransactionBesideOthersReadsWhatTheyCommitAndLeavesNothingStale) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable mine(family::id, first.Schema()), theirs(family::id, second.Schema());
  const long pos = InsertFamily(mine, "A", "before");
  const long held = InsertFamily(mine, "H", "held");
  ASSERT_GE(held, 0);
  const auto read = [&](EDataTable& table) {
    EXPECT_TRUE(table.StartTransaction());
    const std::string label = Label(table, pos);
    EXPECT_TRUE(table.CloseTransaction());
    return label;
  };
  EXPECT_EQ(read(mine), "before");
  ASSERT_TRUE(mine.StartConcurrentTransaction());
  EXPECT_TRUE(Relabel(mine, pos, "beside"));
  ASSERT_TRUE(mine.CloseTransaction());
  EXPECT_EQ(read(mine), "beside");

  ASSERT_TRUE(mine.StartConcurrentTransaction());
  EXPECT_EQ(Label(mine, pos), "beside");
  {
    Beside other([&] {
      ASSERT_TRUE(theirs.StartConcurrentTransaction());
      EXPECT_TRUE(Relabel(theirs, pos, "theirs"));
      EXPECT_TRUE(theirs.CloseTransaction());
    });
    EXPECT_TRUE(other.EndsWithin(kAtOnce));
  }
  EDataTable locking(family::id, first.Schema());
  locking.LockRowsRead(true);
  EXPECT_EQ(Label(locking, pos), "theirs");
  long locked = -1;
  {
    Beside other([&] { locked = theirs.Lock(held, false); });
    EXPECT_FALSE(other.EndsWithin(kStillWaiting));
    EXPECT_TRUE(Relabel(mine, held, "mine"));
    ASSERT_TRUE(mine.CloseTransaction());
    EXPECT_TRUE(other.EndsWithin(kAtOnce));
  }
  ASSERT_EQ(locked, held);
  ASSERT_TRUE(mine.StartConcurrentTransaction());
  EXPECT_FALSE(Relabel(mine, held, "refused"));
  EXPECT_EQ(mine.IsError(), dbRecordLocked);
  EXPECT_TRUE(mine.IsInTransaction());
  ASSERT_TRUE(mine.CloseTransaction());
  theirs.Unlock();
  EXPECT_EQ(Label(mine, held), "mine");
  EXPECT_EQ(read(mine), "theirs");
}

// Numbers come from the key's sequence in blocks that each station keeps
// for itself: stations numbering in turn, inside a transaction or not,
// never give one value twice and each goes on rising, past the values
// that the other gave by hand, one where its own block goes on and one
// past the sequence.
TEST(EngineStations, StationsNumberingInTurnNeverGiveAValueTwice) {
  NEEDS_SERVER();
  Station first;
  ASSERT_TRUE(first.IsOpen());
  Station second(&first);
  ASSERT_TRUE(second.IsOpen());
  EDataTable mine(counter::id, first.Schema());
  EDataTable theirs(counter::id, second.Schema());
  std::vector<int32_t> ours, others;
  std::map<std::string, int32_t> stored;  // by code
  const auto insert = [&](EDataTable& table, bool transaction, std::initializer_list<const char*> codes) {
    std::vector<int32_t>& given = &table == &mine ? ours : others;
    if (transaction) {
      ASSERT_TRUE(table.StartTransaction());
    }
    for (const char* code : codes) {
      ASSERT_GE(InsertCounted(table, code), 0) << code;
      given.push_back(stored[code] = Number(table));
    }
    if (transaction) {
      ASSERT_TRUE(table.CloseTransaction());
    }
  };
  insert(mine, false, {"A"});
  insert(theirs, false, {"B"});
  insert(mine, true, {"C", "D"});
  insert(theirs, true, {"E", "F"});
  const int32_t inMine = ours.back() + 1, past = 1000000;
  for (const auto& [code, number] : {std::pair{"G", inMine}, std::pair{"H", past}}) {
    ASSERT_GE(InsertCounted(theirs, code, number), 0);
    stored[code] = number;
  }
  insert(mine, true, {"I", "J"});
  EXPECT_GT(ours[3], past);
  insert(theirs, false, {"K"});
  insert(mine, false, {"L"});
  for (const std::vector<int32_t>* given : {&ours, &others})
    for (size_t i = 1; i < given->size(); ++i) EXPECT_LT((*given)[i - 1], (*given)[i]) << i;
  std::map<std::string, int32_t> read;
  std::set<int32_t> numbers;
  for (long pos = theirs.GetFirst(0); pos >= 0; pos = theirs.GetNext()) {
    read[GetText(theirs.GetBuffer(), counter::code, 6)] = Number(theirs);
    numbers.insert(Number(theirs));
  }
  EXPECT_EQ(read, stored);
  EXPECT_EQ(numbers.size(), stored.size());
}

}  // namespace

}  // namespace engine_stations_test
