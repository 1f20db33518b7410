// Dossiers whose database was damaged, cut short or crafted: an opening
// tells what is wrong and changes nothing it should not, and the engine
// never runs SQL text read from the database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Dossier.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ERecordLocks.h"
#include "tests/fixtures/Engine.h"

namespace {

// Runs SQL on the dossier's database behind the framework's back.
void Tamper(const std::string& folder, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "/tralon.db").c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

// The number of rows `sql` gives, or -1 when it fails.
long Rows(const std::string& folder, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open((folder + "/tralon.db").c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return -1;
  }
  sqlite3_stmt* stmt = nullptr;
  long rows = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
    for (rows = 0; sqlite3_step(stmt) == SQLITE_ROW;) ++rows;
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

long InsertFamily(EDataTable& table, const char* code) {
  table.InitBuffer();
  PutText(table.GetBuffer(), family::code, 6, code);
  return table.Insert();
}

// A dossier holding the families A, B and C.
void MakeDossier(const std::string& folder) {
  Dossier dossier(folder);
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable families(family::id, dossier.Schema());
  for (const char* code : {"A", "B", "C"}) ASSERT_GE(InsertFamily(families, code), 0);
}

TEST(DamagedDossier, OpeningRefusesWhatIsNotAWholeDossierAndMakesNoTable) {
  SKIP_ON_SERVER("it damages the SQLite file (EngineServer damages the server's tables)");
  const std::string database = "/tralon.db";
  const struct {
    const char* what;
    std::function<void(const std::string&)> damage;
    const char* error;
    const char* stillMissing;  // a table the refused opening must not make
  } cases[] = {
      {"zero-byte database", [&](const std::string& f) { std::ofstream(f + database, std::ios::trunc); },
       "the database is not a dossier", nullptr},
      {"another program's database",
       [&](const std::string& f) {
         std::filesystem::remove(f + database);
         Tamper(f, "CREATE TABLE notes(text)");
       },
       "the database is not a dossier", "Family"},
      {"not a database", [&](const std::string& f) { std::ofstream(f + database, std::ios::trunc) << "garbage"; },
       "database unreadable", nullptr},
      {"table dropped", [](const std::string& f) { Tamper(f, "DROP TABLE \"Line table\""); },
       "table Line table missing from the database", "Line table"},
      {"values dropped", [](const std::string& f) { Tamper(f, "DROP TABLE \"Family$values\""); },
       "table Family incomplete", "Family$values"},
      {"key column dropped",
       [](const std::string& f) { Tamper(f, "DROP INDEX \"Family$k0\"; ALTER TABLE Family DROP COLUMN k0"); },
       "table Family incomplete", "Family$k0"},
  };
  for (const auto& c : cases) {
    TestFolder folder;
    MakeDossier(folder.Path());
    c.damage(folder.Path());
    const auto size = std::filesystem::file_size(folder.Path() + database);
    Dossier dossier(folder.Path(), false);
    EXPECT_FALSE(dossier.IsOpen()) << c.what;
    EXPECT_EQ(dossier.Schema()->GetError(), c.error) << c.what;
    EXPECT_FALSE(dossier.Schema()->IsOpen()) << c.what;
    if (size == 0) {
      EXPECT_EQ(std::filesystem::file_size(folder.Path() + database), 0u) << c.what;
    }
    if (c.stillMissing) {
      const std::string sql = std::string("SELECT 1 FROM sqlite_schema WHERE name = '") + c.stillMissing + "'";
      EXPECT_EQ(Rows(folder.Path(), sql), 0) << c.what;
    }
  }
}

TEST(DamagedDossier, ATableDroppedWhileTheDossierIsOpenIsNotMadeAgainEmpty) {
  SKIP_ON_SERVER("it damages the SQLite file (EngineServer damages the server's tables)");
  TestFolder folder;
  MakeDossier(folder.Path());
  Dossier dossier(folder.Path(), false);
  ASSERT_TRUE(dossier.IsOpen());
  Tamper(folder.Path(), "DROP TABLE Family");
  EDataTable families(family::id, dossier.Schema());
  EXPECT_NE(families.IsError(), 0);
  EXPECT_EQ(families.GetFirst(0), -1);
  EXPECT_EQ(Rows(folder.Path(), "SELECT 1 FROM sqlite_schema WHERE name = 'Family'"), 0);
}

TEST(DamagedDossier, AMissingOrAlteredUniqueIndexIsMadeAgainUnlessRecordsBreakIt) {
  SKIP_ON_SERVER("it damages the SQLite file (EngineServer damages the server's tables)");
  const struct {
    const char* what;
    const char* damage;
    bool duplicates;
  } cases[] = {
      {"dropped", "DROP INDEX \"Family$k0\"", false},
      {"no longer unique", "DROP INDEX \"Family$k0\"; CREATE INDEX \"Family$k0\" ON Family(k0)", false},
      {"dropped, then a duplicate stored",
       "DROP INDEX \"Family$k0\"; INSERT INTO Family(rec, k0) SELECT rec, k0 FROM Family WHERE pos = 1", true},
  };
  for (const auto& c : cases) {
    TestFolder folder;
    MakeDossier(folder.Path());
    Tamper(folder.Path(), c.damage);
    Dossier dossier(folder.Path(), false);
    const std::string unique = "SELECT 1 FROM pragma_index_list('Family') WHERE name = 'Family$k0' AND \"unique\"";
    if (c.duplicates) {
      EXPECT_FALSE(dossier.IsOpen()) << c.what;
      EXPECT_EQ(dossier.Schema()->GetError(), "duplicate keys in table Family") << c.what;
      // Nothing lost, nothing made.
      EXPECT_EQ(Rows(folder.Path(), "SELECT 1 FROM Family"), 4) << c.what;
      EXPECT_EQ(Rows(folder.Path(), unique), 0) << c.what;
      continue;
    }
    ASSERT_TRUE(dossier.IsOpen()) << c.what << ": " << dossier.Schema()->GetError().GetString();
    EXPECT_EQ(Rows(folder.Path(), unique), 1) << c.what;
    EDataTable families(family::id, dossier.Schema());
    EXPECT_EQ(InsertFamily(families, "B"), -1) << c.what;
    EXPECT_EQ(families.IsError(), dbDuplicateKey) << c.what;
    EXPECT_EQ(families.GetNbDatas(false), 3) << c.what;
  }
}

TEST(DamagedDossier, KeysStoredAsAnotherTypeEndAWalkWithAnError) {
  SKIP_ON_SERVER("it damages the SQLite file (EngineServer damages the server's tables)");
  TestFolder folder;
  MakeDossier(folder.Path());
  // An integer and a text sort below every blob, whatever their bytes.
  Tamper(folder.Path(), "UPDATE Family SET k0 = 5 WHERE pos = 1; UPDATE Family SET k0 = 'B' WHERE pos = 2");
  Dossier dossier(folder.Path(), false);
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable families(family::id, dossier.Schema());
  // A list's read step too, whose first record comes with the next ones.
  for (bool step : {false, true}) {
    for (bool forwards : {true, false}) {
      std::optional<EDataTable::PositionsWalk> walk;
      if (step) walk.emplace(families, 20);
      int reads = 0;
      long pos = forwards ? families.GetFirst(0) : families.GetLast(0);
      while (pos >= 0 && ++reads < 10) pos = forwards ? families.GetNext() : families.GetPrevious();
      EXPECT_LT(reads, 10) << forwards << step;
      EXPECT_EQ(pos, -1) << forwards << step;
      EXPECT_EQ(families.IsError(), dbIoError) << forwards << step;
    }
  }
}

// A key stored otherwise than its record gives sorts the record elsewhere.
// A long walk that stands on it goes on from there when this connection
// deletes it (its key is read before the write), or when another
// connection commits a change of another record.
TEST(DamagedDossier, ALongWalkGoesOnFromAKeyStoredOtherwiseThanItsRecordGives) {
  SKIP_ON_SERVER("it damages the SQLite file (EngineServer damages the server's tables)");
  const auto code = [](int i) {
    char text[7];
    std::snprintf(text, sizeof text, "F%04d", i);
    return std::string(text);
  };
  for (const bool here : {true, false}) {
    TestFolder folder;
    {
      Dossier dossier(folder.Path());
      ASSERT_TRUE(dossier.IsOpen());
      EDataTable families(family::id, dossier.Schema());
      ASSERT_TRUE(families.StartTransaction());
      for (int i = 0; i < 200; ++i) ASSERT_GE(InsertFamily(families, code(i).c_str()), 0);
      ASSERT_TRUE(families.CloseTransaction());
    }
    // F0099 (position 100) stored just after F0050: the walk meets it
    // 52nd, within its fourth batch (rows 25 to 56), read without keys.
    Tamper(folder.Path(),
           "UPDATE Family SET k0 = CAST((SELECT k0 FROM Family WHERE pos = 51) || x'01' AS BLOB) WHERE pos = 100");
    Dossier dossier(folder.Path(), false), other(folder.Path(), false);
    ASSERT_TRUE(dossier.IsOpen() && other.IsOpen());
    EDataTable walker(family::id, dossier.Schema());
    EDataTable writer(family::id, (here ? dossier : other).Schema());
    std::vector<std::string> seen;
    for (long pos = walker.GetFirst(0); pos >= 0; pos = walker.GetNext()) {
      const std::string label = GetText(walker.GetBuffer(), family::label, 31);
      seen.push_back(GetText(walker.GetBuffer(), family::code, 6) + (label == "changed" ? "=changed" : ""));
      if (seen.size() == 52) {
        ASSERT_EQ(seen.back(), code(99)) << here;
        // This connection deletes F0099; another one rewrites F0150.
        if (here) {
          ASSERT_TRUE(writer.DeleteOne(100));
        } else {
          ASSERT_GE(writer.GetEqual(0, code(150).c_str(), 5), 0);
          PutText(writer.GetBuffer(), family::label, 31, "changed");
          ASSERT_GE(writer.Update(), 0);
        }
      }
    }
    EXPECT_EQ(walker.IsError(), dbEndOfFile) << here;
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
      if (i == 99) continue;  // met at its stored place only
      expected.push_back(code(i) + (i == 150 && !here ? "=changed" : ""));
      if (i == 50) expected.push_back(code(99));
    }
    EXPECT_EQ(seen, expected) << here;
  }
}

TEST(DamagedDossier, RenamingATableRunsNoSqlTextStoredInTheDatabase) {
  SKIP_ON_SERVER("it damages the SQLite file (EngineServer damages the server's tables)");
  TestFolder folder;
  MakeDossier(folder.Path());
  const std::string written = folder.Path() + "/written.db";
  // The stored text of an index, with statements of its own after it.
  Tamper(folder.Path(), "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = sql || '; DROP TABLE Sample; "
                        "ATTACH ''" + written + "'' AS w; CREATE TABLE w.t(a)' WHERE name = 'Family$k0'");
  Dossier dossier(folder.Path(), false);
  ASSERT_TRUE(dossier.IsOpen()) << dossier.Schema()->GetError().GetString();
  DRubricTable* rubric = dossier.Schema()->GetRubric(family::id);
  ASSERT_TRUE(dossier.Schema()->GetDatabase()->RenameTable("Family", "Family$old", EDataTable::StoredKeys(*rubric)));
  EXPECT_TRUE(dossier.Schema()->GetDatabase()->TableExists("Sample"));
  EXPECT_FALSE(std::filesystem::exists(written));
  // The keys follow the table under its new name.
  EXPECT_EQ(Rows(folder.Path(),
                 "SELECT 1 FROM pragma_index_list('Family$old') WHERE name = 'Family$old$k0' AND \"unique\""),
            1);
  EXPECT_EQ(Rows(folder.Path(), "SELECT 1 FROM sqlite_schema WHERE name = 'Family$k0'"), 0);
}

TEST(DamagedDossier, ATableNameCannotPutItsLockFileOutsideTheDossier) {
  TestFolder folder;
  const std::string data = folder.Path() + "/data";
  Dossier dossier(data);
  ASSERT_TRUE(dossier.IsOpen());
  DRubricTable* rubric = dossier.Schema()->GetRubric(family::id);
  for (const char* name : {"../Family", "sub/Family", "..", "a..b"}) {
    rubric->SetFileName(name);
    EDataTable table(family::id, dossier.Schema());
    EXPECT_NE(table.IsError(), 0) << name;
    EXPECT_FALSE(dossier.Schema()->GetLocks()->Lock(name, 1, false)) << name;
  }
  EXPECT_TRUE(dossier.Schema()->GetLocks()->Lock("Family", 1, false));
  dossier.Schema()->GetLocks()->Unlock("Family", 1);
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    EXPECT_EQ(entry.path().filename(), "data");
  EXPECT_FALSE(std::filesystem::exists(data + "/sub"));
}

}  // namespace
