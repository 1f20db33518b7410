// Behaviour between processes: record locks, exclusive use of a dossier,
// and a process killed in the middle of its transactions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <random>
#include <map>
#include <string>
#include <vector>

#include "Dossier.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/Engine.h"

namespace process_test {

namespace {

long InsertFamily(EDataTable& table, const char* code, const char* label = "") {
  table.InitBuffer();
  PutText(table.GetBuffer(), family::code, 6, code);
  PutText(table.GetBuffer(), family::label, 31, label);
  return table.Insert();
}

TEST(RecordLocks, SecondProcessGetsMinusOneUntilReleasedOrKilled) {
  TestFolder folder;
  long pos, other;
  {
    Dossier dossier(folder.Path());
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable table(family::id, dossier.Schema());
    pos = InsertFamily(table, "A", "before");
    other = InsertFamily(table, "B");
    ASSERT_GE(pos, 0);
  }
  Pipe toChild, toParent;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Dossier dossier(folder.Path(), false);
    {
      EDataTable table(family::id, dossier.Schema());
      toParent.Send(table.Lock(pos, false) == pos ? 'L' : 'x');
      toChild.Receive();
      table.Unlock();
      toParent.Send('U');
      toChild.Receive();
      // A multiple lock outlives its table object.
      toParent.Send(table.MultipleLock(pos, false) == pos ? 'M' : 'x');
    }
    toChild.Receive();  // until killed
    _exit(0);
  }
  Dossier dossier(folder.Path(), false);
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable table(family::id, dossier.Schema());
  EDataTable second(family::id, dossier.Schema());

  ASSERT_EQ(toParent.Receive(), 'L');
  EXPECT_EQ(table.Lock(pos, false), -1);
  EXPECT_EQ(table.IsError(), 84);
  // Nor can it be written: the record and the transaction stay as they were.
  ASSERT_EQ(table.RePos(pos), pos);
  PutText(table.GetBuffer(), family::label, 31, "after");
  EXPECT_EQ(table.Update(pos), -1);
  EXPECT_EQ(table.IsError(), 84);
  EXPECT_FALSE(table.DeleteOne(pos));
  EXPECT_EQ(table.IsError(), 84);
  EXPECT_EQ(table.DeleteLoop(), -1);
  EXPECT_FALSE(table.IsInTransaction());
  ASSERT_EQ(table.RePos(pos), pos);
  EXPECT_EQ(GetText(table.GetBuffer(), family::label, 31), "before");
  EXPECT_EQ(table.MultipleLock(pos, false), -1);
  EXPECT_EQ(table.Lock(other, false), other);  // another record is free
  EXPECT_EQ(second.Lock(other, false), other);  // two tables of one process share it
  table.Unlock();
  second.Unlock();

  toChild.Send('g');
  ASSERT_EQ(toParent.Receive(), 'U');
  EXPECT_EQ(table.Lock(pos, false), pos);
  PutText(table.GetBuffer(), family::label, 31, "after");
  EXPECT_EQ(table.Update(pos), pos);  // its own lock lets it write
  table.Unlock();

