// The PostgreSQL engine: an unreachable server gives its message and
// makes nothing; a broken connection loses nothing committed; a dossier
// copied to the server and back is the same byte for byte. All but the
// first need the server that tools/test.sh starts for the second run. The
// connection: the connection file read with bounds, a server that never
// answers given up within the time-out or when the program is asked to
// end, and a station whose server stopped and came back that goes on
// working, nothing acknowledged lost, on a cluster the test starts itself.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <netinet/in.h>

#include <array>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <chrono>

#include "Counted.h"
#include "Dossier.h"
#include "base/BlobData.h"
#include "framework/barquel/ESaveEngine.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDbCopy.h"
#include "framework/orvasse/EKeyCodec.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/EPgLocks.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "framework/orvasse/ETestDossiers.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/OwnCluster.h"

namespace engine_server_test {

namespace {

void WriteConnection(const std::string& folder, const std::string& text) {
  std::ofstream(folder + "/" + ESchema::kConnectionFile) << text;
}

// A schema of the test program's own, dropped when the test ends.
std::string NewSchema() { return ETestDossiers::NewSchemaName(); }

// Runs SQL on the server behind the engine's back; the rows' first column.
std::vector<std::string> ServerSql(const std::string& sql) {
  std::vector<std::string> rows;
  PGconn* conn = PQconnectdb("");
  PGresult* result = PQexec(conn, sql.c_str());
  EXPECT_TRUE(PQresultStatus(result) == PGRES_TUPLES_OK || PQresultStatus(result) == PGRES_COMMAND_OK)
      << PQerrorMessage(conn) << sql;
  for (int i = 0; PQresultStatus(result) == PGRES_TUPLES_OK && i < PQntuples(result); ++i)
    rows.emplace_back(PQgetvalue(result, i, 0));
  PQclear(result);
  PQfinish(conn);
  return rows;
}

// A dossier of its own on the server (schema `schema`), opened, and its
// engine: null when it did not open.
struct ServerDossier {
  TestFolder folder;
  std::unique_ptr<Dossier> dossier;
  EPgDatabase* database = nullptr;
  ESchema* Schema() const { return dossier->Schema(); }
};
std::unique_ptr<ServerDossier> OpenServerDossier(const std::string& schema = NewSchema()) {
  auto server = std::make_unique<ServerDossier>();
  WriteConnection(server->folder.Path(), "schema = " + schema + "\n");
  server->dossier = std::make_unique<Dossier>(server->folder.Path());
  if (server->dossier->IsOpen())
    server->database = dynamic_cast<EPgDatabase*>(server->dossier->Schema()->GetDatabase());
  return server;
}

long InsertFamily(EDataTable& table, const char* code) {
  table.InitBuffer();
  PutText(table.GetBuffer(), family::code, 6, code);
  return table.Insert();
}

// The positions of families `codes`, inserted one by one; those before
// the first refused.
std::vector<long> InsertEach(EDataTable& table, std::initializer_list<const char*> codes) {
  std::vector<long> at;
  for (const char* code : codes) {
    const long pos = InsertFamily(table, code);
    if (pos < 0) break;
    at.push_back(pos);
  }
  return at;
}

// Families coded code(0) to code(count - 1), in one transaction.
template <class Code>
void InsertFamilies(EDataTable& table, int count, Code code) {
  ASSERT_TRUE(table.StartTransaction());
  for (int i = 0; i < count; ++i) ASSERT_GE(InsertFamily(table, code(i).c_str()), 0);
  ASSERT_TRUE(table.CloseTransaction());
}

std::vector<std::string> Families(ESchema* schema) {
  EDataTable families(family::id, schema);
  std::vector<std::string> codes;
  for (long pos = families.GetFirst(0); pos >= 0; pos = families.GetNext())
    codes.push_back(GetText(families.GetBuffer(), family::code, 6));
  return codes;
}

// A dossier of its own on the server, its families and lines, family "A"
// written: the tests of writes over two tables.
struct FamiliesAndLines {
  std::string schema = NewSchema();
  std::unique_ptr<ServerDossier> server = OpenServerDossier(schema);
  std::unique_ptr<EDataTable> families, lines;
  // False when the dossier did not open or "A" was not written.
  bool Open() {
    if (!server->database) return false;
    families = std::make_unique<EDataTable>(family::id, server->Schema());
    lines = std::make_unique<EDataTable>(line::id, server->Schema());
    return InsertFamily(*families, "A") >= 0;
  }
  long Relabel(long pos, const char* label) {
    PutText(families->GetBuffer(), family::label, 31, label);
    return families->Update(pos);
  }
  long Reprice(long pos, double price) {
    Put<double>(lines->GetBuffer(), line::price, price);
    return lines->Update(pos);
  }
  // The statement that `table` (its SQL name) gets check `check` on rec.
  std::string Check(const std::string& table, const std::string& check) const {
    return "ALTER TABLE \"" + schema + "\".\"" + table + "\" ADD CONSTRAINT refused CHECK (" + check + ")";
  }
};

// A dossier on the server in data folder "Data.0" of `root`, holding the
// families A, B and C, saved into `archive`: its data folder, empty when
// any step failed.
std::string SavedServerDossier(const std::string& root, const std::string& archive) {
  const std::string data = root + "/Data.0";
  std::filesystem::create_directories(data);
  WriteConnection(data, "schema = " + NewSchema() + "\n");
  {
    Dossier dossier(data);
    if (!dossier.IsOpen()) return std::string();
    EDataTable families(family::id, dossier.Schema());
    for (const char* code : {"A", "B", "C"})
      if (InsertFamily(families, code) < 0) return std::string();
  }
  return ESaveEngine::Backup(root.c_str(), archive.c_str(), nullptr) == ESaveEngine::resultOk ? data : std::string();
}

using Clock = std::chrono::steady_clock;

std::string ErrorOf(ESchema* schema) { return schema->GetError().GetString(); }

// A server that takes connections and never says a word.
class SilentServer {
 public:
  SilentServer() {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_fd, 8) != 0 ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
  }
  ~SilentServer() { close(m_fd); }
  int Port() const { return m_port; }

 private:
  int m_fd = -1;
  int m_port = 0;
};

TEST(EngineServer, AnUnreachableServerOrABadConnectionFileGivesItsMessageAndMakesNothing) {
  const struct {
    const char* file;
    const char* error;
  } cases[] = {
      {"host = /nonexistent-tralon-socket\nschema = a\n", "/nonexistent-tralon-socket"},
      {"host = /tmp\nport = 1\nschema = a\n", "server out of reach"},
      {"host = /tmp\npassword = secret\n", "holds no password"},
      {"host = /tmp\nsslkey = x\n", "unknown line"},
  };
  for (const auto& c : cases) {
    TestFolder folder;
    WriteConnection(folder.Path(), c.file);
    Dossier dossier(folder.Path(), true);
    EXPECT_FALSE(dossier.IsOpen()) << c.file;
    EXPECT_NE(std::string(dossier.Schema()->GetError().GetString()).find(c.error), std::string::npos)
        << dossier.Schema()->GetError().GetString();
    // No SQLite database in its place, no dictionary.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/" + ESchema::kDatabaseFile)) << c.file;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/" + ESchema::kDictionaryFile)) << c.file;
  }
}

TEST(EngineServer, ABrokenConnectionLosesNothingCommittedAndKeepsNothingUncommitted) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  TestFolder folder;
  WriteConnection(folder.Path(), "schema = " + NewSchema() + "\n");
  {
    Dossier dossier(folder.Path());
    ASSERT_TRUE(dossier.IsOpen()) << dossier.Schema()->GetError().GetString();
    EDataTable families(family::id, dossier.Schema());
    ASSERT_GE(InsertFamily(families, "A"), 0);
    ASSERT_GE(InsertFamily(families, "B"), 0);
    ASSERT_TRUE(families.StartTransaction());
    ASSERT_GE(InsertFamily(families, "C"), 0);
    auto* database = dynamic_cast<EPgDatabase*>(dossier.Schema()->GetDatabase());
    ASSERT_NE(database, nullptr);
    ServerSql("SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(database->Handle())) + ", 5000)");
    EXPECT_LT(InsertFamily(families, "D"), 0);
    EXPECT_EQ(families.IsError(), dbIoError);
    EXPECT_FALSE(database->LastError().empty());
    EXPECT_FALSE(families.CloseTransaction());
    families.AbortTransaction();
    EXPECT_FALSE(families.IsInTransaction());
  }
  Dossier again(folder.Path(), false);
  ASSERT_TRUE(again.IsOpen()) << again.Schema()->GetError().GetString();
  EXPECT_EQ(Families(again.Schema()), (std::vector<std::string>{"A", "B"}));
}

// A long walk asks the server for its next rows while it goes through
// those it has. Whatever runs on the connection between two of its rows
// (reads of other tables, a count, a walk of another table, a write, a
// transaction) leaves it exact: every record once, in its order, in the
// range, what was written seen.
TEST(EngineServer, ALongWalkReadsAheadAndWhatRunsBetweenItsRowsLeavesItExact) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  FamiliesAndLines dossier;
  ASSERT_TRUE(dossier.Open());
  constexpr int kCount = 3000;
  auto code = [](int i) {
    char text[7];
    std::snprintf(text, sizeof text, "F%04d", i);
    return std::string(text);
  };
  ASSERT_NO_FATAL_FAILURE(InsertFamilies(*dossier.families, kCount, code));
  EDataTable walker(family::id, dossier.server->Schema());
  EDataTable other(family::id, dossier.server->Schema());
  const std::string kLabel = "Sans nom";  // the label's default
  // The codes and labels the walk meets, `between(n)` run after its n-th
  // record.
  auto walk = [&](bool forward, const std::function<void(int)>& between) {
    std::vector<std::string> seen;
    for (long pos = forward ? walker.GetFirst(0) : walker.GetLast(0); pos >= 0;
         pos = forward ? walker.GetNext() : walker.GetPrevious()) {
      seen.push_back(GetText(walker.GetBuffer(), family::code, 6) + "=" +
                     GetText(walker.GetBuffer(), family::label, 31));
      if (between) between(static_cast<int>(seen.size()));
    }
    EXPECT_EQ(walker.IsError(), dbEndOfFile);
    return seen;
  };
  auto codes = [&](int from, int to, const std::map<int, std::string>& labels = {}, const std::set<int>& gone = {}) {
    std::vector<std::string> out;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
      if (!gone.count(i)) out.push_back(code(i) + "=" + (labels.count(i) ? labels.at(i) : kLabel));
    return out;
  };
  // "A" was written first: it sorts before every "F".
  std::vector<std::string> all = codes(0, kCount - 1);
  all.insert(all.begin(), "A=" + kLabel);
  EXPECT_EQ(walk(true, {}), all);
  std::reverse(all.begin(), all.end());
  EXPECT_EQ(walk(false, {}), all);

  walker.SetKeyRange(0, code(100).c_str(), 5, code(2899).c_str(), 5);
  EXPECT_EQ(walk(true, {}), codes(100, 2899));
  EXPECT_EQ(walk(false, {}), codes(2899, 100));
  walker.SetKeyRange(0, nullptr, 0, nullptr, 0);

  std::vector<std::string> expected = codes(0, kCount - 1);
  expected.insert(expected.begin(), "A=" + kLabel);
  // Reads of another table, a count and a whole walk of the same table
  // through another object, all along the walk.
  dossier.lines->InitBuffer();
  PutText(dossier.lines->GetBuffer(), line::family, 6, "A");
  ASSERT_GE(dossier.lines->Insert(), 0);
  int reads = 0, lines = 0;
  long counted = 0;
  EXPECT_EQ(walk(true,
                 [&](int n) {
                   if (n % 97 == 0) ++reads, lines += dossier.lines->GetFirst(0) >= 0;
                   if (n % 389 == 0) counted = other.GetNbDatas(false);
                   if (n == 700)
                     for (long pos = other.GetFirst(0); pos >= 0; pos = other.GetNext()) ++counted;
                 }),
            expected);
  EXPECT_EQ(lines, reads);
  EXPECT_EQ(counted, kCount + 1);

  // Writes of records in the rows asked for ahead, one in a transaction,
  // right after the last record of a batch (batches of 8, 16, 32 and so on
  // end at 504 and 2040).
  const auto relabel = [&](int i, const char* label) {
    ASSERT_GE(other.GetEqual(0, code(i).c_str(), 5), 0);
    PutText(other.GetBuffer(), family::label, 31, label);
    ASSERT_GE(other.Update(), 0);
  };
  EXPECT_EQ(walk(true,
                 [&](int n) {
                   if (n == 504) {
                     relabel(600, "new");
                     ASSERT_TRUE(other.DeleteOne(other.GetEqual(0, code(601).c_str(), 5)));
                   }
                   if (n == 2040) {
                     ASSERT_TRUE(other.StartTransaction());
                     relabel(2500, "newer");
                     relabel(2999, "last");
                     ASSERT_TRUE(other.CloseTransaction());
                   }
                 }),
            [&] {
              std::vector<std::string> out = codes(0, kCount - 1, {{600, "new"}, {2500, "newer"}, {2999, "last"}}, {601});
              out.insert(out.begin(), "A=" + kLabel);
              return out;
            }());
}

