// Inside a write transaction the SQLite tables answer again from what they
// read and wrote (ESqliteDatabase::Known): every read must still give what
// the database holds, through any table object of the name, after updates,
// deletes, a rollback of a savepoint or of the whole transaction, and
// writes that did not go through the tables; and with its rewrites
// deferred, the same.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/orvasse/ESqliteDatabase.h"
#include "framework/orvasse/ESqliteTable.h"

namespace {

class SqliteKnownRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/sqlite-known-XXXXXX";
    folder = mkdtemp(name);
    db = ESqliteDatabase::Open((folder + "/base.db").c_str());
    ASSERT_NE(db, nullptr);
    a = db->OpenTable("T", keys, true);
    b = db->OpenTable("T", keys, true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
  }
  void TearDown() override {
    a.reset();
    b.reset();
    db.reset();
    std::filesystem::remove_all(folder);
  }
  // Records of 8 bytes: the code (unique key 0) and the group (key 1,
  // duplicates), which are their keys as stored,
  // and, after them, a figure that is no key.
  static std::string Rec(const std::string& code, const std::string& group, const std::string& figure = "") {
    std::string rec = code + group + figure;
    rec.resize(8, '\0');
    return rec;
  }
  int64_t Put(EDbTable& t, const std::string& code, const std::string& group, const std::string& figure = "") {
    const std::string rec = Rec(code, group, figure);
    int64_t pos = -1;
    return t.Insert(rec.data(), static_cast<int>(rec.size()), {&code, &group}, pos) == dbOk ? pos : -1;
  }
  int Change(EDbTable& t, int64_t pos, const std::string& code, const std::string& group,
             const std::string& figure = "") {
    const std::string rec = Rec(code, group, figure);
    return t.Update(pos, rec.data(), static_cast<int>(rec.size()), {&code, &group}, 0);
  }
  // The record of `value` in key `key` as `t` reads it ("" for none), and
  // the position it has.
  std::string Get(EDbTable& t, int key, const std::string& value, int64_t* at = nullptr) {
    char rec[8];
    std::string stored;
    int status = dbOk;
    const int64_t pos = t.Read(key, EDbTable::seekEqual, value, -1, {}, rec, sizeof rec, stored, status);
    if (at) *at = pos;
    if (pos < 0) return status == dbEndOfFile ? "" : "error";
    EXPECT_EQ(stored, value);
    return std::string(rec, sizeof rec);
  }
  // The first (`last` false) or last record of key 1 among [low, high),
  // or from `low` on with seekAtOrAfter.
  std::string Among(EDbTable& t, EDbTable::Seek seek, const std::string& low, const std::string& high) {
    char rec[8];
    std::string stored;
    int status = dbOk;
    const EDbBounds bounds{&low, &high};
    const int64_t pos = seek == EDbTable::seekAtOrAfter
                            ? t.Read(1, seek, low, -1, {}, rec, sizeof rec, stored, status)
                            : t.Read(1, seek, std::string(), -1, bounds, rec, sizeof rec, stored, status);
    if (pos < 0) return status == dbEndOfFile ? "" : "error";
    EXPECT_EQ(stored, std::string(rec + 4, 2));
    return std::string(rec, sizeof rec);
  }
  std::string At(EDbTable& t, int64_t pos) {
    char rec[8];
    int status = dbOk;
    return t.ReadAt(pos, rec, sizeof rec, status) == pos ? std::string(rec, sizeof rec) : "";
  }

  const std::vector<EDbKeyDef> keys = {{0, true, false}, {1, false, false}};
  std::string folder;
  std::unique_ptr<ESqliteDatabase> db;
  std::unique_ptr<EDbTable> a, b;
};

