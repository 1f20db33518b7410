// Inside a write transaction the SQLite tables answer again from what they
// read and wrote (ESqliteDatabase::Known): every read must still give what
// the database holds, through any table object of the name, after updates,
// deletes, a rollback of a savepoint or of the whole transaction, and
// writes that did not go through the tables.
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
  // duplicates), which are their keys as stored.
  static std::string Rec(const std::string& code, const std::string& group) {
    std::string rec = code + group;
    rec.resize(8, '\0');
    return rec;
  }
  int64_t Put(EDbTable& t, const std::string& code, const std::string& group) {
    const std::string rec = Rec(code, group);
    int64_t pos = -1;
    return t.Insert(rec.data(), static_cast<int>(rec.size()), {&code, &group}, pos) == dbOk ? pos : -1;
  }
  int Change(EDbTable& t, int64_t pos, const std::string& code, const std::string& group) {
    const std::string rec = Rec(code, group);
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

}  // namespace