// A walk of small records grows its batches past 2,048 rows (4,096 then
// 8,192): every record once, in order, both ways, and a record rewritten
// in a batch already asked for is seen as rewritten.
TEST(EngineServer, AWalkOfManySmallRecordsInLargerBatchesMeetsEachOnceInOrder) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  FamiliesAndLines dossier;
  ASSERT_TRUE(dossier.Open());
  constexpr int kCount = 20000;
  auto code = [](int i) {  // "B000" to "U999", after "A"
    char text[7];
    std::snprintf(text, sizeof text, "%c%03d", 'B' + i / 1000, i % 1000);
    return std::string(text);
  };
  ASSERT_NO_FATAL_FAILURE(InsertFamilies(*dossier.families, kCount, code));
  EDataTable walker(family::id, dossier.server->Schema());
  EDataTable other(family::id, dossier.server->Schema());
  const uint64_t before = dossier.server->database->RoundTrips();
  const uint64_t readAgainBefore = dossier.server->database->WalkRowsReadAgain();
  // Batches of 8 to 8,192 rows end after 16,376 records: the one after
  // that is asked for while the walk goes through them.
  int n = 0;
  std::string previous;
  bool ordered = true, relabelled = false;
  for (long pos = walker.GetFirst(0); pos >= 0; pos = walker.GetNext(), ++n) {
    const std::string now = GetText(walker.GetBuffer(), family::code, 6);
    ordered = ordered && now > previous;
    previous = now;
    if (now == code(18000)) relabelled = GetText(walker.GetBuffer(), family::label, 31) == "new";
    if (n == 16376) {
      ASSERT_GE(other.GetEqual(0, code(18000).c_str(), 4), 0);
      PutText(other.GetBuffer(), family::label, 31, "new");
      ASSERT_GE(other.Update(), 0);
    }
  }
  EXPECT_EQ(walker.IsError(), dbEndOfFile);
  EXPECT_EQ(n, kCount + 1);  // and "A"
  EXPECT_TRUE(ordered);
  EXPECT_TRUE(relabelled);
  // The walk reads 12 batches (17 were they at most 2,048 rows), the
  // rewrite a few round trips of its own. A walk that this machine's load
  // held up reads again, and grows its batches again from 8 rows: the
  // read itself and up to 12 batches more each time. Its batches then no
  // longer end where the rewrite comes, so the rewrite leaves the rest of
  // a batch behind too and the walk starts again from 8 rows once more.
  const uint64_t again = dossier.server->database->WalkRowsReadAgain() - readAgainBefore;
  EXPECT_LE(dossier.server->database->RoundTrips() - before, 20u + 26u * again) << again << " read again";
  n = 0;
  previous = "~";
  ordered = true;
  for (long pos = walker.GetLast(0); pos >= 0; pos = walker.GetPrevious(), ++n) {
    const std::string now = GetText(walker.GetBuffer(), family::code, 6);
    ordered = ordered && now < previous;
    previous = now;
  }
  EXPECT_EQ(walker.IsError(), dbEndOfFile);
  EXPECT_EQ(n, kCount + 1);
  EXPECT_TRUE(ordered);
}

// The rows a walk asked for ahead are its own: a walk that ends early, or
// whose table goes, leaves the connection to the next statements; a
// connection broken meanwhile ends the walk with an error, never with an
// end of file, and loses nothing.
TEST(EngineServer, RowsAskedForAheadAndNotReachedLeaveNothingBehind) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  TestFolder folder;
  WriteConnection(folder.Path(), "schema = " + NewSchema() + "\n");
  constexpr int kCount = 3000;
  {
    Dossier dossier(folder.Path());
    ASSERT_TRUE(dossier.IsOpen()) << dossier.Schema()->GetError().GetString();
    auto* database = dynamic_cast<EPgDatabase*>(dossier.Schema()->GetDatabase());
    ASSERT_NE(database, nullptr);
    EDataTable families(family::id, dossier.Schema());
    ASSERT_TRUE(families.StartTransaction());
    for (int i = 0; i < kCount; ++i) {
      char code[7];
      std::snprintf(code, sizeof code, "F%04d", i);
      ASSERT_GE(InsertFamily(families, code), 0);
    }
    ASSERT_TRUE(families.CloseTransaction());
    // Walks of 300 records, one after the other, each object gone with
    // the rows it asked for ahead; then a write and a read.
    for (int round = 0; round < 3; ++round) {
      auto walker = std::make_unique<EDataTable>(family::id, dossier.Schema());
      int n = 0;
      for (long pos = walker->GetFirst(0); pos >= 0; pos = walker->GetNext())
        if (++n == 300) break;
      EXPECT_EQ(n, 300);
      EXPECT_EQ(GetText(walker->GetBuffer(), family::code, 6), "F0299");
    }
    ASSERT_GE(InsertFamily(families, "G"), 0);
    ASSERT_GE(families.GetEqual(0, "G\0\0\0\0", 6), 0);
    EXPECT_EQ(GetText(families.GetBuffer(), family::code, 6), "G");

    const int pid = PQbackendPID(database->Handle());
    int n = 0;
    long pos = families.GetFirst(0);
    for (; pos >= 0 && n < 300; pos = families.GetNext()) ++n;
    // The session ends under the walk, outside any transaction: the walk
    // goes on through a new session, from where it was, each record once
    // and in order, and the loss is told once.
    const uint64_t reconnections = database->Reconnections();
    ServerSql("SELECT pg_terminate_backend(" + std::to_string(pid) + ", 5000)");
    std::string last;
    for (; pos >= 0; pos = families.GetNext()) {
      const std::string code = GetText(families.GetBuffer(), family::code, 6);
      EXPECT_LT(last, code);
      last = code;
      ++n;
    }
    EXPECT_EQ(n, kCount + 1);
    EXPECT_EQ(families.IsError(), dbEndOfFile);
    EXPECT_EQ(database->Reconnections(), reconnections + 1);
    std::string reason;
    EXPECT_TRUE(database->TakeConnectionLost(reason));
    EXPECT_FALSE(reason.empty());
  }
  Dossier again(folder.Path(), false);
  ASSERT_TRUE(again.IsOpen()) << again.Schema()->GetError().GetString();
  const std::vector<std::string> codes = Families(again.Schema());
  ASSERT_EQ(codes.size(), static_cast<size_t>(kCount + 1));
  EXPECT_EQ(codes.front(), "F0000");
  EXPECT_EQ(codes.back(), "G");
}

// A walk whose session ends while it waits between two reads, with no
// rows asked for ahead to tell the loss first: its next read, outside any
// transaction, is asked again on a new session, and the walk goes on from
// where it was.
TEST(EngineServer, AWalksNextReadOnASessionEndedMeanwhileIsAskedAgainOnANewSession) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const auto server = OpenServerDossier(NewSchema());
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  EDataTable families(family::id, server->Schema());
  constexpr int kCount = 40;
  ASSERT_TRUE(families.StartTransaction());
  for (int i = 0; i < kCount; ++i) {
    char code[7];
    std::snprintf(code, sizeof code, "F%04d", i);
    ASSERT_GE(InsertFamily(families, code), 0);
  }
  ASSERT_TRUE(families.CloseTransaction());
  for (int stop : {1, 3, 7}) {
    EDataTable walker(family::id, server->Schema());
    int n = 0;
    long pos = walker.GetFirst(0);
    for (; pos >= 0 && n < stop; pos = walker.GetNext()) ++n;
    const uint64_t reconnections = server->database->Reconnections();
    ServerSql("SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(server->database->Handle())) + ", 5000)");
    std::string last;
    for (; pos >= 0; pos = walker.GetNext()) {
      const std::string code = GetText(walker.GetBuffer(), family::code, 6);
      EXPECT_LT(last, code);
      last = code;
      ++n;
    }
    EXPECT_EQ(n, kCount) << "stopped after " << stop;
    EXPECT_EQ(walker.IsError(), dbEndOfFile) << "stopped after " << stop;
    EXPECT_EQ(server->database->Reconnections(), reconnections + 1) << "stopped after " << stop;
    std::string reason;
    EXPECT_TRUE(server->database->TakeConnectionLost(reason));
    // The next loss is not within the pause between two attempts.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  }
}

// Inside a transaction, a write the engine knows cannot be refused (a
// record it wrote, every key as it was) goes to the server with the next
// statement, at no round trip of its own. On a table with a rule the
// engine did not make (a check, a trigger), it is sent at once: the
// server's refusal comes from the write itself, and the transaction leaves
// nothing.
TEST(EngineServer, AWriteGoesWithTheNextStatementOnlyWhereNoRuleOfTheServerCanRefuseIt) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  const auto server = OpenServerDossier(schema);
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  EDataTable families(family::id, server->Schema());
  ASSERT_GE(InsertFamily(families, "A"), 0);
  auto relabel = [&](long pos, const char* label) {
    PutText(families.GetBuffer(), family::label, 31, label);
    return families.Update(pos);
  };

  ASSERT_TRUE(families.StartTransaction());
  const long b = InsertFamily(families, "B");
  ASSERT_GE(b, 0);
  ASSERT_EQ(relabel(b, "first"), b);  // asks once whether the table has rules of the server's
  const uint64_t before = server->database->RoundTrips();
  ASSERT_EQ(relabel(b, "second"), b);
  EXPECT_EQ(server->database->RoundTrips(), before);
  ASSERT_TRUE(families.CloseTransaction());
  ASSERT_EQ(families.RePos(b), b);
  EXPECT_EQ(GetText(families.GetBuffer(), family::label, 31), "second");

  const std::string table = "\"" + schema + "\".\"Family\"";
  const struct {
    const char* name;
    std::string rule, undo;
  } rules[] = {
      {"a check", "ALTER TABLE " + table + " ADD CONSTRAINT refused CHECK (position('refused'::bytea IN rec) = 0)",
       "ALTER TABLE " + table + " DROP CONSTRAINT refused"},
      {"a trigger",
       "CREATE FUNCTION \"" + schema + "\".refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF position("
       "'refused'::bytea IN NEW.rec) > 0 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$; CREATE TRIGGER "
       "refused BEFORE UPDATE ON " + table + " FOR EACH ROW EXECUTE FUNCTION \"" + schema + "\".refuse()",
       "DROP TRIGGER refused ON " + table},
  };
  for (const auto& rule : rules) {
    SCOPED_TRACE(rule.name);
    ServerSql(rule.rule);
    ASSERT_TRUE(families.StartTransaction());
    const long c = InsertFamily(families, "C");
    ASSERT_GE(c, 0);
    ASSERT_EQ(relabel(c, "first"), c);
    EXPECT_LT(relabel(c, "refused"), 0);
    EXPECT_EQ(families.IsError(), dbIoError);
    EXPECT_FALSE(families.CloseTransaction());
    families.AbortTransaction();
    EXPECT_FALSE(families.IsInTransaction());
    EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"A", "B"}));
    ServerSql(rule.undo);
  }
}

// Inside a transaction, a rewrite of a record the transaction read or
// wrote that changes no byte of it sends nothing, and succeeds as before;
// a walk read ahead reads again after it all the same. A byte changed, a
// record the transaction does not know, or a table with a rule of the
// server's (which refuses it here), and the rewrite is sent.
TEST(EngineServer, ARewriteChangingNoByteOfARecordTheTransactionKnowsSendsNothing) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  const auto writer = OpenServerDossier(schema);
  ASSERT_NE(writer->database, nullptr) << writer->Schema()->GetError().GetString();
  std::vector<long> at;
  {
    EDataTable families(family::id, writer->Schema());
    for (const char* code : {"A", "B", "C", "D"}) {
      at.push_back(InsertFamily(families, code));
      ASSERT_GE(at.back(), 0);
    }
  }
  // A station of its own: what the writer's transactions wrote is not
  // known to it.
  const auto server = OpenServerDossier(schema);
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  EPgDatabase& database = *server->database;
  EDataTable families(family::id, server->Schema());
  auto relabel = [&](long pos, const char* label) {
    if (families.RePos(pos) != pos) return -1L;
    if (label) PutText(families.GetBuffer(), family::label, 31, label);
    return families.Update(pos);
  };
  ASSERT_TRUE(families.StartTransaction());
  uint64_t sent = database.StatementsRun();
  EXPECT_EQ(relabel(at[1], nullptr), at[1]);
  ASSERT_TRUE(database.Flush());
  EXPECT_GT(database.StatementsRun(), sent);
  ASSERT_EQ(relabel(at[1], "first"), at[1]);  // asks whether the table has rules of the server's

  // Known now: nothing sent, the call succeeds; a walk reads again.
  ASSERT_EQ(families.GetFirst(0), at[0]);
  ASSERT_EQ(families.GetNext(), at[1]);
  uint64_t trips = database.RoundTrips();
  ASSERT_EQ(families.GetNext(), at[2]);  // read ahead
  EXPECT_EQ(database.RoundTrips(), trips);
  sent = database.StatementsRun();
  EXPECT_EQ(relabel(at[1], nullptr), at[1]);
  EXPECT_EQ(families.IsError(), dbOk);
  ASSERT_TRUE(database.Flush());
  EXPECT_EQ(database.StatementsRun(), sent);
  ASSERT_EQ(families.RePos(at[2]), at[2]);
  trips = database.RoundTrips();
  ASSERT_EQ(families.GetNext(), at[3]);
  EXPECT_EQ(database.RoundTrips(), trips + 1);

  // One byte changed: sent, and committed.
  EXPECT_EQ(relabel(at[1], "changed"), at[1]);
  ASSERT_TRUE(database.Flush());
  EXPECT_GT(database.StatementsRun(), sent);
  ASSERT_TRUE(families.CloseTransaction());
  EDataTable reread(family::id, writer->Schema());
  ASSERT_EQ(reread.RePos(at[1]), at[1]);
  EXPECT_EQ(GetText(reread.GetBuffer(), family::label, 31), "changed");

  // A check of the server's that the record as it is breaks: the rewrite
  // changing nothing goes, refused, and the transaction leaves nothing.
  ServerSql("ALTER TABLE \"" + schema + "\".\"Family\" ADD CONSTRAINT refused CHECK (position('changed'::bytea IN rec) "
            "= 0) NOT VALID");
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_GE(InsertFamily(families, "E"), 0);
  EXPECT_LT(relabel(at[1], nullptr), 0);
  EXPECT_EQ(families.IsError(), dbIoError);
  EXPECT_FALSE(families.CloseTransaction());
  families.AbortTransaction();
  EXPECT_FALSE(families.IsInTransaction());
  EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"A", "B", "C", "D"}));
}