TEST_F(SqliteKnownRowsTest, ReadsAgainSeeEveryWriteOfTheTransaction) {
  const int64_t p1 = Put(*a, "c001", "g1");
  const int64_t p2 = Put(*a, "c002", "g1");
  ASSERT_GT(p2, p1);
  ASSERT_TRUE(db->Begin());
  EXPECT_EQ(Get(*a, 0, "c001"), Rec("c001", "g1"));
  EXPECT_EQ(Get(*a, 0, "c003"), "");  // none, and known so
  int64_t first = -1;
  EXPECT_EQ(Get(*a, 1, "g1", &first), Rec("c001", "g1"));
  EXPECT_EQ(first, p1);
  // Written through another object of the table: the first one sees it,
  // by key and by position.
  ASSERT_EQ(Change(*b, p1, "c009", "g2"), dbOk);
  EXPECT_EQ(Get(*a, 0, "c001"), "");
  EXPECT_EQ(Get(*a, 0, "c009"), Rec("c009", "g2"));
  EXPECT_EQ(At(*a, p1), Rec("c009", "g2"));
  EXPECT_EQ(Get(*a, 1, "g1", &first), Rec("c002", "g1"));  // the first of its group left it
  EXPECT_EQ(first, p2);
  // A value read as missing, then inserted.
  const int64_t p3 = Put(*b, "c003", "g0");
  EXPECT_EQ(Get(*a, 0, "c003"), Rec("c003", "g0"));
  // A record joining a group ahead of the one read first of it.
  ASSERT_EQ(Change(*b, p1, "c009", "g1"), dbOk);
  EXPECT_EQ(Get(*a, 1, "g1", &first), Rec("c009", "g1"));
  EXPECT_EQ(first, p1);
  // Deleted: neither by key nor by position.
  ASSERT_EQ(b->Delete(p3, false), dbOk);
  EXPECT_EQ(Get(*a, 0, "c003"), "");
  EXPECT_EQ(At(*a, p3), "");
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(Get(*a, 0, "c009"), Rec("c009", "g1"));
  EXPECT_EQ(Get(*a, 0, "c003"), "");
}

TEST_F(SqliteKnownRowsTest, ReadsAmongValuesSeeARecordWrittenAmongThem) {
  const int64_t p1 = Put(*a, "c001", "g3");
  Put(*a, "c002", "g5");
  ASSERT_TRUE(db->Begin());
  EXPECT_EQ(Among(*a, EDbTable::seekFirst, "g2", "g4"), Rec("c001", "g3"));
  EXPECT_EQ(Among(*a, EDbTable::seekLast, "g2", "g9"), Rec("c002", "g5"));
  EXPECT_EQ(Among(*a, EDbTable::seekFirst, "g6", "g9"), "");
  EXPECT_EQ(Among(*a, EDbTable::seekAtOrAfter, "g4", ""), Rec("c002", "g5"));
  // Written among them, through the other object: each read sees it.
  Put(*b, "c003", "g2");
  Put(*b, "c004", "g7");
  Put(*b, "c005", "g4");
  EXPECT_EQ(Among(*a, EDbTable::seekFirst, "g2", "g4"), Rec("c003", "g2"));
  EXPECT_EQ(Among(*a, EDbTable::seekLast, "g2", "g9"), Rec("c004", "g7"));
  EXPECT_EQ(Among(*a, EDbTable::seekFirst, "g6", "g9"), Rec("c004", "g7"));
  EXPECT_EQ(Among(*a, EDbTable::seekAtOrAfter, "g4", ""), Rec("c005", "g4"));
  // Of the same key as the last one: the later position comes last.
  Put(*b, "c006", "g7");
  EXPECT_EQ(Among(*a, EDbTable::seekLast, "g2", "g9"), Rec("c006", "g7"));
  // The record found moved away from them.
  EXPECT_EQ(Among(*a, EDbTable::seekLast, "g2", "g4"), Rec("c001", "g3"));
  ASSERT_EQ(Change(*b, p1, "c001", "g0"), dbOk);
  EXPECT_EQ(Among(*a, EDbTable::seekLast, "g2", "g4"), Rec("c003", "g2"));
  ASSERT_TRUE(db->Commit());
}