  toChild.Send('g');
  ASSERT_EQ(toParent.Receive(), 'M');
  EXPECT_EQ(table.Lock(pos, false), -1);
  KillAndWait(pid);  // the system releases the dead process's locks
  EXPECT_TRUE(Eventually([&] { return table.Lock(pos, false) == pos; }));
  EXPECT_EQ(table.MultipleLock(other, false), other);
  table.UnlockMultiple(-1);
  table.Unlock();
}

// A walk reads rows ahead; a record another process updated or deleted
// meanwhile is read again, not served from the rows read before.
TEST(ReadAhead, AWalkSeesAnotherProcesssCommitsAtOnce) {
  TestFolder folder;
  {
    Dossier dossier(folder.Path());
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable table(family::id, dossier.Schema());
    for (const char* code : {"A", "B", "C", "D", "E", "F"}) ASSERT_GE(InsertFamily(table, code, "old"), 0);
  }
  Pipe toChild, toParent;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Dossier dossier(folder.Path(), false);
    EDataTable table(family::id, dossier.Schema());
    toParent.Send(dossier.IsOpen() ? 'O' : 'x');
    toChild.Receive();
    bool ok = table.GetEqual(0, "C\0\0\0\0", 6) >= 0;
    PutText(table.GetBuffer(), family::label, 31, "new");
    ok = ok && table.Update() >= 0 && table.GetEqual(0, "D\0\0\0\0", 6) >= 0 && table.DeleteOne();
    toParent.Send(ok ? 'W' : 'x');
    toChild.Receive();  // until killed
    _exit(0);
  }
  ChildGuard child(pid);
  ASSERT_EQ(toParent.Receive(), 'O');
  Dossier dossier(folder.Path(), false);
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable table(family::id, dossier.Schema());
  ASSERT_GE(table.GetFirst(0), 0);
  ASSERT_GE(table.GetNext(), 0);  // B, with C to F read ahead
  toChild.Send('g');
  ASSERT_EQ(toParent.Receive(), 'W');
  std::vector<std::string> seen;
  for (long pos = table.GetNext(); pos >= 0; pos = table.GetNext())
    seen.push_back(GetText(table.GetBuffer(), family::code, 6) + "=" + GetText(table.GetBuffer(), family::label, 31));
  EXPECT_EQ(seen, (std::vector<std::string>{"C=new", "E=old", "F=old"}));
}

// A record read again by its position after a walk may come from the rows
// the walk read ahead, but only while they are what the table holds: what
// the process wrote since, or another process committed, is read.
TEST(ReadAhead, ARecordReadAgainByPositionIsTheOneStoredNow) {
  TestFolder folder;
  std::map<std::string, long> positions;
  {
    Dossier dossier(folder.Path());
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable table(family::id, dossier.Schema());
    for (const char* code : {"A", "B", "C", "D", "E", "F"}) ASSERT_GE(positions[code] = InsertFamily(table, code, "old"), 0);
  }
  Pipe toChild, toParent;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Dossier dossier(folder.Path(), false);
    EDataTable table(family::id, dossier.Schema());
    toParent.Send(dossier.IsOpen() ? 'O' : 'x');
    toChild.Receive();
    bool ok = table.GetEqual(0, "F\0\0\0\0", 6) >= 0;
    PutText(table.GetBuffer(), family::label, 31, "theirs");
    ok = ok && table.Update() >= 0;
    toParent.Send(ok ? 'W' : 'x');
    toChild.Receive();  // until killed
    _exit(0);
  }
  ChildGuard child(pid);
  ASSERT_EQ(toParent.Receive(), 'O');
  Dossier dossier(folder.Path(), false);
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable table(family::id, dossier.Schema());
  EDataTable other(family::id, dossier.Schema());
  const auto label = [&](const char* code) {
    return table.RePos(positions[code]) == positions[code] ? GetText(table.GetBuffer(), family::label, 31)
                                                            : std::string("gone");
  };
  ASSERT_GE(table.GetFirst(0), 0);
  ASSERT_GE(table.GetNext(), 0);  // B, with C to F read ahead
  EXPECT_EQ(label("D"), "old");
  ASSERT_EQ(other.RePos(positions["E"]), positions["E"]);
  PutText(other.GetBuffer(), family::label, 31, "mine");
  ASSERT_GE(other.Update(), 0);
  EXPECT_EQ(label("E"), "mine");
  ASSERT_TRUE(other.DeleteOne(positions["C"]));
  EXPECT_EQ(label("C"), "gone");
  // Read ahead again, then the other process's commit.
  ASSERT_GE(table.GetFirst(0), 0);
  ASSERT_GE(table.GetNext(), 0);
  toChild.Send('g');
  ASSERT_EQ(toParent.Receive(), 'W');
  EXPECT_EQ(label("F"), "theirs");
}