// Inside a transaction, the deletion of a record the transaction read goes
// with the next statement: its reads no longer find the record, a rollback
// brings it back, a commit removes it. Where a rule of the server's may
// refuse it, the deletion is sent at once, and its refusal leaves nothing.
TEST(EngineServer, ADeletionOfARecordTheTransactionReadGoesWithTheNextStatement) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  const auto server = OpenServerDossier(schema);
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  EPgDatabase& database = *server->database;
  EDataTable families(family::id, server->Schema());
  const std::vector<long> at = InsertEach(families, {"A", "B", "C"});
  ASSERT_EQ(at.size(), 3u);
  auto remove = [&](long pos) { return families.RePos(pos) == pos && families.DeleteOne(pos); };

  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    ASSERT_TRUE(families.StartTransaction());
    ASSERT_GE(InsertFamily(families, "D"), 0);
    ASSERT_TRUE(remove(at[0]));  // asks whether the table has rules of the server's
    ASSERT_EQ(families.RePos(at[1]), at[1]);
    const uint64_t trips = database.RoundTrips();
    ASSERT_TRUE(families.DeleteOne(at[1]));
    EXPECT_EQ(database.RoundTrips(), trips);
    EXPECT_LT(families.RePos(at[1]), 0);
    char code[6] = "B";
    EXPECT_LT(families.GetEqual(0, code, sizeof code), 0);
    EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"C", "D"}));
    if (commit) {
      ASSERT_TRUE(families.CloseTransaction());
    } else {
      families.AbortTransaction();
      EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"A", "B", "C"}));
    }
  }
  EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"C", "D"}));

  const std::string table = "\"" + schema + "\".\"Family\"";
  ServerSql("CREATE FUNCTION \"" + schema + "\".refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
            "EXCEPTION 'refused'; END $$; CREATE TRIGGER refused BEFORE DELETE ON " + table +
            " FOR EACH ROW EXECUTE FUNCTION \"" + schema + "\".refuse()");
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_GE(InsertFamily(families, "E"), 0);
  const long first = families.GetFirst(0);
  ASSERT_GE(first, 0);
  EXPECT_FALSE(families.DeleteOne(first));
  EXPECT_EQ(families.IsError(), dbIoError);
  EXPECT_FALSE(families.CloseTransaction());
  families.AbortTransaction();
  EXPECT_FALSE(families.IsInTransaction());
  EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"C", "D"}));
}

// A dossier of its own on the server holding the families A, B, C and D
// (at `at`): the tests of reads and deletions by key.
struct FourFamilies {
  std::string schema = NewSchema();
  std::unique_ptr<ServerDossier> server = OpenServerDossier(schema);
  std::unique_ptr<EDataTable> families;
  std::vector<long> at;
  // False when the dossier did not open or a family was not written.
  bool Open() {
    if (!server->database) return false;
    families = std::make_unique<EDataTable>(family::id, server->Schema());
    at = InsertEach(*families, {"A", "B", "C", "D"});
    return at.size() == 4;
  }
};

// Records read ahead by a unique key inside a transaction serve the
// reads of those keys that follow, on any table of the name, without the
// server, and as the transaction last wrote them: a rewrite or a deletion
// still waiting, a record inserted, one known missing then inserted.
// Outside a transaction nothing is read; a failure fails the transaction
// and leaves nothing once it is rolled back.
TEST(EngineServer, RecordsReadAheadByKeyServeTheReadsThatFollowAsTheTransactionWroteThem) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  FourFamilies t;
  ASSERT_TRUE(t.Open()) << t.server->Schema()->GetError().GetString();
  const auto& [schema, server, at] = std::tie(t.schema, t.server, t.at);
  EPgDatabase& database = *server->database;
  EDataTable& families = *t.families;
  auto code = [](const char* text) {
    std::array<char, 6> key{};
    std::strncpy(key.data(), text, key.size() - 1);
    return key;
  };
  const std::vector<std::array<char, 6>> keys = {code("A"), code("B"), code("C"), code("D"), code("E"),
                                                 code("Z"), code("A")};
  std::vector<const void*> values;
  for (const auto& key : keys) values.push_back(key.data());

  uint64_t trips = database.RoundTrips();
  ASSERT_TRUE(families.ReadAheadEqual(0, values));
  EXPECT_EQ(database.RoundTrips(), trips);

  ASSERT_TRUE(families.StartTransaction());
  ASSERT_EQ(families.RePos(at[1]), at[1]);
  PutText(families.GetBuffer(), family::label, 31, "rewritten");
  ASSERT_EQ(families.Update(at[1]), at[1]);
  ASSERT_EQ(families.RePos(at[3]), at[3]);
  ASSERT_TRUE(families.DeleteOne(at[3]));
  const long e = InsertFamily(families, "E");
  ASSERT_GE(e, 0);
  trips = database.RoundTrips();
  ASSERT_TRUE(families.ReadAheadEqual(0, values));
  EXPECT_LE(database.RoundTrips(), trips + 1);
  trips = database.RoundTrips();
  EDataTable other(family::id, server->Schema());
  const std::map<std::string, long> found = {{"A", at[0]}, {"B", at[1]}, {"C", at[2]}, {"D", -1}, {"E", e}, {"Z", -1}};
  for (const auto& [text, pos] : found) {
    SCOPED_TRACE(text);
    const auto key = code(text.c_str());
    EXPECT_EQ(other.GetEqual(0, key.data(), 6), pos);
    if (pos >= 0) {
      EXPECT_EQ(GetText(other.GetBuffer(), family::code, 6), text);
    }
  }
  EXPECT_EQ(GetText(other.GetBuffer(), family::label, 31), "");
  ASSERT_EQ(other.GetEqual(0, code("B").data(), 6), at[1]);
  EXPECT_EQ(GetText(other.GetBuffer(), family::label, 31), "rewritten");
  EXPECT_EQ(database.RoundTrips(), trips);
  // Known missing, then inserted: found where it went.
  const long z = InsertFamily(families, "Z");
  ASSERT_GE(z, 0);
  EXPECT_EQ(other.GetEqual(0, code("Z").data(), 6), z);
  ASSERT_TRUE(families.CloseTransaction());
  EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"A", "B", "C", "E", "Z"}));

  // Another station's commit: what this one knew of the table goes.
  {
    const auto station = OpenServerDossier(schema);
    ASSERT_NE(station->database, nullptr);
    EDataTable theirs(family::id, station->Schema());
    ASSERT_GE(InsertFamily(theirs, "Y"), 0);
  }
  ServerSql("DROP TABLE \"" + schema + "\".\"Family\"");
  ASSERT_TRUE(families.StartTransaction());
  EXPECT_FALSE(families.ReadAheadEqual(0, values));
  EXPECT_EQ(families.IsError(), dbIoError);
  EXPECT_FALSE(families.CloseTransaction());
  families.AbortTransaction();
  EXPECT_FALSE(families.IsInTransaction());
  EXPECT_EQ(database.Depth(), 0);
}

// A deletion by key is one statement, sent with the writes waiting before
// it; one that the server refuses fails at its own call, and the
// transaction with it.
TEST(EngineServer, ADeletionByKeyGoesInOneRoundTripWithTheWritesWaitingAndFailsAtItsOwnCall) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  FourFamilies t;
  ASSERT_TRUE(t.Open()) << t.server->Schema()->GetError().GetString();
  const auto& [schema, server, at] = std::tie(t.schema, t.server, t.at);
  EPgDatabase& database = *server->database;
  EDataTable& families = *t.families;
  char a[6] = "A", c[6] = "C", d[6] = "D";

  ASSERT_TRUE(families.StartTransaction());
  ASSERT_GE(InsertFamily(families, "E"), 0);
  ASSERT_EQ(families.GetEqual(0, a, sizeof a), at[0]);
  ASSERT_TRUE(families.DeleteOne(at[0]));  // asks whether the table has rules of the server's
  ASSERT_EQ(families.RePos(at[1]), at[1]);
  PutText(families.GetBuffer(), family::label, 31, "rewritten");
  const uint64_t trips = database.RoundTrips();
  ASSERT_EQ(families.Update(at[1]), at[1]);
  EXPECT_EQ(database.RoundTrips(), trips) << "the rewrite waits";
  ASSERT_TRUE(families.DeleteEqual(0, c, sizeof c));
  EXPECT_EQ(database.RoundTrips(), trips + 1);
  ASSERT_TRUE(families.CloseTransaction());
  EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"B", "D", "E"}));
  ASSERT_EQ(families.GetEqual(0, "B", 1), at[1]);
  EXPECT_EQ(GetText(families.GetBuffer(), family::label, 31), "rewritten");

  const std::string table = "\"" + schema + "\".\"Family\"";
  ServerSql("CREATE FUNCTION \"" + schema + "\".refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
            "EXCEPTION 'refused'; END $$; CREATE TRIGGER refused BEFORE DELETE ON " + table +
            " FOR EACH ROW EXECUTE FUNCTION \"" + schema + "\".refuse()");
  EXPECT_FALSE(families.DeleteEqual(0, d, sizeof d));
  EXPECT_EQ(families.IsError(), dbIoError);
  EXPECT_FALSE(families.IsInTransaction());
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_GE(InsertFamily(families, "F"), 0);
  EXPECT_FALSE(families.DeleteEqual(0, d, sizeof d));
  EXPECT_EQ(families.IsError(), dbIoError);
  EXPECT_FALSE(families.CloseTransaction());
  families.AbortTransaction();
  EXPECT_FALSE(families.IsInTransaction());
  EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"B", "D", "E"}));
}

// An insertion tells where the next stored key lies: the records inserted
// after it up to there go with the next statement, read back at once by
// the same connection, seen by another one at the commit alone; a key
// taken among them is refused at its own call.
TEST(EngineServer, RecordsInsertedInKeyOrderGoWithTheNextStatementAndADuplicateAmongThemIsRefusedAtOnce) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  const auto server = OpenServerDossier(schema);
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  const auto other = OpenServerDossier(schema);
  ASSERT_NE(other->database, nullptr);
  EPgDatabase& database = *server->database;
  EDataTable families(family::id, server->Schema());
  ASSERT_GE(InsertFamily(families, "M"), 0);
  ASSERT_GE(InsertFamily(families, "Z"), 0);

  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    ASSERT_TRUE(families.StartTransaction());
    ASSERT_GE(InsertFamily(families, "A"), 0);
    ASSERT_GE(InsertFamily(families, "B"), 0);  // asks about the server's rules, learns up to "M"
    const uint64_t trips = database.RoundTrips();
    for (const char* code : {"C", "D", "E"}) ASSERT_GE(InsertFamily(families, code), 0);
    EXPECT_EQ(database.RoundTrips(), trips) << "known free: they wait";
    // "D" again is known taken: refused by the server, at this call.
    EXPECT_LT(InsertFamily(families, "D"), 0);
    EXPECT_EQ(families.IsError(), dbDuplicateKey);
    EXPECT_GE(families.GetEqual(0, "E", 1), 0);
    EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"A", "B", "C", "D", "E", "M", "Z"}));
    EXPECT_EQ(Families(other->Schema()), (std::vector<std::string>{"M", "Z"}));
    // The span ends before "M", stored: "M" again is refused by the
    // server at its call, "N" asked about again.
    EXPECT_LT(InsertFamily(families, "M"), 0);
    EXPECT_EQ(families.IsError(), dbDuplicateKey);
    ASSERT_GE(InsertFamily(families, "N"), 0);
    if (commit) {
      ASSERT_TRUE(families.CloseTransaction());
    } else {
      ASSERT_TRUE(families.AbortTransaction());
    }
  }
  const std::vector<std::string> all = {"A", "B", "C", "D", "E", "M", "N", "Z"};
  EXPECT_EQ(Families(server->Schema()), all);
  EXPECT_EQ(Families(other->Schema()), all);
  EXPECT_EQ(ServerSql("SELECT count(*) FROM \"" + schema + "\".\"Family\""), std::vector<std::string>{"8"});
}

// Deletions waiting let the reads by key of their table go first: a read
// whose answer would be a record deleted meanwhile sends them and asks
// again, and the deletions go as one statement.
TEST(EngineServer, DeletionsWaitingBehindReadsByKeyAreNeverMetAndGoAsOne) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const auto server = OpenServerDossier(NewSchema());
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  EPgDatabase& database = *server->database;
  EDataTable families(family::id, server->Schema());
  const std::vector<std::string> all = {"A", "B", "C", "D", "E", "F", "G"};
  for (const std::string& code : all) ASSERT_GE(InsertFamily(families, code.c_str()), 0);
  auto readAndRemove = [&](const char* value) {
    char code[6] = {};
    std::strncpy(code, value, sizeof code - 1);
    const long pos = families.GetEqual(0, code, sizeof code);
    return pos >= 0 && families.DeleteOne(pos);
  };

  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    ASSERT_TRUE(families.StartTransaction());
    // The first deletion goes at once, the second asks whether the table
    // has rules of the server's.
    ASSERT_TRUE(readAndRemove("A"));
    ASSERT_TRUE(readAndRemove("B"));
    uint64_t sent = database.StatementsRun();
    for (const char* code : {"C", "D", "E"}) ASSERT_TRUE(readAndRemove(code));
    EXPECT_EQ(database.StatementsRun(), sent + 3) << "the reads alone";
    // "CA" lies between records this transaction knows nothing of: the
    // server would answer D, deleted.
    sent = database.StatementsRun();
    char after[6] = "CA";
    ASSERT_GE(families.GetGreaterEqual(0, after, sizeof after), 0);
    EXPECT_EQ(GetText(families.GetBuffer(), family::code, 6), "F");
    EXPECT_EQ(database.StatementsRun(), sent + 3) << "the read, the deletions as one, the read again";
    EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"F", "G"}));
    if (commit) {
      ASSERT_TRUE(families.CloseTransaction());
    } else {
      families.AbortTransaction();
      EXPECT_EQ(Families(server->Schema()), all);
    }
  }
  EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"F", "G"}));
}