TEST_F(SqliteKnownRowsTest, ARollbackOfASavepointOrOfTheTransactionTakesBackWhatWasKnown) {
  const int64_t p1 = Put(*a, "c001", "g1");
  ASSERT_TRUE(db->Begin());
  EXPECT_EQ(Get(*a, 0, "c001"), Rec("c001", "g1"));
  EXPECT_EQ(Get(*a, 0, "c002"), "");
  ASSERT_TRUE(db->Begin());  // nested: a savepoint at its first write
  ASSERT_EQ(Change(*a, p1, "c001", "g7"), dbOk);
  const int64_t p2 = Put(*a, "c002", "g2");
  EXPECT_EQ(Get(*a, 0, "c001"), Rec("c001", "g7"));
  EXPECT_EQ(Get(*b, 0, "c002"), Rec("c002", "g2"));
  ASSERT_TRUE(db->Rollback());  // the savepoint alone
  EXPECT_EQ(Get(*a, 0, "c001"), Rec("c001", "g1"));
  EXPECT_EQ(At(*b, p1), Rec("c001", "g1"));
  EXPECT_EQ(Get(*b, 0, "c002"), "");
  EXPECT_EQ(At(*a, p2), "");
  // Then the whole transaction.
  ASSERT_EQ(Change(*a, p1, "c001", "g8"), dbOk);
  EXPECT_EQ(At(*a, p1), Rec("c001", "g8"));
  ASSERT_TRUE(db->Rollback());
  ASSERT_TRUE(db->Begin());
  EXPECT_EQ(Get(*a, 0, "c001"), Rec("c001", "g1"));
  EXPECT_EQ(At(*b, p1), Rec("c001", "g1"));
  ASSERT_TRUE(db->Rollback());
}