// A commit elsewhere while a walk reads its rows ahead: the rows just read
// are served, never an end of walk that says nothing went wrong.
TEST(ReadAhead, ACommitElsewhereDuringTheReadStillServesTheRowsRead) {
  SKIP_ON_SERVER("it commits through a second SQLite connection while a statement steps");
  TestFolder folder;
  Dossier dossier(folder.Path());
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable table(family::id, dossier.Schema());
  for (const char* code : {"A", "B", "C"}) ASSERT_GE(InsertFamily(table, code), 0);
  auto* database = dynamic_cast<ESqliteDatabase*>(dossier.Schema()->GetDatabase());
  ASSERT_NE(database, nullptr);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder.Path() + "/" + ESchema::kDatabaseFile).c_str(), &other), SQLITE_OK);
  struct Writer {
    sqlite3* db;
    bool done = false;
  } writer{other};
  ASSERT_GE(table.GetFirst(0), 0);
  // The other connection commits while this one steps through the rows.
  sqlite3_progress_handler(
      database->Handle(), 1,
      [](void* context) {
        auto* w = static_cast<Writer*>(context);
        if (!w->done) {
          w->done = true;
          sqlite3_exec(w->db, "CREATE TABLE elsewhere(a)", nullptr, nullptr, nullptr);
        }
        return 0;
      },
      &writer);
  const long next = table.GetNext();
  sqlite3_progress_handler(database->Handle(), 0, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(writer.done);
  ASSERT_GE(next, 0) << "status " << table.IsError();
  EXPECT_EQ(GetText(table.GetBuffer(), family::code, 6), "B");
  ASSERT_GE(table.GetNext(), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), family::code, 6), "C");
  EXPECT_LT(table.GetNext(), 0);
  EXPECT_EQ(table.IsError(), dbEndOfFile);
}

TEST(Dossier, ExclusiveUseIsRefusedWhileAnotherProgramHasItOpen) {
  TestFolder folder;
  { ASSERT_TRUE(Dossier(folder.Path()).IsOpen()); }
  Pipe toParent, toChild;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Dossier dossier(folder.Path(), false);
    toParent.Send(dossier.IsOpen() ? 'O' : 'x');
    toChild.Receive();
    _exit(0);
  }
  ASSERT_EQ(toParent.Receive(), 'O');
  Dossier dossier(folder.Path(), false);
  ASSERT_TRUE(dossier.IsOpen());
  EXPECT_FALSE(dossier.Schema()->SetExclusive(true));
  KillAndWait(pid);
  ASSERT_TRUE(Eventually([&] { return dossier.Schema()->SetExclusive(true); }));

  // While this program has it exclusively, no other opens it.
  auto opensInAnotherProcess = [&]() {
    pid_t child = fork();
    if (child == 0) _exit(Dossier(folder.Path(), false).IsOpen() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  EXPECT_FALSE(opensInAnotherProcess());
  ASSERT_TRUE(dossier.Schema()->SetExclusive(false));
  EXPECT_TRUE(opensInAnotherProcess());
}

TEST(ExclusiveCursor, RefusedWhileAnotherProcessHasTheTableOpen) {
  TestFolder folder;
  { ASSERT_TRUE(Dossier(folder.Path()).IsOpen()); }
  Pipe toParent, toChild;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Dossier dossier(folder.Path(), false);
    {
      EDataTable table(family::id, dossier.Schema());
      toParent.Send(table.IsError() == 0 ? 'O' : 'x');
      toChild.Receive();
    }
    toParent.Send('C');  // table closed
    toChild.Receive();
    EDataTable again(family::id, dossier.Schema());
    toParent.Send(again.IsError() == 85 ? 'R' : 'x');  // refused meanwhile
    toChild.Receive();
    EDataTable opened(family::id, dossier.Schema());
    toParent.Send(opened.IsError() == 0 ? 'O' : 'x');
    toChild.Receive();  // until killed
    _exit(0);
  }
  ChildGuard child(pid);
  Dossier dossier(folder.Path(), false);
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable table(family::id, dossier.Schema());
  EDataTable lines(line::id, dossier.Schema());
  ASSERT_EQ(toParent.Receive(), 'O');
  EXPECT_FALSE(table.GetExclusiveCursor(false));
  EXPECT_EQ(table.IsError(), 85);
  EXPECT_FALSE(table.IsUsedExclusively());
  EXPECT_TRUE(lines.GetExclusiveCursor(false));  // another table is free
  EXPECT_TRUE(lines.IsUsedExclusively());
  EXPECT_FALSE(table.IsUsedExclusively());

  toChild.Send('g');
  ASSERT_EQ(toParent.Receive(), 'C');
  ASSERT_TRUE(table.GetExclusiveCursor(false));
  EDataTable sameProcess(family::id, dossier.Schema());  // this process's tables still open it
  EXPECT_EQ(sameProcess.IsError(), 0);
  EXPECT_TRUE(sameProcess.IsUsedExclusively());  // held by this process, whichever table took it
  EXPECT_GE(InsertFamily(sameProcess, "A"), 0);
  toChild.Send('g');
  ASSERT_EQ(toParent.Receive(), 'R');

  ASSERT_TRUE(table.GetExclusiveCursor(true));
  EXPECT_FALSE(sameProcess.IsUsedExclusively());
  toChild.Send('g');
  ASSERT_EQ(toParent.Receive(), 'O');
  EXPECT_FALSE(table.GetExclusiveCursor(false));
  child.Kill();  // the dead process's tables are closed with it
  EXPECT_TRUE(Eventually([&] { return table.GetExclusiveCursor(false); }));
}