// The tables a transaction wrote are asked about together: a rule of the
// server on one of them keeps that one's writes going at once, with their
// refusals their own, while the other table's writes still wait.
TEST(EngineServer, ARuleOfTheServerOnOneTableKeepsOnlyThatTablesWritesGoingAtOnce) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  FamiliesAndLines t;
  ASSERT_TRUE(t.Open()) << t.server->Schema()->GetError().GetString();
  EDataTable& families = *t.families;
  EDataTable& lines = *t.lines;
  ServerSql(t.Check("Family", "position('refused'::bytea IN rec) = 0"));
  EPgDatabase* database = t.server->database;

  ASSERT_TRUE(families.StartTransaction());
  const long c = InsertFamily(families, "C");
  ASSERT_GE(c, 0);
  lines.InitBuffer();
  PutText(lines.GetBuffer(), line::family, 6, "C");
  const long l = lines.Insert();
  ASSERT_GE(l, 0);
  ASSERT_EQ(t.Reprice(l, 1.5), l);  // asks about both tables
  uint64_t before = database->RoundTrips();
  ASSERT_EQ(t.Reprice(l, 2.5), l);
  EXPECT_EQ(database->RoundTrips(), before);
  ASSERT_EQ(t.Relabel(c, "first"), c);
  EXPECT_EQ(database->RoundTrips(), before + 1);
  before = database->RoundTrips();
  EXPECT_LT(t.Relabel(c, "refused"), 0);
  EXPECT_EQ(families.IsError(), dbIoError);
  EXPECT_EQ(database->RoundTrips(), before + 1);
  EXPECT_FALSE(families.CloseTransaction());
  families.AbortTransaction();
  EXPECT_FALSE(families.IsInTransaction());
  EXPECT_EQ(Families(t.server->Schema()), (std::vector<std::string>{"A"}));
  EXPECT_LT(lines.GetFirst(0), 0);
}

// The tables that a transaction writes one after the other, as earlier
// ones wrote them, are asked about once, whatever another station
// committed to them in between: the second one's
// rewrite then waits without a question of its own, unless a rule of the
// server's made on it before the transaction began, which keeps its writes
// going at once, refused alone.
TEST(EngineServer, TheTablesATransactionWritesOneAfterTheOtherAreAskedAboutOnce) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  FamiliesAndLines t;
  ASSERT_TRUE(t.Open()) << t.server->Schema()->GetError().GetString();
  EDataTable& families = *t.families;
  EDataTable& lines = *t.lines;
  EPgDatabase* database = t.server->database;
  lines.InitBuffer();
  PutText(lines.GetBuffer(), line::family, 6, "A");
  const long first = lines.Insert();  // written before the first case
  ASSERT_GE(first, 0);
  const struct {
    const char* name;
    std::string rule, undo;
    bool elsewhere;
  } cases[] = {
      {"the engine's rules", "SELECT 1", "SELECT 1", false},
      {"both tables written by another station since", "SELECT 1", "SELECT 1", true},
      {"a check on the second table", t.Check("Line table", "position('\\x0000000000001c40'::bytea IN rec) = 0"),
       "ALTER TABLE \"" + t.schema + "\".\"Line table\" DROP CONSTRAINT refused", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool rule = c.rule != "SELECT 1";
    ServerSql(c.rule);
    if (c.elsewhere) {
      const auto other = OpenServerDossier(t.schema);
      ASSERT_NE(other->database, nullptr);
      EDataTable theirFamilies(family::id, other->Schema()), theirLines(line::id, other->Schema());
      ASSERT_TRUE(theirFamilies.StartTransaction());
      ASSERT_GE(theirFamilies.GetFirst(0), 0);
      PutText(theirFamilies.GetBuffer(), family::label, 31, "theirs");
      ASSERT_GE(theirFamilies.Update(), 0);
      ASSERT_EQ(theirLines.RePos(first), first);
      Put<double>(theirLines.GetBuffer(), line::price, 1.5);
      ASSERT_EQ(theirLines.Update(first), first);
      ASSERT_TRUE(theirFamilies.CloseTransaction());
    }
    ASSERT_TRUE(families.StartTransaction());
    const long f = InsertFamily(families, "C");
    ASSERT_GE(f, 0);
    ASSERT_EQ(t.Relabel(f, "first"), f);  // asks about both tables
    lines.InitBuffer();
    PutText(lines.GetBuffer(), line::family, 6, "C");
    const long l = lines.Insert();
    ASSERT_GE(l, 0);
    uint64_t before = database->RoundTrips();
    ASSERT_EQ(t.Reprice(l, 3.5), l);
    EXPECT_EQ(database->RoundTrips(), before + (rule ? 1 : 0));
    if (rule) {
      before = database->RoundTrips();
      EXPECT_LT(t.Reprice(l, 7.0), 0);  // refused by the check
      EXPECT_EQ(lines.IsError(), dbIoError);
      EXPECT_EQ(database->RoundTrips(), before + 1);
      EXPECT_FALSE(families.CloseTransaction());
      families.AbortTransaction();
      EXPECT_FALSE(families.IsInTransaction());
      EXPECT_EQ(Families(t.server->Schema()), (std::vector<std::string>{"A"}));
    } else {
      ASSERT_TRUE(families.CloseTransaction());
      EXPECT_EQ(Families(t.server->Schema()), (std::vector<std::string>{"A", "C"}));
      ASSERT_TRUE(families.DeleteOne(f));
      ASSERT_TRUE(lines.DeleteOne(l));
    }
    ServerSql(c.undo);
  }
}

// Whether `sql`, run behind the engine's back by a session that waits at
// most a moment for a lock, went through.
bool ServerSqlWithoutWaiting(const std::string& sql) {
  PGconn* conn = PQconnectdb("");
  PGresult* result = PQexec(conn, ("SET lock_timeout = '200ms'; " + sql).c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  PQfinish(conn);
  return ok;
}

// The question about the server's rules takes the lock of every table it
// asks about: from then on no rule can be made on them before the
// transaction ends, and the first write of each, as much as the later
// ones, waits for the next statement, a rewrite still waiting replaced by
// the next one of its record. The rules made once it ended are seen by
// the next transaction: a write they refuse, or skip without a word, fails
// at its own call and the transaction leaves nothing.
TEST(EngineServer, TheFirstWriteOfATableWaitsOnceAskedAboutUnderTheLockThatKeepsOthersRulesOut) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  FamiliesAndLines t;
  ASSERT_TRUE(t.Open()) << t.server->Schema()->GetError().GetString();
  EDataTable& families = *t.families;
  EDataTable& lines = *t.lines;
  EPgDatabase& database = *t.server->database;
  const long a = families.GetFirst(0);
  ASSERT_GE(a, 0);
  // Both tables written by the transaction before.
  ASSERT_TRUE(families.StartTransaction());
  lines.InitBuffer();
  PutText(lines.GetBuffer(), line::family, 6, "A");
  const long l = lines.Insert();
  ASSERT_GE(l, 0);
  ASSERT_EQ(families.RePos(a), a);
  ASSERT_EQ(t.Relabel(a, "before"), a);
  ASSERT_TRUE(families.CloseTransaction());

  const std::string family = "\"" + t.schema + "\".\"Family\"";
  const std::string line = "\"" + t.schema + "\".\"Line table\"";
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_EQ(families.RePos(a), a);
  ASSERT_EQ(lines.RePos(l), l);
  uint64_t trips = database.RoundTrips();
  ASSERT_EQ(t.Relabel(a, "first"), a);
  EXPECT_EQ(database.RoundTrips(), trips + 1) << "the question alone";
  // The lines, not written yet in this transaction, are locked all the
  // same: a rule made on them now would not hold for their write.
  EXPECT_FALSE(ServerSqlWithoutWaiting(t.Check("Line table", "true")));
  EXPECT_FALSE(ServerSqlWithoutWaiting(t.Check("Family", "true")));
  trips = database.RoundTrips();
  ASSERT_EQ(t.Reprice(l, 2.5), l);
  ASSERT_EQ(t.Relabel(a, "second"), a);
  EXPECT_EQ(database.RoundTrips(), trips) << "the first write of the lines waits";
  // The two rewrites of the family go as one, with the line's, before
  // the commit's own statements (the lock numbering commits, the counter
  // and its notification, the tables written, the commit).
  const uint64_t sent = database.StatementsRun();
  ASSERT_TRUE(families.CloseTransaction());
  EXPECT_EQ(database.StatementsRun(), sent + 2 + 4);
  const auto other = OpenServerDossier(t.schema);
  ASSERT_NE(other->database, nullptr);
  EDataTable seenFamilies(family::id, other->Schema());
  EDataTable seenLines(line::id, other->Schema());
  ASSERT_EQ(seenFamilies.RePos(a), a);
  EXPECT_EQ(GetText(seenFamilies.GetBuffer(), family::label, 31), "second");
  ASSERT_EQ(seenLines.RePos(l), l);
  EXPECT_EQ(Get<double>(seenLines.GetBuffer(), line::price), 2.5);
  EXPECT_EQ(ServerSql("SELECT count(*) FROM " + family), std::vector<std::string>{"1"});
  EXPECT_EQ(ServerSql("SELECT count(*) FROM " + line), std::vector<std::string>{"1"});

  // Rules made once the transaction ended: a check refusing a label, a
  // trigger skipping every rewrite of a line.
  ASSERT_TRUE(ServerSqlWithoutWaiting(t.Check("Family", "position('refused'::bytea IN rec) = 0")));
  ASSERT_TRUE(ServerSqlWithoutWaiting(
      "CREATE FUNCTION \"" + t.schema + "\".skip() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NULL; END $$; "
      "CREATE TRIGGER skipped BEFORE UPDATE ON " + line + " FOR EACH ROW EXECUTE FUNCTION \"" + t.schema +
      "\".skip()"));
  const struct {
    const char* name;
    std::function<long()> write;
    bool lost;  // the server's error ends the transaction
  } cases[] = {
      {"refused", [&] { return t.Relabel(a, "refused"); }, true},
      {"skipped", [&] { return t.Reprice(l, 9.0); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(families.StartTransaction());
    ASSERT_EQ(families.RePos(a), a);
    ASSERT_EQ(lines.RePos(l), l);
    EXPECT_LT(c.write(), 0);
    // The next write goes whatever the transaction knows, the rules of
    // its table in doubt.
    EXPECT_LT(c.write(), 0);
    EXPECT_EQ(families.CloseTransaction(), !c.lost);
    if (c.lost) families.AbortTransaction();
    EXPECT_FALSE(families.IsInTransaction());
  }
  ASSERT_EQ(seenFamilies.RePos(a), a);
  EXPECT_EQ(GetText(seenFamilies.GetBuffer(), family::label, 31), "second");
  ASSERT_EQ(seenLines.RePos(l), l);
  EXPECT_EQ(Get<double>(seenLines.GetBuffer(), line::price), 2.5);
}

// Inside a transaction, a walk's steps within what the transaction knows
// of the key's order (its own records, the places its insertions and
// reads learnt) are served without the server, its writes still waiting:
// the records as last written, in their new places, none deleted; a step
// past what it knows reads the server, which has what others committed.
TEST(EngineServer, AWalkInsideATransactionStepsThroughWhatItKnowsAsLastWrittenAndAsksTheServerBeyond) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  FamiliesAndLines t;
  ASSERT_TRUE(t.Open()) << t.server->Schema()->GetError().GetString();
  EDataTable& families = *t.families;
  EDataTable& lines = *t.lines;
  EPgDatabase& database = *t.server->database;
  {
    // Written by another station before the transaction.
    const auto other = OpenServerDossier(t.schema);
    ASSERT_NE(other->database, nullptr);
    EDataTable theirs(family::id, other->Schema());
    ASSERT_EQ(InsertEach(theirs, {"D", "M"}).size(), 2u);
  }
  auto code = [&] { return GetText(families.GetBuffer(), family::code, 6); };
  auto label = [&] { return GetText(families.GetBuffer(), family::label, 31); };

  ASSERT_TRUE(families.StartTransaction());
  // "AA" goes at once, "B" asks about the rules and learns that nothing
  // lies before "D"; "C" and "CC" wait.
  const std::vector<long> at = InsertEach(families, {"AA", "B", "C", "CC"});
  ASSERT_EQ(at.size(), 4u);
  ASSERT_EQ(families.RePos(at[1]), at[1]);
  ASSERT_EQ(t.Relabel(at[1], "rewritten"), at[1]);
  ASSERT_TRUE(families.DeleteOne(at[3]));
  uint64_t trips = database.RoundTrips();
  char b[6] = "B";
  ASSERT_EQ(families.GetEqual(0, b, sizeof b), at[1]);
  EXPECT_EQ(label(), "rewritten");
  ASSERT_EQ(families.GetNext(), at[2]);
  EXPECT_EQ(code(), "C");
  EXPECT_EQ(database.RoundTrips(), trips) << "known: the writes still wait";
  ASSERT_GE(families.GetNext(), 0);  // past "CC", deleted: beyond what the transaction knows
  EXPECT_EQ(code(), "D");
  EXPECT_EQ(database.RoundTrips(), trips + 1);
  trips = database.RoundTrips();
  ASSERT_EQ(families.GetPrevious(), at[2]);
  ASSERT_EQ(families.GetPrevious(), at[1]);
  EXPECT_EQ(label(), "rewritten");
  EXPECT_EQ(database.RoundTrips(), trips);
  ASSERT_EQ(families.GetPrevious(), at[0]);
  ASSERT_GE(families.GetPrevious(), 0);
  EXPECT_EQ(code(), "A");
  EXPECT_LT(families.GetPrevious(), 0);
  EXPECT_EQ(families.IsError(), dbEndOfFile);

  // A key with duplicates: nothing from 5 on, learnt by a read; then the
  // lines this transaction writes there, one rewritten and one deleted
  // while both still wait.
  const double five = 5, seven = 7;
  EXPECT_LT(lines.GetGreaterEqual(1, &five, sizeof five), 0);
  auto addLine = [&](int number, double qty) {
    lines.InitBuffer();
    PutText(lines.GetBuffer(), line::family, 6, "A");
    Put<uint16_t>(lines.GetBuffer(), line::number, static_cast<uint16_t>(number));
    Put<double>(lines.GetBuffer(), line::qty, qty);
    Put<double>(lines.GetBuffer(), line::price, 2.5);
    return lines.Insert();
  };
  const long l1 = addLine(1, 5), l2 = addLine(2, 5), l3 = addLine(3, 7);
  ASSERT_GE(l1, 0);
  ASSERT_GE(l2, 0);
  ASSERT_GE(l3, 0);
  ASSERT_EQ(lines.RePos(l1), l1);
  ASSERT_EQ(t.Reprice(l1, 3.5), l1);
  ASSERT_TRUE(lines.DeleteOne(l2));
  trips = database.RoundTrips();
  std::vector<std::pair<long, double>> walked;
  for (long pos = lines.GetGreaterEqual(1, &five, sizeof five); pos >= 0; pos = lines.GetNext())
    walked.emplace_back(pos, Get<double>(lines.GetBuffer(), line::price));
  EXPECT_EQ(lines.IsError(), dbEndOfFile);
  EXPECT_EQ(walked, (std::vector<std::pair<long, double>>{{l1, 3.5}, {l3, 2.5}}));
  walked.clear();
  ASSERT_EQ(lines.GetGreaterEqual(1, &seven, sizeof seven), l3);
  for (long pos = lines.GetPrevious(); pos >= 0 && walked.size() < 3; pos = lines.GetPrevious())
    walked.emplace_back(pos, Get<double>(lines.GetBuffer(), line::price));
  EXPECT_EQ(walked, (std::vector<std::pair<long, double>>{{l1, 3.5}})) << "nothing stored below 5";
  EXPECT_EQ(database.RoundTrips(), trips + 1) << "the step below 5 alone";
  ASSERT_TRUE(families.CloseTransaction());

  const auto other = OpenServerDossier(t.schema);
  ASSERT_NE(other->database, nullptr);
  EXPECT_EQ(Families(other->Schema()), (std::vector<std::string>{"A", "AA", "B", "C", "D", "M"}));
  EDataTable seen(family::id, other->Schema());
  ASSERT_EQ(seen.RePos(at[1]), at[1]);
  EXPECT_EQ(GetText(seen.GetBuffer(), family::label, 31), "rewritten");
  EDataTable seenLines(line::id, other->Schema());
  walked.clear();
  for (long pos = seenLines.GetGreaterEqual(1, &five, sizeof five); pos >= 0; pos = seenLines.GetNext())
    walked.emplace_back(pos, Get<double>(seenLines.GetBuffer(), line::price));
  EXPECT_EQ(walked, (std::vector<std::pair<long, double>>{{l1, 3.5}, {l3, 2.5}}));
}

// A table that the transaction before wrote, dropped behind the engine's
// back, is left out of the locks the question takes: the transaction
// writing the others goes on.
TEST(EngineServer, ATableDroppedBehindTheEnginesBackLeavesTheQuestionAboutTheOthersGoing) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  FamiliesAndLines t;
  ASSERT_TRUE(t.Open()) << t.server->Schema()->GetError().GetString();
  EDataTable& families = *t.families;
  EDataTable& lines = *t.lines;
  const long a = families.GetFirst(0);
  ASSERT_GE(a, 0);
  ASSERT_TRUE(families.StartTransaction());
  lines.InitBuffer();
  PutText(lines.GetBuffer(), line::family, 6, "A");
  ASSERT_GE(lines.Insert(), 0);
  ASSERT_EQ(families.RePos(a), a);
  ASSERT_EQ(t.Relabel(a, "before"), a);
  ASSERT_TRUE(families.CloseTransaction());
  ServerSql("DROP TABLE \"" + t.schema + "\".\"Line table\"");

  ASSERT_TRUE(families.StartTransaction());
  ASSERT_EQ(families.RePos(a), a);
  ASSERT_EQ(t.Relabel(a, "after"), a);
  ASSERT_EQ(t.Relabel(a, "again"), a);
  ASSERT_TRUE(families.CloseTransaction());
  const auto other = OpenServerDossier(t.schema);
  ASSERT_NE(other->database, nullptr);
  EDataTable seen(family::id, other->Schema());
  ASSERT_EQ(seen.RePos(a), a);
  EXPECT_EQ(GetText(seen.GetBuffer(), family::label, 31), "again");
}