TEST_F(SqliteKnownRowsTest, RowsChangedOtherwiseThanThroughTheTablesAreReadAgain) {
  const int64_t p1 = Put(*a, "c001", "g1");
  Put(*a, "c002", "g1");
  ASSERT_TRUE(db->Begin());
  EXPECT_EQ(Get(*a, 0, "c001"), Rec("c001", "g1"));
  EXPECT_EQ(At(*a, p1), Rec("c001", "g1"));
  // An update straight on the connection.
  ASSERT_EQ(sqlite3_exec(db->Handle(), "UPDATE \"T\" SET rec = CAST('c001g5' AS BLOB) || x'0000' WHERE pos = 1", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(At(*a, p1), std::string("c001g5\0\0", 8));
  // Every row of the table emptied.
  ASSERT_EQ(static_cast<ESqliteTable&>(*b).DeleteAll(false), dbOk);
  EXPECT_EQ(Get(*a, 0, "c001"), "");
  EXPECT_EQ(At(*a, p1), "");
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(Get(*a, 0, "c002"), Rec("c002", "g1"));
}

TEST_F(SqliteKnownRowsTest, ATableFoundEmptyAnswersItsReadsUntilARecordComes) {
  ASSERT_TRUE(db->Begin());
  EXPECT_EQ(Get(*a, 0, "c001"), "");  // the key's first record read with it: none
  EXPECT_EQ(Get(*a, 0, "c002"), "");
  EXPECT_EQ(Get(*b, 1, "g1"), "");
  // A record without a group: found by its code, not by a group.
  const std::string code = "c005", rec = Rec("c005", "");
  int64_t p5 = -1;
  ASSERT_EQ(b->Insert(rec.data(), static_cast<int>(rec.size()), {&code, nullptr}, p5), dbOk);
  EXPECT_EQ(Get(*a, 0, "c005"), rec);
  EXPECT_EQ(Get(*a, 1, ""), "");
  // Records through the other object: found by either key.
  ASSERT_TRUE(db->Begin());
  Put(*b, "c002", "g1");
  EXPECT_EQ(Get(*a, 0, "c002"), Rec("c002", "g1"));
  EXPECT_EQ(Get(*a, 1, "g1"), Rec("c002", "g1"));
  EXPECT_EQ(Get(*a, 0, "c001"), "");
  // Taken back with its savepoint: none again.
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(Get(*a, 0, "c002"), "");
  EXPECT_EQ(Get(*a, 1, "g1"), "");
  EXPECT_EQ(Get(*a, 0, "c005"), rec);
  // A value missing among records: one written before the first is found.
  Put(*a, "c009", "g9");
  EXPECT_EQ(Get(*b, 0, "c003"), "");
  Put(*a, "c003", "g3");
  EXPECT_EQ(Get(*b, 0, "c003"), Rec("c003", "g3"));
  EXPECT_EQ(Get(*b, 1, "g3"), Rec("c003", "g3"));
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(Get(*a, 0, "c003"), Rec("c003", "g3"));
}

TEST_F(SqliteKnownRowsTest, ARewriteOfTheStoredBytesWritesNothing) {
  const int64_t p1 = Put(*a, "c001", "g1");
  ASSERT_TRUE(db->Begin());
  const int64_t before = sqlite3_total_changes64(db->Handle());
  EXPECT_EQ(Change(*a, p1, "c001", "g1"), dbOk);
  EXPECT_EQ(sqlite3_total_changes64(db->Handle()), before);
  EXPECT_EQ(Get(*b, 1, "g1"), Rec("c001", "g1"));
  // A record gone is still refused.
  EXPECT_EQ(Change(*a, p1 + 7, "c001", "g1"), dbKeyNotFound);
  // The same record bytes with a key column stored otherwise (a damaged
  // row): the key is written.
  ASSERT_EQ(sqlite3_exec(db->Handle(), "UPDATE \"T\" SET k1 = x'6739' WHERE pos = 1", nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(Change(*a, p1, "c001", "g1"), dbOk);
  EXPECT_EQ(Get(*b, 1, "g9"), "");
  EXPECT_EQ(Get(*b, 1, "g1"), Rec("c001", "g1"));
  // A changed record is written.
  EXPECT_EQ(Change(*a, p1, "c001", "g2"), dbOk);
  EXPECT_EQ(sqlite3_total_changes64(db->Handle()), before + 3);  // the damage, the key, the change
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(Get(*a, 1, "g2"), Rec("c001", "g2"));
}

// Deferred writes (ESqliteDatabase::DeferWrites): a rewrite that keeps the
// row's keys stays in memory until the transaction commits or another
// statement needs the table. Every read must still give what the
// transaction wrote, through any table object and any key, walks included;
// a savepoint rolled back takes back what was written since it, in memory
// or in SQLite; a rollback of the whole transaction leaves nothing.
class SqliteDeferredWritesTest : public SqliteKnownRowsTest {
 protected:
  void SetUp() override {
    SqliteKnownRowsTest::SetUp();
    p1 = Put(*a, "c001", "g1", "00");
    p2 = Put(*a, "c002", "g1", "00");
    ASSERT_GT(p2, p1);
    db->DeferWrites("T", true);
  }
  // The records in the order of key 0, read by a walk.
  std::string Walk(EDbTable& t) {
    char rec[8];
    std::string key, all;
    bool later = false;
    int status = dbOk;
    int64_t pos = t.ReadFirstOn(0, true, {}, 0, false, rec, sizeof rec, key, later, status);
    while (pos >= 0) {
      all += std::string(rec, sizeof rec) + " ";
      const std::string after = key;
      pos = t.ReadOn(0, true, &after, pos, {}, 0, false, rec, sizeof rec, key, later, nullptr, nullptr, status);
    }
    return all;
  }
  // The record as SQLite holds it, read past the tables.
  std::string Stored(int64_t pos) {
    sqlite3_stmt* stmt = nullptr;
    std::string rec;
    if (sqlite3_prepare_v2(db->Handle(), "SELECT rec FROM \"T\" WHERE pos = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_int64(stmt, 1, pos);
      if (sqlite3_step(stmt) == SQLITE_ROW)
        rec.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return rec;
  }
  int64_t Changes() const { return sqlite3_total_changes64(db->Handle()); }

  int64_t p1 = -1, p2 = -1;
};

TEST_F(SqliteDeferredWritesTest, ARewriteKeptInMemoryIsReadBackByEveryKeyAndPosition) {
  ASSERT_TRUE(db->Begin());
  EXPECT_EQ(Get(*a, 0, "c001"), Rec("c001", "g1", "00"));
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "01"), dbOk);  // the first rewrite is written
  const int64_t written = Changes();
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "02"), dbOk);
  ASSERT_EQ(Change(*b, p1, "c001", "g1", "03"), dbOk);
  EXPECT_EQ(Changes(), written);
  EXPECT_EQ(Stored(p1), Rec("c001", "g1", "01"));
  // Through either object, by its code, its group and its position.
  EXPECT_EQ(Get(*b, 0, "c001"), Rec("c001", "g1", "03"));
  EXPECT_EQ(Get(*a, 1, "g1"), Rec("c001", "g1", "03"));
  EXPECT_EQ(At(*b, p1), Rec("c001", "g1", "03"));
  // A key that changes is written at once.
  ASSERT_EQ(Change(*a, p1, "c001", "g2", "04"), dbOk);
  EXPECT_EQ(Stored(p1), Rec("c001", "g2", "04"));
  EXPECT_EQ(Get(*b, 1, "g2"), Rec("c001", "g2", "04"));
  EXPECT_EQ(Get(*b, 1, "g1"), Rec("c002", "g1", "00"));
  ASSERT_EQ(Change(*b, p1, "c001", "g2", "05"), dbOk);
  EXPECT_EQ(Stored(p1), Rec("c001", "g2", "04"));
  // The commit writes what is left in memory.
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(Stored(p1), Rec("c001", "g2", "05"));
  EXPECT_EQ(Get(*a, 0, "c001"), Rec("c001", "g2", "05"));
}

TEST_F(SqliteDeferredWritesTest, AWalkAVisitOrSqlTextFindTheRewriteInTheDatabase) {
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(Change(*a, p2, "c002", "g1", "01"), dbOk);
  ASSERT_EQ(Change(*a, p2, "c002", "g1", "02"), dbOk);
  EXPECT_EQ(Stored(p2), Rec("c002", "g1", "01"));
  EXPECT_EQ(Walk(*b), Rec("c001", "g1", "00") + " " + Rec("c002", "g1", "02") + " ");
  EXPECT_EQ(Stored(p2), Rec("c002", "g1", "02"));
  // Again after the walk: a visit of the group.
  ASSERT_EQ(Change(*a, p2, "c002", "g1", "03"), dbOk);
  std::string visited;
  const std::string low = "g1", high = "g2";
  ASSERT_EQ(b->VisitRange(
                1, EDbBounds{&low, &high}, 8, nullptr, nullptr,
                [](void* context, int64_t, const void* record, const void*, int) {
                  static_cast<std::string*>(context)->append(static_cast<const char*>(record), 8);
                  return true;
                },
                &visited),
            dbOk);
  EXPECT_EQ(visited, Rec("c001", "g1", "00") + Rec("c002", "g1", "03"));
  // SQL text run by the engine sees it too.
  ASSERT_EQ(Change(*a, p2, "c002", "g1", "04"), dbOk);
  ASSERT_TRUE(db->Exec("CREATE TABLE \"U\" AS SELECT rec FROM \"T\" WHERE pos = " + std::to_string(p2)));
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db->Handle(), "SELECT rec FROM \"U\"", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(std::string(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), 8), Rec("c002", "g1", "04"));
  sqlite3_finalize(stmt);
  // Rewritten in memory after all of them, then deleted.
  ASSERT_EQ(Change(*a, p2, "c002", "g1", "05"), dbOk);
  ASSERT_EQ(b->Delete(p2, false), dbOk);
  EXPECT_EQ(Get(*a, 0, "c002"), "");
  EXPECT_EQ(At(*a, p2), "");
  EXPECT_EQ(Change(*a, p2, "c002", "g1", "06"), dbKeyNotFound);
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(Stored(p2), "");
  EXPECT_EQ(Walk(*a), Rec("c001", "g1", "00") + " ");
}

TEST_F(SqliteDeferredWritesTest, ASavepointRolledBackTakesBackTheRewritesMadeSinceIt) {
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "01"), dbOk);
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "02"), dbOk);  // in memory, at the outermost level
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "12"), dbOk);  // a level in
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(Change(*b, p1, "c001", "g1", "22"), dbOk);  // two levels in
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(At(*a, p1), Rec("c001", "g1", "12"));
  EXPECT_EQ(Get(*b, 1, "g1"), Rec("c001", "g1", "12"));
  // Written to SQLite by a walk two levels in, then taken back with its
  // savepoint: the level around it has its own record again, in memory.
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(Change(*b, p1, "c001", "g1", "23"), dbOk);
  EXPECT_EQ(Walk(*a), Rec("c001", "g1", "23") + " " + Rec("c002", "g1", "00") + " ");
  ASSERT_EQ(Change(*b, p1, "c001", "g1", "24"), dbOk);
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(At(*b, p1), Rec("c001", "g1", "12"));
  EXPECT_EQ(Get(*a, 0, "c001"), Rec("c001", "g1", "12"));
  EXPECT_EQ(Walk(*b), Rec("c001", "g1", "12") + " " + Rec("c002", "g1", "00") + " ");
  // Written by a walk two levels in, without a rewrite there: the record
  // of the level around it goes back to memory alone with the savepoint.
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "13"), dbOk);
  ASSERT_TRUE(db->Begin());
  EXPECT_EQ(Walk(*a), Rec("c001", "g1", "13") + " " + Rec("c002", "g1", "00") + " ");
  EXPECT_EQ(Stored(p1), Rec("c001", "g1", "13"));
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(Stored(p1), Rec("c001", "g1", "12"));
  EXPECT_EQ(Walk(*b), Rec("c001", "g1", "13") + " " + Rec("c002", "g1", "00") + " ");
  // A level kept: its record is the outer level's, until that one goes.
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "25"), dbOk);
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(At(*a, p1), Rec("c001", "g1", "25"));
  EXPECT_EQ(Get(*b, 0, "c001"), Rec("c001", "g1", "25"));
  ASSERT_TRUE(db->Rollback());  // the level a in
  EXPECT_EQ(At(*a, p1), Rec("c001", "g1", "02"));
  EXPECT_EQ(Get(*b, 1, "g1"), Rec("c001", "g1", "02"));
  // A row deleted a level in comes back with its record of the level
  // around it, which was in memory alone.
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(b->Delete(p1, false), dbOk);
  EXPECT_EQ(At(*a, p1), "");
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(At(*a, p1), Rec("c001", "g1", "02"));
  EXPECT_EQ(Get(*a, 0, "c001"), Rec("c001", "g1", "02"));
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(Stored(p1), Rec("c001", "g1", "02"));
}