// Every transaction of the child relabels every record "T<n>" and adds the
// record "N<n>". Whenever the child dies, the dossier holds n such records
// and every label is "T<n>": a whole transaction or none of it.
TEST(Crash, ProcessKilledInTheMiddleOfATransactionLeavesTheDatabaseAsItWas) {
  TestFolder folder;
  const int initial = 20;
  {
    Dossier dossier(folder.Path());
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable table(family::id, dossier.Schema());
    char code[7];
    for (int i = 0; i < initial; ++i) {
      std::snprintf(code, sizeof code, "A%02d", i);
      ASSERT_GE(InsertFamily(table, code, "T0"), 0);
    }
  }
  std::mt19937 random(20261217);
  int committedRuns = 0;
  for (int run = 0; run < 40; ++run) {
    Pipe committed;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Dossier dossier(folder.Path(), false);
      EDataTable table(family::id, dossier.Schema());
      for (bool first = true;; first = false) {
        const std::string label = "T" + std::to_string(table.GetNbDatas(false) - initial + 1);
        table.StartTransaction();
        for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
          PutText(table.GetBuffer(), family::label, 31, label.c_str());
          table.Update(-1);
        }
        InsertFamily(table, ("N" + label.substr(1)).c_str(), label.c_str());
        table.CloseTransaction();
        if (first) committed.Send('c');
      }
    }
    // Every other run lets a transaction end first, so that the runs are
    // killed at various points even on a slow machine.
    if (run % 2 == 0) committed.Receive();
    usleep(random() % 20000);
    KillAndWait(pid);

    Dossier dossier(folder.Path(), false);
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable table(family::id, dossier.Schema());
    const long count = table.GetNbDatas(false);
    const long n = count - initial;
    if (n > 0) ++committedRuns;
    const std::string expected = "T" + std::to_string(n);
    long seen = 0;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext(), ++seen) {
      ASSERT_EQ(GetText(table.GetBuffer(), family::label, 31), expected) << "run " << run;
    }
    EXPECT_EQ(seen, count);
    // Codes are 6 bytes, zero-padded.
    auto find = [&](long number) {
      char code[6] = {};
      const std::string text = "N" + std::to_string(number);
      std::memcpy(code, text.data(), text.size());
      return table.GetEqual(0, code, 6);
    };
    if (n > 0) {
      EXPECT_GE(find(n), 0);
    }
    EXPECT_EQ(find(n + 1), -1);
  }
  EXPECT_GT(committedRuns, 0);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder.Path() + "/tralon.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace

}  // namespace process_test