// A record inserted inside a transaction and rewritten while its
// insertion still waits is inserted as last written, in one statement;
// a rewrite in a nested transaction keeps to itself, undone alone by its
// rollback.
TEST(EngineServer, ARecordRewrittenWhileItsInsertionWaitsIsInsertedAsRewrittenOnce) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  const auto server = OpenServerDossier(schema);
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  EPgDatabase& database = *server->database;
  EDataTable families(family::id, server->Schema());
  ASSERT_GE(InsertFamily(families, "Z"), 0);
  auto relabel = [&](long pos, const char* label) {
    PutText(families.GetBuffer(), family::label, 31, label);
    return families.Update(pos);
  };
  ASSERT_TRUE(families.StartTransaction());
  // "B" goes at once, "C" asks about the rules and learns that nothing
  // lies before "Z": "D" waits.
  const std::vector<long> at = InsertEach(families, {"B", "C", "D"});
  ASSERT_EQ(at.size(), 3u);
  const long d = at[2];
  uint64_t sent = database.StatementsRun();
  ASSERT_EQ(relabel(d, "first"), d);
  ASSERT_EQ(relabel(d, "second"), d);
  EXPECT_EQ(database.StatementsRun(), sent);
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_EQ(relabel(d, "nested"), d);
  ASSERT_TRUE(families.AbortTransaction());
  // The insertion as rewritten, the savepoint, the nested rewrite, its
  // rollback and the savepoint's release.
  EXPECT_EQ(database.StatementsRun(), sent + 5);
  ASSERT_EQ(families.RePos(d), d);
  EXPECT_EQ(GetText(families.GetBuffer(), family::label, 31), "second");
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_EQ(relabel(d, "third"), d);
  ASSERT_TRUE(families.CloseTransaction());
  sent = database.StatementsRun();
  ASSERT_TRUE(families.CloseTransaction());
  // The rewrite, then the commit's own statements (the lock numbering
  // commits, the counter and its notification, the tables written, the
  // commit).
  EXPECT_EQ(database.StatementsRun(), sent + 1 + 4);
  const auto other = OpenServerDossier(schema);
  ASSERT_NE(other->database, nullptr);
  EXPECT_EQ(Families(other->Schema()), (std::vector<std::string>{"B", "C", "D", "Z"}));
  EDataTable seen(family::id, other->Schema());
  ASSERT_EQ(seen.RePos(d), d);
  EXPECT_EQ(GetText(seen.GetBuffer(), family::label, 31), "third");
}

// The writes waiting go together table by table, each table's in its
// order, those of one statement as one: interleaved insertions of two
// tables, rewrites keeping their keys (a nullable key null or not), an
// insertion deleted again, and a nested transaction rolled back between
// them end as written one by one. A batch that the server refuses at the
// commit (positions taken behind the engine's back) leaves nothing of the
// transaction, and the connection goes on.
TEST(EngineServer, WritesWaitingGoAsOneStatementATableAndEndAsWrittenOneByOne) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  const auto server = OpenServerDossier(schema);
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  EPgDatabase& database = *server->database;
  EDataTable families(family::id, server->Schema());
  EDataTable lines(line::id, server->Schema());
  EDataTable samples(sample::id, server->Schema());
  ASSERT_GE(InsertFamily(families, "Z"), 0);
  constexpr int kSamples = 6;
  auto sampleCode = [](int i) { return "S" + std::to_string(i); };
  for (int i = 0; i < kSamples; ++i) {
    samples.InitBuffer();
    PutText(samples.GetBuffer(), sample::code, 11, sampleCode(i).c_str());
    Put<int32_t>(samples.GetBuffer(), sample::i32, i);
    // Every other one without a reference: its key left out (null).
    if (i % 2) PutText(samples.GetBuffer(), sample::ref, 6, ("R" + std::to_string(i)).c_str());
    ASSERT_GE(samples.Insert(), 0) << samples.IsError();
  }
  auto addLine = [&](int number) {
    lines.InitBuffer();
    PutText(lines.GetBuffer(), line::family, 6, "Z");
    Put<uint16_t>(lines.GetBuffer(), line::number, static_cast<uint16_t>(number));
    Put<double>(lines.GetBuffer(), line::price, number);
    return lines.Insert() >= 0;
  };
  // A byte of the record that no key holds.
  constexpr int kFree = 117;
  auto mark = [&](int i, uint8_t value) {
    const std::string code = sampleCode(i);
    char key[11] = {};
    std::memcpy(key, code.data(), code.size());
    const long pos = samples.GetEqual(0, key, sizeof key);
    if (pos < 0) return false;
    static_cast<uint8_t*>(samples.GetBuffer())[kFree] = value;
    return samples.Update(pos) == pos;
  };

  ASSERT_TRUE(families.StartTransaction());
  // The first writes of each table go at once and learn what lies ahead.
  ASSERT_EQ(InsertEach(families, {"A", "B"}).size(), 2u);
  ASSERT_TRUE(addLine(1) && addLine(2));
  for (int i = 0; i < kSamples; ++i) ASSERT_TRUE(mark(i, 1));
  const uint64_t sent = database.StatementsRun();
  int number = 3;
  for (const char* code : {"C", "D", "E", "F", "G"}) {
    ASSERT_GE(InsertFamily(families, code), 0);
    ASSERT_TRUE(addLine(number++));
    ASSERT_TRUE(mark(number % kSamples, static_cast<uint8_t>(number)));
  }
  // An insertion waiting deleted again.
  const long x = InsertFamily(families, "X");
  ASSERT_GE(x, 0);
  ASSERT_TRUE(addLine(number++));
  ASSERT_TRUE(families.DeleteOne(x));
  EXPECT_EQ(database.StatementsRun(), sent) << "every write waits";
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_GE(InsertFamily(families, "H"), 0);
  ASSERT_TRUE(addLine(number++));
  ASSERT_TRUE(mark(0, 99));
  ASSERT_TRUE(families.AbortTransaction());
  // The rollback sends what waited: the 18 writes of the three tables one
  // statement a table, the deletion, the savepoint, the nested
  // transaction's writes, the rollback and the release, and the
  // preparations of the statements run for the first time.
  EXPECT_LE(database.StatementsRun() - sent, 13u);
  ASSERT_GE(InsertFamily(families, "Y"), 0);
  ASSERT_TRUE(addLine(number++));
  ASSERT_TRUE(mark(0, 7));
  ASSERT_TRUE(families.CloseTransaction());

  const auto other = OpenServerDossier(schema);
  ASSERT_NE(other->database, nullptr);
  EXPECT_EQ(Families(other->Schema()), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "Y", "Z"}));
  EDataTable theirLines(line::id, other->Schema());
  std::vector<int> numbers;
  for (long pos = theirLines.GetFirst(0); pos >= 0; pos = theirLines.GetNext()) {
    numbers.push_back(Get<uint16_t>(theirLines.GetBuffer(), line::number));
    EXPECT_EQ(Get<double>(theirLines.GetBuffer(), line::price), numbers.back());
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
  EDataTable theirSamples(sample::id, other->Schema());
  std::vector<int> marks;
  for (long pos = theirSamples.GetFirst(0); pos >= 0; pos = theirSamples.GetNext())
    marks.push_back(static_cast<const uint8_t*>(theirSamples.GetBuffer())[kFree]);
  // S4 marked 4, S5 5, S0 6 then 7 (its nested 99 undone), S1 7, S2 8;
  // S3 kept its first mark.
  EXPECT_EQ(marks, (std::vector<int>{7, 7, 8, 1, 4, 5}));
  const std::string samplesTable = "\"" + schema + "\".\"Sample\"";
  EXPECT_EQ(ServerSql("SELECT count(*) FROM " + samplesTable + " WHERE k19 IS NULL"), std::vector<std::string>{"3"});

  // Positions that the connection gives next taken behind its back: the
  // insertions waiting are refused at the commit, with the one before them.
  const std::string familiesTable = "\"" + schema + "\".\"Family\"";
  ASSERT_TRUE(families.StartTransaction());
  const std::vector<long> at = InsertEach(families, {"I", "J"});
  ASSERT_EQ(at.size(), 2u);
  ServerSql("INSERT INTO " + familiesTable + "(pos, rec, k0) SELECT g, decode(repeat('00', 40), 'hex'), " +
            "'\\xff'::bytea || int8send(g) FROM generate_series(" + std::to_string(at[1] + 1) + ", " +
            std::to_string(at[1] + 64) + ") g");
  for (const char* code : {"K", "L", "M"}) ASSERT_GE(InsertFamily(families, code), 0);
  EXPECT_FALSE(families.CloseTransaction());
  families.AbortTransaction();
  EXPECT_EQ(database.Depth(), 0);
  EXPECT_EQ(ServerSql("SELECT count(*) FROM " + familiesTable + " WHERE k0 < '\\xff'"),
            std::vector<std::string>{"9"});
  // The next write goes on the same connection.
  ServerSql("DELETE FROM " + familiesTable + " WHERE k0 >= '\\xff'");
  ASSERT_TRUE(families.StartTransaction());
  EXPECT_GE(InsertFamily(families, "N"), 0) << families.IsError();
  EXPECT_TRUE(families.CloseTransaction());
  EXPECT_EQ(Families(other->Schema()).size(), 10u);
}

