// A view of the dossier held for a report's reads: what another
// connection commits meanwhile is not seen until the view goes, and a
// write or a transaction of the connection gives it back first, so that
// it writes on the dossier as it stands.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/orvasse/ESqliteDatabase.h"

namespace {

class ReadSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/read-snapshot-XXXXXX";
    folder = mkdtemp(name);
    db = ESqliteDatabase::Open((folder + "/base.db").c_str());
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(sqlite3_open((folder + "/base.db").c_str(), &other), SQLITE_OK);
    ASSERT_TRUE(Other("CREATE TABLE T(a); INSERT INTO T VALUES(1)"));
  }
  void TearDown() override {
    sqlite3_close(other);
    db.reset();
    std::filesystem::remove_all(folder);
  }
  bool Other(const char* sql) { return sqlite3_exec(other, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The rows of T as the connection under test reads them.
  int Rows() {
    sqlite3_stmt* count = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(db->Handle(), "SELECT count(*) FROM T", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
      rows = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return rows;
  }

  std::string folder;
  std::unique_ptr<ESqliteDatabase> db;
  sqlite3* other = nullptr;
};

TEST_F(ReadSnapshotTest, CommitsOfAnotherConnectionAreSeenOnlyOnceTheViewGoes) {
  ASSERT_TRUE(db->BeginReadSnapshot());
  EXPECT_FALSE(db->BeginReadSnapshot());  // one held already
  ASSERT_TRUE(Other("INSERT INTO T VALUES(2)"));
  EXPECT_EQ(Rows(), 1);
  const auto stamp = db->DataStamp();
  db->EndReadSnapshot();
  EXPECT_NE(db->DataStamp(), stamp);
  EXPECT_EQ(Rows(), 2);
  db->EndReadSnapshot();  // none held: nothing
  EXPECT_EQ(Rows(), 2);
  // A view taken again is of the dossier as it now stands.
  ASSERT_TRUE(db->BeginReadSnapshot());
  ASSERT_TRUE(Other("INSERT INTO T VALUES(3)"));
  EXPECT_EQ(Rows(), 2);
  db->EndReadSnapshot();
  EXPECT_EQ(Rows(), 3);
}

// Only a private database takes a cache of its own, given back at
// ResetCache; its rows stay.
TEST_F(ReadSnapshotTest, APrivateDatabaseAloneTakesACacheOfItsOwn) {
  EXPECT_FALSE(db->SetPrivateCache(1024));
  std::unique_ptr<ESqliteDatabase> own = ESqliteDatabase::OpenPrivate();
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->SetPrivateCache(0));
  const auto cache = [&own] {
    sqlite3_stmt* s = nullptr;
    int kib = 0;
    if (sqlite3_prepare_v2(own->Handle(), "PRAGMA cache_size", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      kib = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return kib;
  };
  const int before = cache();
  ASSERT_TRUE(own->SetPrivateCache(1024));
  EXPECT_EQ(cache(), -1024);
  ASSERT_TRUE(own->Exec("CREATE TABLE T(a); INSERT INTO T VALUES(1)"));
  EXPECT_TRUE(own->ResetCache());
  EXPECT_FALSE(own->ResetCache());  // given back already
  EXPECT_EQ(cache(), before);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(own->Handle(), "SELECT count(*) FROM T", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 1);
  sqlite3_finalize(s);
}

// The other connection commits while the view is held, which would make a
// write on the old view fail: a transaction and a write outside one both
// give the view back first and write.
TEST_F(ReadSnapshotTest, ATransactionOrAWriteGivesTheViewBackFirst) {
  ASSERT_TRUE(db->BeginReadSnapshot());
  ASSERT_TRUE(Other("INSERT INTO T VALUES(2)"));
  ASSERT_TRUE(db->Begin());
  EXPECT_FALSE(db->BeginReadSnapshot());  // a transaction reads one state already
  EXPECT_EQ(Rows(), 2);
  ASSERT_TRUE(db->Exec("INSERT INTO T VALUES(3)"));
  ASSERT_TRUE(db->Commit());
  EXPECT_EQ(Rows(), 3);

  ASSERT_TRUE(db->BeginReadSnapshot());
  ASSERT_TRUE(Other("INSERT INTO T VALUES(4)"));
  ASSERT_TRUE(db->Exec("INSERT INTO T VALUES(5)"));
  EXPECT_EQ(Rows(), 5);
}

TEST_F(ReadSnapshotTest, TheScopeGivesBackOnlyAViewItTook) {
  {
    EDbReadSnapshot outer(db.get());
    ASSERT_TRUE(Other("INSERT INTO T VALUES(2)"));
    {
      EDbReadSnapshot inner(db.get());
    }
    EXPECT_EQ(Rows(), 1);  // still the outer scope's view
  }
  EXPECT_EQ(Rows(), 2);
  EDbReadSnapshot none(nullptr);
}

// A dossier's database given a run's cache reads its file mapped, inside
// the run's transaction too: what it wrote is read back, another
// connection's commit before it is seen, and ResetCache reads through the
// system calls again.
TEST_F(ReadSnapshotTest, ARunsCacheMapsTheFileUntilItIsReset) {
  const auto setting = [this](const char* pragma) {
    sqlite3_stmt* s = nullptr;
    int64_t value = -1;
    if (sqlite3_prepare_v2(db->Handle(), pragma, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return value;
  };
  EXPECT_EQ(setting("PRAGMA mmap_size"), 0);
  ASSERT_TRUE(db->Begin());
  ASSERT_TRUE(db->SetCache(1024));
  EXPECT_EQ(setting("PRAGMA mmap_size"), 1024 * 1024);
  EXPECT_EQ(Rows(), 1);
  ASSERT_TRUE(db->Exec("INSERT INTO T VALUES(2)"));
  EXPECT_EQ(Rows(), 2);
  ASSERT_TRUE(db->Commit());
  ASSERT_TRUE(Other("INSERT INTO T VALUES(3)"));
  EXPECT_EQ(Rows(), 3);
  EXPECT_TRUE(db->ResetCache());
  EXPECT_EQ(setting("PRAGMA mmap_size"), 0);
  EXPECT_EQ(Rows(), 3);
}

}  // namespace
