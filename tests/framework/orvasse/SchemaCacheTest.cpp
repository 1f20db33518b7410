// The answers about the schema that opening a table relies on follow every
// change of it: one made by another connection, and one taken back by a
// rollback.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/orvasse/ESqliteDatabase.h"

namespace {

class SchemaCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/schema-cache-XXXXXX";
    folder = mkdtemp(name);
    db = ESqliteDatabase::Open((folder + "/base.db").c_str());
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(sqlite3_open((folder + "/base.db").c_str(), &other), SQLITE_OK);
  }
  void TearDown() override {
    sqlite3_close(other);
    db.reset();
    std::filesystem::remove_all(folder);
  }
  bool Other(const char* sql) { return sqlite3_exec(other, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  std::string folder;
  std::unique_ptr<ESqliteDatabase> db;
  sqlite3* other = nullptr;
};

TEST_F(SchemaCacheTest, ChangesByAnotherConnectionAreSeen) {
  EXPECT_FALSE(db->TableExists("T"));
  ASSERT_TRUE(Other("CREATE TABLE T(pos INTEGER PRIMARY KEY, rec BLOB)"));
  EXPECT_TRUE(db->TableExists("T"));
  EXPECT_FALSE(db->HasKeyColumn("T", "k1"));
  ASSERT_TRUE(Other("ALTER TABLE T ADD COLUMN k1 BLOB"));
  EXPECT_TRUE(db->HasKeyColumn("T", "k1"));
  ASSERT_TRUE(Other("DROP TABLE T"));
  EXPECT_FALSE(db->TableExists("T"));
  EXPECT_FALSE(db->HasKeyColumn("T", "k1"));
}

// A table created then rolled back leaves the schema at its earlier
// version; a later change brings the same version number back with
// another content, which must not revive what was taken back.
TEST_F(SchemaCacheTest, ATableRolledBackIsGoneEvenWhenTheVersionComesBack) {
  ASSERT_TRUE(db->Begin());
  ASSERT_TRUE(db->Exec("CREATE TABLE U(a)"));
  EXPECT_TRUE(db->TableExists("U"));
  ASSERT_TRUE(db->Rollback());
  ASSERT_TRUE(db->Begin());
  ASSERT_TRUE(db->Exec("CREATE TABLE V(a)"));
  EXPECT_FALSE(db->TableExists("U"));
  EXPECT_TRUE(db->TableExists("V"));
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(db->Depth(), 0);
}

// A table closed leaves its prepared statements to the next table of its
// name on the connection: that one reads and writes as a new one would,
// also after another connection made the table again, and a table closed
// after its connection gives them back to nothing.
TEST_F(SchemaCacheTest, StatementsLeftByAClosedTableServeTheNextOneOfItsName) {
  const std::vector<EDbKeyDef> keys = {{0, true, false}};
  auto write = [](EDbTable& t, const std::string& key) {
    int64_t pos = -1;
    return t.Insert(key.data(), static_cast<int>(key.size()), {&key}, pos) == dbOk ? pos : -1;
  };
  auto read = [](EDbTable& t, const std::string& key) {
    char record[8] = {};
    std::string found;
    int status = dbOk;
    return t.Read(0, EDbTable::seekEqual, key, 0, EDbBounds(), record, sizeof record, found, status);
  };
  {
    auto t = db->OpenTable("T", keys, true);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(write(*t, "a"), 1);
    EXPECT_EQ(read(*t, "a"), 1);
  }
  ASSERT_TRUE(Other("DROP TABLE \"T\"; CREATE TABLE \"T\"(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB); "
                    "CREATE UNIQUE INDEX \"T$k0\" ON \"T\"(k0); INSERT INTO \"T\" VALUES(7, x'62', x'62')"));
  {
    auto t = db->OpenTable("T", keys, true);
    ASSERT_NE(t, nullptr);
    EXPECT_LT(read(*t, "a"), 0);
    EXPECT_EQ(read(*t, "b"), 7);
    EXPECT_EQ(write(*t, "c"), 8);
    EXPECT_EQ(write(*t, "c"), -1);  // the key taken
  }
  auto late = db->OpenTable("T", keys, true);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(read(*late, "c"), 8);
  db.reset();
  late.reset();
}

}  // namespace

// The commits of a database may stop waiting for the disk and wait again;
// a temporary database, whose commits never wait, keeps its setting.
TEST_F(SchemaCacheTest, CommitsStopAndStartAgainWaitingForTheDisk) {
  const auto niveau = [](ESqliteDatabase& base) {
    sqlite3_stmt* stmt = nullptr;
    int valeur = -1;
    if (sqlite3_prepare_v2(base.Handle(), "PRAGMA synchronous", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      valeur = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return valeur;
  };
  // A statement a closed table left for the next one stays through both
  // changes; a change of structure drops it.
  const std::string sql = "SELECT count(*) FROM sqlite_schema";
  sqlite3_stmt* laisse = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db->Handle(), sql.c_str(), -1, &laisse, nullptr), SQLITE_OK);
  db->Statements()->GiveBack(laisse);
  EXPECT_EQ(niveau(*db), 2);
  EXPECT_TRUE(db->SetCommitsSynced(false));
  EXPECT_EQ(niveau(*db), 1);
  EXPECT_TRUE(db->SetCommitsSynced(true));
  EXPECT_EQ(niveau(*db), 2);
  sqlite3_stmt* repris = db->Statements()->Take(sql);
  EXPECT_EQ(repris, laisse);
  db->Statements()->GiveBack(repris);
  ASSERT_TRUE(db->Exec("CREATE TABLE W(a)"));
  EXPECT_EQ(db->Statements()->Take(sql), nullptr);
  std::unique_ptr<ESqliteDatabase> temporaire = ESqliteDatabase::Open((folder + "/temp.db").c_str(), true);
  ASSERT_NE(temporaire, nullptr);
  EXPECT_FALSE(temporaire->SetCommitsSynced(true));
  EXPECT_EQ(niveau(*temporaire), 0);
}