// Inside a transaction, a record whose unique key another record holds is
// refused and the transaction goes on, whether the table has only the
// engine's indexes (the insertion looks its keys up itself) or a unique
// index of the server's too, whose refusals are the same.
TEST(EngineServer, AKeyTakenRefusesTheWriteAloneWhateverUniqueIndexesTheServerHas) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  const auto server = OpenServerDossier(schema);
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  EDataTable families(family::id, server->Schema());
  ASSERT_GE(InsertFamily(families, "A"), 0);
  auto labelled = [&](const char* code, const char* label) {
    families.InitBuffer();
    PutText(families.GetBuffer(), family::code, 6, code);
    PutText(families.GetBuffer(), family::label, 31, label);
    return families.Insert();
  };
  const std::string table = "\"" + schema + "\".\"Family\"";
  const struct {
    const char* name;
    std::string rule, undo;
    bool twins;  // two records labelled alike
  } cases[] = {
      {"the engine's indexes", "SELECT 1", "SELECT 1", true},
      {"a unique index of the server's",
       "CREATE UNIQUE INDEX twin ON " + table + " ((position('twin'::bytea IN rec) > 0)) WHERE position('twin'::bytea "
       "IN rec) > 0",
       "DROP INDEX \"" + schema + "\".twin", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServerSql(c.rule);
    ASSERT_TRUE(families.StartTransaction());
    ASSERT_GE(InsertFamily(families, "B"), 0);
    ASSERT_GE(InsertFamily(families, "C"), 0);  // asks whether the table has rules of the server's
    EXPECT_LT(InsertFamily(families, "B"), 0);
    EXPECT_EQ(families.IsError(), dbDuplicateKey);
    ASSERT_GE(labelled("E", "twin"), 0);
    EXPECT_EQ(labelled("F", "twin") >= 0, c.twins);
    if (!c.twins) {
      EXPECT_EQ(families.IsError(), dbDuplicateKey);
    }
    ASSERT_GE(InsertFamily(families, "H"), 0);
    ASSERT_TRUE(families.CloseTransaction());
    EXPECT_EQ(Families(server->Schema()), c.twins ? (std::vector<std::string>{"A", "B", "C", "E", "F", "H"})
                                                  : (std::vector<std::string>{"A", "B", "C", "E", "H"}));
    // The next case starts from "A" alone.
    std::vector<long> added;
    for (long pos = families.GetFirst(0); pos >= 0; pos = families.GetNext())
      if (GetText(families.GetBuffer(), family::code, 6) != "A") added.push_back(pos);
    for (long pos : added) ASSERT_TRUE(families.DeleteOne(pos));
    ServerSql(c.undo);
  }
}

// A record rewritten several times inside a transaction, its keys as they
// were: the rewrites wait for the next statement, and one that a later one
// replaces is never sent; a nested transaction still undoes only its own
// rewrites, committed or rolled back, whether its savepoint reached the
// server or not.
TEST(EngineServer, ARecordRewrittenInATransactionEndsAsLastWrittenAndANestedRollbackUndoesItsOwnOnly) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const auto server = OpenServerDossier();
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  EDataTable families(family::id, server->Schema());
  const long a = InsertFamily(families, "A");
  ASSERT_GE(a, 0);
  auto relabel = [&](long pos, const char* label) {
    if (families.RePos(pos) != pos) return false;
    PutText(families.GetBuffer(), family::label, 31, label);
    return families.Update(pos) == pos;
  };
  auto label = [&](long pos) {
    EXPECT_EQ(families.RePos(pos), pos);
    return GetText(families.GetBuffer(), family::label, 31);
  };
  EDataTable lines(line::id, server->Schema());
  ASSERT_TRUE(relabel(a, "start"));
  struct Case {
    const char* name;
    bool readInside;  // a read sends the nested transaction's savepoint
    bool nestedCommits;
    const char* expected;
  };
  const Case cases[] = {{"nested committed", false, true, "nested 2"},
                        {"nested rolled back", false, false, "outer 3"},
                        {"nested read, committed", true, true, "nested 2"},
                        {"nested read, rolled back", true, false, "outer 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(families.StartTransaction());
    EXPECT_EQ(label(a), "start");  // known from here on: read again without the server
    const long b = InsertFamily(families, "B");
    ASSERT_GE(b, 0);
    for (const char* text : {"outer 1", "outer 2", "outer 3"}) ASSERT_TRUE(relabel(b, text));
    ASSERT_TRUE(families.StartTransaction());
    ASSERT_TRUE(relabel(b, "nested 1"));
    if (c.readInside) {
      EXPECT_LT(lines.GetFirst(0), 0);
    }
    ASSERT_TRUE(relabel(b, "nested 2"));
    ASSERT_TRUE(relabel(a, "nested")) << families.IsError();
    if (c.nestedCommits)
      ASSERT_TRUE(families.CloseTransaction());
    else
      ASSERT_TRUE(families.AbortTransaction());
    EXPECT_EQ(label(b), c.expected);
    ASSERT_TRUE(families.CloseTransaction());
    EXPECT_EQ(label(b), c.expected);
    EXPECT_EQ(label(a), c.nestedCommits ? "nested" : "start");
    // Seen by another connection: what the server holds.
    Dossier other(server->folder.Path(), false);
    ASSERT_TRUE(other.IsOpen());
    EDataTable theirs(family::id, other.Schema());
    ASSERT_EQ(theirs.RePos(b), b);
    EXPECT_EQ(GetText(theirs.GetBuffer(), family::label, 31), c.expected);
    ASSERT_TRUE(families.DeleteOne(b));
    ASSERT_TRUE(relabel(a, "start"));
  }
  // A rewritten record rolled back with its transaction leaves nothing.
  ASSERT_TRUE(families.StartTransaction());
  for (const char* text : {"1", "2", "3"}) ASSERT_TRUE(relabel(a, text));
  ASSERT_TRUE(families.AbortTransaction());
  EXPECT_EQ(label(a), "start");
  EXPECT_EQ(server->database->Depth(), 0);
}

// A record only read inside a transaction that wrote its table, rewritten
// with every key as stored, waits for the next statement like one the
// transaction wrote; a read of the table that the server answers
// meanwhile serves it as rewritten. A rewrite that changes a key goes
// itself and its refusal is its own. A read failing while rewrites wait
// leaves nothing of the transaction.
TEST(EngineServer, ARecordReadAndRewrittenWithItsKeysWaitsAndIsReadBackAsRewritten) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  TestFolder folder;
  WriteConnection(folder.Path(), "schema = " + NewSchema() + "\n");
  long z = -1;
  {
    Dossier dossier(folder.Path());
    ASSERT_TRUE(dossier.IsOpen()) << dossier.Schema()->GetError().GetString();
    auto* database = dynamic_cast<EPgDatabase*>(dossier.Schema()->GetDatabase());
    ASSERT_NE(database, nullptr);
    EDataTable families(family::id, dossier.Schema());
    for (const char* code : {"A", "B", "Z"}) ASSERT_GE(InsertFamily(families, code), 0);
    auto relabel = [&](const char* code, const char* label) {
      const long pos = families.GetEqual(0, code, 1);
      if (pos < 0) return pos;
      PutText(families.GetBuffer(), family::label, 31, label);
      return families.Update(pos);
    };

    ASSERT_TRUE(families.StartTransaction());
    ASSERT_GE(InsertFamily(families, "C"), 0);
    z = relabel("Z", "first");  // asks once whether the table has rules of the server's
    ASSERT_GE(z, 0);
    const uint64_t before = database->RoundTrips(), sent = database->StatementsRun();
    ASSERT_EQ(relabel("Z", "second"), z);
    EXPECT_EQ(database->RoundTrips(), before);
    // The end of the key's order is not known: the server answers, with
    // the rewrite still waiting.
    ASSERT_EQ(families.GetLast(0), z);
    EXPECT_EQ(database->StatementsRun(), sent + 1);
    EXPECT_EQ(GetText(families.GetBuffer(), family::label, 31), "second");
    // The same after a nested transaction that ran nothing rolled back,
    // which forgets what the transaction read.
    ASSERT_EQ(relabel("Z", "third"), z);
    ASSERT_TRUE(families.StartTransaction());
    ASSERT_TRUE(families.AbortTransaction());
    ASSERT_EQ(families.GetLast(0), z);
    EXPECT_EQ(GetText(families.GetBuffer(), family::label, 31), "third");
    // B given another code, which its key does not allow: refused by the
    // write itself, the transaction going on.
    const long b = families.GetEqual(0, "B", 1);
    ASSERT_GE(b, 0);
    PutText(families.GetBuffer(), family::code, 6, "C");
    EXPECT_LT(families.Update(b), 0);
    EXPECT_EQ(families.IsError(), dbKeyNotModifiable);
    ASSERT_TRUE(families.CloseTransaction());
  }
  {
    Dossier other(folder.Path(), false);
    ASSERT_TRUE(other.IsOpen());
    EXPECT_EQ(Families(other.Schema()), (std::vector<std::string>{"A", "B", "C", "Z"}));
    EDataTable theirs(family::id, other.Schema());
    ASSERT_EQ(theirs.RePos(z), z);
    EXPECT_EQ(GetText(theirs.GetBuffer(), family::label, 31), "third");
  }
  {
    Dossier dossier(folder.Path(), false);
    ASSERT_TRUE(dossier.IsOpen());
    auto* database = dynamic_cast<EPgDatabase*>(dossier.Schema()->GetDatabase());
    ASSERT_NE(database, nullptr);
    EDataTable families(family::id, dossier.Schema());
    ASSERT_TRUE(families.StartTransaction());
    ASSERT_GE(InsertFamily(families, "D"), 0);
    ASSERT_EQ(families.GetEqual(0, "Z", 1), z);
    PutText(families.GetBuffer(), family::label, 31, "lost");
    ASSERT_EQ(families.Update(z), z);
    PutText(families.GetBuffer(), family::label, 31, "lost again");
    ASSERT_EQ(families.Update(z), z);
    ServerSql("SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(database->Handle())) + ")");
    EXPECT_LT(families.GetEqual(0, "B", 1), 0);
    families.AbortTransaction();
    EXPECT_FALSE(families.IsInTransaction());
  }
  Dossier again(folder.Path(), false);
  ASSERT_TRUE(again.IsOpen()) << again.Schema()->GetError().GetString();
  EXPECT_EQ(Families(again.Schema()), (std::vector<std::string>{"A", "B", "C", "Z"}));
  EDataTable families(family::id, again.Schema());
  ASSERT_EQ(families.RePos(z), z);
  EXPECT_EQ(GetText(families.GetBuffer(), family::label, 31), "third");
}

// A record given another value of a key with duplicates inside a
// transaction that wrote its table cannot be refused either: it waits for
// the next statement, and a walk of that key finds it in its new place.
TEST(EngineServer, ARecordMovedWithinAKeyWithDuplicatesWaitsAndWalksInItsNewPlace) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const auto server = OpenServerDossier();
  ASSERT_NE(server->database, nullptr) << server->Schema()->GetError().GetString();
  EDataTable samples(sample::id, server->Schema());
  auto insert = [&](const char* code, int32_t i32) {
    samples.InitBuffer();
    PutText(samples.GetBuffer(), sample::code, 11, code);
    Put<int32_t>(samples.GetBuffer(), sample::i32, i32);
    return samples.Insert();
  };
  auto move = [&](long pos, int32_t i32) {
    if (samples.RePos(pos) != pos) return -1L;
    Put<int32_t>(samples.GetBuffer(), sample::i32, i32);
    return samples.Update(pos);
  };
  auto walk = [](EDataTable& table) {
    std::vector<long> order;
    for (long pos = table.GetFirst(6); pos >= 0; pos = table.GetNext()) order.push_back(pos);
    return order;
  };
  const long p = insert("P", 3), q = insert("Q", 4);
  ASSERT_GE(p, 0);
  ASSERT_GE(q, 0);
  ASSERT_TRUE(samples.StartTransaction());
  const long r = insert("R", 5);
  ASSERT_GE(r, 0);
  ASSERT_EQ(move(p, 6), p);  // asks once whether the table has rules of the server's
  ASSERT_EQ(samples.RePos(q), q);
  const uint64_t before = server->database->RoundTrips();
  ASSERT_EQ(move(q, 1), q);  // read again from what the transaction knows
  EXPECT_EQ(server->database->RoundTrips(), before);
  EXPECT_EQ(walk(samples), (std::vector<long>{q, r, p}));
  ASSERT_TRUE(samples.CloseTransaction());
  Dossier other(server->folder.Path(), false);
  ASSERT_TRUE(other.IsOpen());
  EDataTable theirs(sample::id, other.Schema());
  EXPECT_EQ(walk(theirs), (std::vector<long>{q, r, p}));
}

TEST(EngineServer, ATableDroppedOnTheServerIsReportedAtOpening) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  TestFolder folder;
  const std::string schema = NewSchema();
  WriteConnection(folder.Path(), "schema = " + schema + "\n");
  { ASSERT_TRUE(Dossier(folder.Path()).IsOpen()); }
  ServerSql("DROP TABLE \"" + schema + "\".\"Line table\"");
  Dossier again(folder.Path(), false);
  EXPECT_FALSE(again.IsOpen());
  EXPECT_STREQ(again.Schema()->GetError().GetString(), "table Line table missing from the database");
}