TEST_F(SqliteDeferredWritesTest, ATransactionUndoneLeavesNothingOfItsRewrites) {
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "01"), dbOk);
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "02"), dbOk);
  ASSERT_EQ(Change(*a, p2, "c002", "g1", "01"), dbOk);
  EXPECT_EQ(Walk(*b), Rec("c001", "g1", "02") + " " + Rec("c002", "g1", "01") + " ");
  ASSERT_EQ(Change(*a, p2, "c002", "g1", "02"), dbOk);
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(Change(*a, p2, "c002", "g1", "12"), dbOk);
  // A savepoint undone by a failure of the run, then the run.
  ASSERT_TRUE(db->Rollback());
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(Stored(p1), Rec("c001", "g1", "00"));
  EXPECT_EQ(Stored(p2), Rec("c002", "g1", "00"));
  EXPECT_EQ(At(*a, p1), Rec("c001", "g1", "00"));
  EXPECT_EQ(Get(*b, 0, "c002"), Rec("c002", "g1", "00"));
  // The next transaction starts from the database: its first rewrite is
  // written again.
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "03"), dbOk);
  EXPECT_EQ(Stored(p1), Rec("c001", "g1", "03"));
  ASSERT_TRUE(db->Commit());
  // Switched off: a rewrite is written at once.
  db->DeferWrites("T", false);
  ASSERT_TRUE(db->Begin());
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "04"), dbOk);
  ASSERT_EQ(Change(*a, p1, "c001", "g1", "05"), dbOk);
  EXPECT_EQ(Stored(p1), Rec("c001", "g1", "05"));
  ASSERT_TRUE(db->Commit());
}

}  // namespace