TEST(EngineServer, AMissingUniqueIndexIsMadeAgainUnlessRecordsBreakIt) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  TestFolder folder;
  const std::string schema = NewSchema();
  WriteConnection(folder.Path(), "schema = " + schema + "\n");
  {
    Dossier dossier(folder.Path());
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable families(family::id, dossier.Schema());
    ASSERT_GE(InsertFamily(families, "A"), 0);
  }
  const std::string index = "SELECT indexdef FROM pg_indexes WHERE schemaname = '" + schema +
                            "' AND indexname = 'Family$k0'";
  const std::vector<std::string> made = ServerSql(index);
  ASSERT_EQ(made.size(), 1u);
  ServerSql("DROP INDEX \"" + schema + "\".\"Family$k0\"");
  { ASSERT_TRUE(Dossier(folder.Path(), false).IsOpen()); }
  EXPECT_EQ(ServerSql(index), made);
  // Records that break the key: refused, the index not made, nothing changed.
  ServerSql("DROP INDEX \"" + schema + "\".\"Family$k0\"");
  ServerSql("INSERT INTO \"" + schema + "\".\"Family\" SELECT pos + 10, rec, k0 FROM \"" + schema + "\".\"Family\"");
  Dossier broken(folder.Path(), false);
  EXPECT_FALSE(broken.IsOpen());
  EXPECT_STREQ(broken.Schema()->GetError().GetString(), "duplicate keys in table Family");
  EXPECT_TRUE(ServerSql(index).empty());
  EXPECT_EQ(ServerSql("SELECT count(*) FROM \"" + schema + "\".\"Family\""), std::vector<std::string>{"2"});
}

TEST(EngineServer, ADossierCopiedToTheServerAndBackIsTheSameByteForByte) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  TestFolder lite, server, back;
  // SQLite on both ends, whatever the variable says.
  std::ofstream(lite.Path() + "/" + ESchema::kDatabaseFile).close();
  std::ofstream(back.Path() + "/" + ESchema::kDatabaseFile).close();
  WriteConnection(server.Path(), "schema = " + NewSchema() + "\n");
  {
    Dossier dossier(lite.Path());
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable families(family::id, dossier.Schema());
    for (const char* code : {"A", "\xC9t\xE9", "zz", "B"}) ASSERT_GE(InsertFamily(families, code), 0);
    // A gap in the positions, which the copy keeps.
    char zz[6] = "zz";
    ASSERT_GE(families.GetEqual(0, zz, 6), 0);
    ASSERT_TRUE(families.DeleteOne());
    EDataTable samples(sample::id, dossier.Schema());
    for (int i = 0; i < 30; ++i) {
      samples.InitBuffer();
      PutText(samples.GetBuffer(), sample::code, 11, ("S" + std::to_string(i)).c_str());
      Put<int32_t>(samples.GetBuffer(), sample::i32, -i * 1000);
      if (i % 4 == 0) PutText(samples.GetBuffer(), sample::ref, 6, ("R" + std::to_string(i)).c_str());
      const std::string memo(static_cast<size_t>(i * 37), static_cast<char>('a' + i % 26));
      if (i % 2) samples.SetBlobValue(118, memo.data(), memo.size());
      ASSERT_GE(samples.Insert(), 0) << i;
    }
  }
  EDbCopyCount there, home;
  std::string error;
  ASSERT_TRUE(EDbCopyFolder(lite.Path().c_str(), server.Path().c_str(), &there, error)) << error;
  EXPECT_EQ(there.records, 33);
  EXPECT_EQ(there.values, 15);
  // The copy is a dossier of its own on the server.
  {
    Dossier copy(server.Path(), false);
    ASSERT_TRUE(copy.IsOpen()) << copy.Schema()->GetError().GetString();
    EXPECT_EQ(Families(copy.Schema()), (std::vector<std::string>{"A", "B", "\xC9t\xE9"}));
  }
  // A second copy into it is refused, and leaves it as it was.
  EXPECT_FALSE(EDbCopyFolder(lite.Path().c_str(), server.Path().c_str(), nullptr, error));
  EXPECT_EQ(error, "the target holds a dossier already");
  ASSERT_TRUE(EDbCopyFolder(server.Path().c_str(), back.Path().c_str(), &home, error)) << error;
  EXPECT_EQ(home.records, there.records);
  auto original = ESqliteDatabase::Open((lite.Path() + "/" + ESchema::kDatabaseFile).c_str());
  auto returned = ESqliteDatabase::Open((back.Path() + "/" + ESchema::kDatabaseFile).c_str());
  ASSERT_TRUE(original && returned);
  EXPECT_TRUE(EDbCompare(*original, *returned, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(back.Path() + "/" + ESchema::kDictionaryFile));
  // A difference of one byte is found.
  {
    std::unique_ptr<EDbTable> families = returned->OpenTable("Family", {}, false);
    std::vector<char> record(family::size);
    int status;
    const int64_t pos = families->ReadAfter(-1, record.data(), family::size, status);
    ASSERT_GE(pos, 0);
    record[family::label] ^= 1;
    ASSERT_EQ(families->Update(pos, record.data(), family::size, {}, 0), dbOk);
  }
  EXPECT_FALSE(EDbCompare(*original, *returned, error));
  EXPECT_NE(error.find("Family"), std::string::npos) << error;
}

// New records take positions after every one stored, whatever made the
// table: one made before its positions came from a sequence (its
// sequence gone behind the engine's back) goes on past its highest
// position, a copy moves the sequence past the positions it wrote, and a
// rename carries the sequence along, so that a new table of the old name
// starts again at 1. A dropped table leaves no sequence behind.
TEST(EngineServer, NewRecordsArePlacedAfterEveryStoredOneWhateverMadeTheTable) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  {
    auto server = OpenServerDossier(schema);
    ASSERT_TRUE(server->database);
    EDataTable families(family::id, server->Schema());
    EXPECT_EQ(InsertEach(families, {"A", "B", "C"}), (std::vector<long>{1, 2, 3}));
  }
  ServerSql("DROP SEQUENCE \"" + schema + "\".\"Family$pos\"");
  {
    auto server = OpenServerDossier(schema);
    ASSERT_TRUE(server->database);
    EDataTable families(family::id, server->Schema());
    EXPECT_EQ(InsertEach(families, {"D", "E"}), (std::vector<long>{4, 5}));
    EXPECT_EQ(Families(server->Schema()), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  }

  // Copied from SQLite with a gap, then written on the server.
  TestFolder lite, copied;
  std::ofstream(lite.Path() + "/" + ESchema::kDatabaseFile).close();
  {
    Dossier dossier(lite.Path());
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable families(family::id, dossier.Schema());
    ASSERT_EQ(InsertEach(families, {"A", "B", "C"}).size(), 3u);
    char b[6] = "B";
    ASSERT_GE(families.GetEqual(0, b, 6), 0);
    ASSERT_TRUE(families.DeleteOne());
  }
  WriteConnection(copied.Path(), "schema = " + NewSchema() + "\n");
  std::string error;
  ASSERT_TRUE(EDbCopyFolder(lite.Path().c_str(), copied.Path().c_str(), nullptr, error)) << error;
  {
    Dossier copy(copied.Path(), false);
    ASSERT_TRUE(copy.IsOpen()) << copy.Schema()->GetError().GetString();
    EDataTable families(family::id, copy.Schema());
    EXPECT_EQ(InsertEach(families, {"D"}), (std::vector<long>{4}));
    EXPECT_EQ(Families(copy.Schema()), (std::vector<std::string>{"A", "C", "D"}));
  }

  auto server = OpenServerDossier(schema);
  ASSERT_TRUE(server->database);
  EPgDatabase& database = *server->database;
  const auto insert = [&](const char* name) {
    std::unique_ptr<EDbTable> table = database.OpenTable(name, {}, true);
    const char record[4] = "rec";
    int64_t pos = -1;
    EXPECT_NE(table, nullptr);
    if (table) {
      EXPECT_EQ(table->Insert(record, sizeof record, {}, pos), dbOk);
    }
    return pos;
  };
  EXPECT_EQ(insert("Plain"), 1);
  EXPECT_EQ(insert("Plain"), 2);
  ASSERT_TRUE(database.RenameTable("Plain", "Plain2", {}));
  EXPECT_GT(insert("Plain2"), 2);
  EXPECT_EQ(insert("Plain"), 1);
  ASSERT_TRUE(database.DropTable("Plain2"));
  EXPECT_EQ(ServerSql("SELECT count(*) FROM pg_class WHERE relnamespace = '\"" + schema +
                      "\"'::regnamespace AND relname LIKE 'Plain2%'"),
            (std::vector<std::string>{"0"}));
}

// The stored form of a number (EKeyCodec): big-endian, its sign bit
// flipped.
void StoredNumber(const void*, int32_t value, std::string& out) {
  const uint32_t bits = static_cast<uint32_t>(value) ^ 0x80000000u;
  out = {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
         static_cast<char>(bits)};
}

// Numbers come after every one stored, whatever made the table: one made
// before its numbers came from a sequence (its sequence gone behind the
// engine's back) goes on past its highest number, so does a copy past
// those it copied; a rename carries the sequence along, so that a new
// table of the old name starts again at 1, and a dropped table leaves no
// sequence behind.
TEST(EngineServer, NumbersComeAfterEveryStoredOneWhateverMadeTheTable) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  {
    auto server = OpenServerDossier(schema);
    ASSERT_TRUE(server->database);
    EDataTable counters(counter::id, server->Schema());
    ASSERT_GE(InsertCounted(counters, "A"), 0);
    EXPECT_EQ(Number(counters), 1);
    ASSERT_GE(InsertCounted(counters, "B", 5000), 0);
  }
  ServerSql("DROP SEQUENCE \"" + schema + "\".\"Counter$id0\"");
  {
    auto server = OpenServerDossier(schema);
    ASSERT_TRUE(server->database);
    EDataTable counters(counter::id, server->Schema());
    ASSERT_GE(InsertCounted(counters, "C"), 0);
    EXPECT_GT(Number(counters), 5000);
  }

  TestFolder lite, copied;
  std::ofstream(lite.Path() + "/" + ESchema::kDatabaseFile).close();
  {
    Dossier dossier(lite.Path());
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable counters(counter::id, dossier.Schema());
    ASSERT_GE(InsertCounted(counters, "A"), 0);
    ASSERT_GE(InsertCounted(counters, "B", 70), 0);
  }
  WriteConnection(copied.Path(), "schema = " + NewSchema() + "\n");
  std::string error;
  ASSERT_TRUE(EDbCopyFolder(lite.Path().c_str(), copied.Path().c_str(), nullptr, error)) << error;
  {
    Dossier copy(copied.Path(), false);
    ASSERT_TRUE(copy.IsOpen()) << copy.Schema()->GetError().GetString();
    EDataTable counters(counter::id, copy.Schema());
    ASSERT_GE(InsertCounted(counters, "C"), 0);
    EXPECT_GT(Number(counters), 70);
  }

  auto server = OpenServerDossier(schema);
  ASSERT_TRUE(server->database);
  EPgDatabase& database = *server->database;
  const std::vector<EDbKeyDef> keys = {EDbKeyDef{}};
  const auto next = [&](const char* name) {
    std::unique_ptr<EDbTable> table = database.OpenTable(name, keys, true);
    int32_t value = -1;
    EXPECT_NE(table, nullptr);
    if (table) {
      EXPECT_EQ(table->NextCounter(EDbCounter{0, 0, StoredNumber, nullptr}, value), dbOk);
      table->CounterStored(0, value);
    }
    return value;
  };
  EXPECT_EQ(next("Plain"), 1);
  EXPECT_EQ(next("Plain"), 2);
  ASSERT_TRUE(database.RenameTable("Plain", "Plain2", keys));
  EXPECT_GT(next("Plain2"), 2);
  EXPECT_EQ(next("Plain"), 1);
  ASSERT_TRUE(database.DropTable("Plain2"));
  EXPECT_EQ(ServerSql("SELECT count(*) FROM pg_class WHERE relnamespace = '\"" + schema +
                      "\"'::regnamespace AND relname LIKE 'Plain2%'"),
            (std::vector<std::string>{"0"}));
}

// A counter whose sequence cannot be read (a table of its name made
// behind the engine's back) refuses the insertion, which gives no number,
// writes nothing and leaves no transaction; once it can, numbering goes on.
TEST(EngineServer, ACounterThatCannotBeReadRefusesTheInsertionAndLeavesNothing) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  auto server = OpenServerDossier(schema);
  ASSERT_TRUE(server->database);
  EDataTable counters(counter::id, server->Schema());
  const std::string obstacle = "\"" + schema + "\".\"Counter$id0\"";
  ServerSql("CREATE TABLE " + obstacle + "(x int4)");
  EXPECT_LT(InsertCounted(counters, "A"), 0);
  EXPECT_EQ(counters.IsError(), dbIoError);
  EXPECT_EQ(Number(counters), 0);
  EXPECT_FALSE(counters.IsInTransaction());
  EXPECT_EQ(server->database->Depth(), 0);
  EXPECT_EQ(counters.GetFirst(0), -1);
  ServerSql("DROP TABLE " + obstacle);
  ASSERT_GE(InsertCounted(counters, "A"), 0);
  EXPECT_EQ(Number(counters), 1);
}

// Rows that another program wrote without the dossier's commit counter
// seeing it, one at the number the connection gives next and one far
// past it: the connection's knowledge of the table lets the number
// through, the insertion meets the row and takes a number past every
// stored one, outside a transaction or inside one that goes on.
TEST(EngineServer, ANumberTakenBehindTheConnectionsBackDoesNotRefuseTheInsertion) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  const std::string schema = NewSchema();
  auto server = OpenServerDossier(schema);
  ASSERT_TRUE(server->database);
  EDataTable counters(counter::id, server->Schema());
  ASSERT_GE(InsertCounted(counters, "A"), 0);
  std::map<std::string, int32_t> stored = {{"A", Number(counters)}};
  int64_t pos = int64_t{1} << 40;
  const auto hex = [](const std::string& bytes) {
    std::string text = "'\\x";
    char digits[3];
    for (unsigned char c : bytes) {
      std::snprintf(digits, sizeof digits, "%02x", c);
      text += digits;
    }
    return text + "'::bytea";
  };
  const auto writeBehind = [&](const char* code, int32_t number) {
    std::string record(counter::size, '\0'), k0, k1;
    Put<int32_t>(record.data(), counter::number, number);
    PutText(record.data(), counter::code, 6, code);
    EKeyCodec::EncodeRecord(*counters.GetKeyDesc(0), record.data(), k0);
    EKeyCodec::EncodeRecord(*counters.GetKeyDesc(1), record.data(), k1);
    ServerSql("INSERT INTO \"" + schema + "\".\"Counter\"(pos, rec, k0, k1) VALUES(" + std::to_string(pos++) + ", " +
              hex(record) + ", " + hex(k0) + ", " + hex(k1) + ")");
    stored[code] = number;
  };
  for (const bool transaction : {false, true}) {
    SCOPED_TRACE(transaction);
    const int32_t next = Number(counters) + 1;
    writeBehind(transaction ? "NEXT2" : "NEXT1", next);
    writeBehind(transaction ? "FAR2" : "FAR1", next + 100000);
    if (transaction) {
      ASSERT_TRUE(counters.StartTransaction());
    }
    const char* code = transaction ? "C" : "B";
    ASSERT_GE(InsertCounted(counters, code), 0);
    EXPECT_GT(Number(counters), next + 100000);
    EXPECT_EQ(counters.IsInTransaction(), transaction);
    stored[code] = Number(counters);
    if (transaction) {
      ASSERT_GE(InsertCounted(counters, "D"), 0);
      EXPECT_EQ(Number(counters), stored[code] + 1);
      stored["D"] = Number(counters);
      ASSERT_TRUE(counters.CloseTransaction());
    }
  }
  std::map<std::string, int32_t> read;
  for (long at = counters.GetFirst(0); at >= 0; at = counters.GetNext())
    read[GetText(counters.GetBuffer(), counter::code, 6)] = Number(counters);
  EXPECT_EQ(read, stored);
}

// A backup of a dossier on the server saves its tables as the SQLite
// database of its data folder (without the connection file), which opens
// as a dossier holding the same records once restored.
TEST(EngineServer, ABackupOfADossierOnTheServerRestoresAsTheSameDossier) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  TestFolder dossierFolder, saves, restored;
  const std::string archive = saves.Path() + "/save.zip";
  const std::string data = SavedServerDossier(dossierFolder.Path(), archive);
  ASSERT_FALSE(data.empty());
  Dossier dossier(data, false);
  ASSERT_TRUE(dossier.IsOpen());
  ASSERT_EQ(ESaveEngine::Restore(archive.c_str(), restored.Path().c_str()), ESaveEngine::resultOk);
  EXPECT_FALSE(std::filesystem::exists(restored.Path() + "/Data.0/" + ESchema::kConnectionFile));
  auto copy = ESqliteDatabase::Open((restored.Path() + "/Data.0/" + ESchema::kDatabaseFile).c_str());
  ASSERT_TRUE(copy);
  std::string error;
  EXPECT_TRUE(EDbCompare(*dossier.Schema()->GetDatabase(), *copy, error)) << error;
  copy.reset();
  Dossier back((restored.Path() + "/Data.0").c_str(), false);
  ASSERT_TRUE(back.IsOpen()) << back.Schema()->GetError().GetString();
  EXPECT_EQ(Families(back.Schema()), (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace

namespace {

int FailingRename(const char*, const char*) { return -1; }

// A backup restored over the folder of a dossier on the server puts its
// tables back on the server: the folder keeps its connection file and gets
// no database file. A restore whose files cannot be put in place leaves the
// server's tables as they were.
TEST(EngineServer, ABackupRestoredOverItsServerFolderGoesBackToTheServer) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  TestFolder dossierFolder, saves;
  std::ofstream(dossierFolder.Path() + "/Shop" + EFolder::kIniExtension) << "[Dossier]\n";
  const std::string archive = saves.Path() + "/save.zip";
  const std::string data = SavedServerDossier(dossierFolder.Path(), archive);
  ASSERT_FALSE(data.empty());
  {
    Dossier dossier(data, false);
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable families(family::id, dossier.Schema());
    ASSERT_GE(families.GetEqual(0, "B", 1), 0);
    ASSERT_TRUE(families.DeleteOne(-1));
    ASSERT_GE(InsertFamily(families, "D"), 0);
  }
  const std::vector<std::string> changed = {"A", "C", "D"};

  ESaveEngine::FileOperations failing = ESaveEngine::GetFileOperations();
  failing.rename = FailingRename;
  ESaveEngine::SetFileOperations(&failing);
  EXPECT_EQ(ESaveEngine::Restore(archive.c_str(), dossierFolder.Path().c_str()), ESaveEngine::resultCannotWrite);
  ESaveEngine::SetFileOperations(nullptr);
  {
    Dossier dossier(data, false);
    ASSERT_TRUE(dossier.IsOpen());
    EXPECT_EQ(Families(dossier.Schema()), changed);
  }

  ASSERT_EQ(ESaveEngine::Restore(archive.c_str(), dossierFolder.Path().c_str()), ESaveEngine::resultOk);
  EXPECT_TRUE(std::filesystem::exists(data + "/" + ESchema::kConnectionFile));
  EXPECT_FALSE(std::filesystem::exists(data + "/" + ESchema::kDatabaseFile));
  Dossier back(data, false);
  ASSERT_TRUE(back.IsOpen()) << back.Schema()->GetError().GetString();
  EXPECT_NE(dynamic_cast<EPgDatabase*>(back.Schema()->GetDatabase()), nullptr);
  EXPECT_EQ(Families(back.Schema()), (std::vector<std::string>{"A", "B", "C"}));
}

// A table opened on the database path of a data folder on the server
// reads and writes the server's dossier; with the server out of reach it
// fails, and no database file is made in the folder either way.
TEST(EngineServer, ATableOpenedOnTheDatabasePathOfAServerFolderIsOnTheServer) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  TestFolder folder;
  WriteConnection(folder.Path(), "schema = " + NewSchema() + "\n");
  Dossier dossier(folder.Path());
  ASSERT_TRUE(dossier.IsOpen());
  {
    EDataTable families(family::id, dossier.Schema());
    ASSERT_GE(InsertFamily(families, "A"), 0);
  }
  const std::string path = folder.Path() + "/" + ESchema::kDatabaseFile;
  DRubric* rubric = dossier.Dico().GetDico()->FindRubric("Family");
  ASSERT_NE(rubric, nullptr);
  {
    EDataTable byPath(family::id, dossier.Schema());
    ASSERT_TRUE(byPath.Open(rubric, path.c_str(), 0, false, nullptr));
    ASSERT_GE(byPath.GetEqual(0, "A", 1), 0);
    ASSERT_GE(InsertFamily(byPath, "B"), 0);
  }
  EXPECT_EQ(Families(dossier.Schema()), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(std::filesystem::exists(path));

  TestFolder unreachable;
  WriteConnection(unreachable.Path(), "host = /nonexistent-tralon-socket\nschema = a\n");
  EDataTable byPath(family::id, dossier.Schema());
  EXPECT_FALSE(byPath.Open(rubric, (unreachable.Path() + "/" + ESchema::kDatabaseFile).c_str(), 0, false, nullptr));
  EXPECT_FALSE(std::filesystem::exists(unreachable.Path() + "/" + ESchema::kDatabaseFile));
}

TEST(EngineConnection, AConnectionFileOutsideItsBoundsIsRefusedBeforeAnythingIsMade) {
  const std::string longSchema(64, 's');
  const struct {
    std::string file;
    const char* error;
  } cases[] = {
      {"schema = " + longSchema + "\n", "longer than 63 bytes"},
      {"schema = pg_catalog\n", "the server's own"},
      {"schema = information_schema\n", "the server's own"},
      {std::string("schema = a\0b\n", 13), "zero byte"},
      {std::string("host = /tmp\0\nschema = a\n", 24), "zero byte"},
      {"connect_timeout = 0\nschema = a\n", "connect_timeout"},
      {"connect_timeout = 3601\nschema = a\n", "connect_timeout"},
      {"connect_timeout = 2s\nschema = a\n", "connect_timeout"},
      {"schema = a\n# " + std::string(EPgConnection::kMaxFileSize, 'x') + "\n", "larger than"},
  };
  for (const auto& c : cases) {
    TestFolder folder;
    WriteConnection(folder.Path(), c.file);
    Dossier dossier(folder.Path(), true);
    EXPECT_FALSE(dossier.IsOpen()) << c.error;
    EXPECT_NE(ErrorOf(dossier.Schema()).find(c.error), std::string::npos) << ErrorOf(dossier.Schema());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/" + ESchema::kDatabaseFile)) << c.error;
  }
  // A schema of 63 bytes is the server's longest name: taken.
  EPgConnection connection;
  EXPECT_EQ(EPgConnection::SchemaError(std::string(63, 's')), "");
  EXPECT_EQ(EPgConnection::SchemaError("pgs"), "");
}

TEST(EngineConnection, AConnectionFileThatIsNoRegularFileIsRefusedAtOnce) {
  const struct {
    const char* what;
    const char* error;
  } cases[] = {{"folder", "a folder"}, {"fifo", "not a regular file"}, {"zero", "not a regular file"}};
  for (const auto& c : cases) {
    TestFolder folder;
    const std::string path = folder.Path() + "/" + ESchema::kConnectionFile;
    const std::string what = c.what;
    if (what == "folder") std::filesystem::create_directory(path);
    if (what == "fifo") { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }
    if (what == "zero") std::filesystem::create_symlink("/dev/zero", path);
    const auto start = Clock::now();
    Dossier dossier(folder.Path(), true);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << what;
    EXPECT_FALSE(dossier.IsOpen()) << what;
    EXPECT_NE(ErrorOf(dossier.Schema()).find(c.error), std::string::npos) << ErrorOf(dossier.Schema());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/" + ESchema::kDatabaseFile)) << what;
  }
}

TEST(EngineConnection, AServerThatNeverAnswersIsGivenUpWithinTheTimeOutOrWhenTheProgramIsToEnd) {
  SilentServer server;
  ASSERT_NE(server.Port(), 0);
  EPgConnection connection;
  connection.values = {{"host", "127.0.0.1"}, {"port", std::to_string(server.Port())}, {"connect_timeout", "1"}};
  connection.schema = "a";
  std::string error;
  auto start = Clock::now();
  EXPECT_EQ(EPgDatabase::Open(connection, false, error), nullptr);
  auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_NE(error.find("no answer from the server within 1 s"), std::string::npos) << error;

  // A request to end, as the signal handler writes it, ends a long wait
  // at once and stays for the program's loop.
  int request[2];
  ASSERT_EQ(pipe(request), 0);
  EPgDatabase::SetEndRequestFd(request[0]);
  connection.values["connect_timeout"] = "60";
  std::thread signal([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const char byte = 1;
    EXPECT_EQ(write(request[1], &byte, 1), 1);
  });
  start = Clock::now();
  EXPECT_EQ(EPgDatabase::Open(connection, false, error), nullptr);
  took = Clock::now() - start;
  signal.join();
  EPgDatabase::SetEndRequestFd(-1);
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_NE(error.find("the program is ending"), std::string::npos) << error;
  char byte = 0;
  EXPECT_EQ(read(request[0], &byte, 1), 1);
  close(request[0]);
  close(request[1]);
}

TEST(EngineConnection, AStationWhoseServerRestartedWorksAgainAndLosesNothingAcknowledged) {
  if (DossiersOnServer()) GTEST_SKIP() << "starts a cluster of its own: once, in the first run";
  OwnCluster cluster;
  if (!cluster.Missing().empty()) GTEST_SKIP() << cluster.Missing();
  TestFolder folder;
  WriteConnection(folder.Path(), "host = " + cluster.Socket() + "\nuser = tralon\ndbname = postgres\nschema = s\n");
  Dossier dossier(folder.Path(), true);
  ASSERT_TRUE(dossier.IsOpen()) << ErrorOf(dossier.Schema());
  auto* database = dynamic_cast<EPgDatabase*>(dossier.Schema()->GetDatabase());
  ASSERT_NE(database, nullptr);
  EDataTable families(family::id, dossier.Schema());
  ASSERT_GE(InsertFamily(families, "A"), 0);
  // A record that a form edits stays locked across the restart.
  const long locked = InsertFamily(families, "L");
  ASSERT_GE(locked, 0);
  ASSERT_GE(families.Lock(locked, false), 0);

  // The server goes away in the middle of a save: the save fails whole,
  // with libpq's reason, and so does what comes while it is away.
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_GE(InsertFamily(families, "B"), 0);
  ASSERT_TRUE(cluster.Stop());
  EXPECT_LT(InsertFamily(families, "C"), 0);
  EXPECT_FALSE(families.CloseTransaction());
  families.AbortTransaction();
  EXPECT_FALSE(families.IsInTransaction());
  EXPECT_LT(InsertFamily(families, "D"), 0);
  EXPECT_NE(database->LastError().find("connection to the server lost"), std::string::npos) << database->LastError();
  std::string reason;
  EXPECT_TRUE(database->TakeConnectionLost(reason));
  // libpq's words when the session went, not those of a try since.
  EXPECT_NE(reason.find("server"), std::string::npos) << reason;
  EXPECT_EQ(reason.find("No such file"), std::string::npos) << reason;
  EXPECT_FALSE(database->TakeConnectionLost(reason));  // told once

  // Back: the station connects again by itself and works, its lock held.
  // It tries at most once a second: what comes meanwhile fails, writing
  // nothing.
  ASSERT_TRUE(cluster.Start());
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (InsertFamily(families, "E") < 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(database->Reconnections(), 1u) << database->LastError();
  EXPECT_EQ(Families(dossier.Schema()), (std::vector<std::string>{"A", "E", "L"}));
  {
    Dossier other(folder.Path(), false);
    ASSERT_TRUE(other.IsOpen()) << ErrorOf(other.Schema());
    EDataTable seen(family::id, other.Schema());
    EXPECT_EQ(Families(other.Schema()), (std::vector<std::string>{"A", "E", "L"}));
    EXPECT_TRUE(seen.IsLockedElsewhere(locked));
    EXPECT_LT(seen.Lock(locked, false), 0);
  }
  families.Unlock();
}

}  // namespace

}  // namespace engine_server_test
