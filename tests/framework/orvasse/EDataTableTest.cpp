#include "framework/orvasse/EDataTable.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Dossier.h"
#include "base/BlobData.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/lunaro/EFieldKeyRange.h"
#include "framework/lunaro/EKeyDesc.h"
#include "framework/orvasse/ERecordLocks.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "tests/fixtures/Engine.h"

namespace {

class EDataTableTest : public ::testing::Test {
 protected:
  TestFolder folder;
  Dossier dossier{folder.Path()};

  void SetUp() override { ASSERT_TRUE(dossier.IsOpen()); }

  // Codes read along key `key` from GetFirst (or GetLast backwards).
  static std::vector<std::string> Walk(EDataTable& table, int key, bool forwards) {
    std::vector<std::string> codes;
    long pos = forwards ? table.GetFirst(key) : table.GetLast(key);
    while (pos >= 0) {
      codes.push_back(GetText(table.GetBuffer(), sample::code, 11));
      pos = forwards ? table.GetNext() : table.GetPrevious();
    }
    return codes;
  }

  static long InsertSample(EDataTable& table, const char* code, int32_t i32 = 0, const char* name = "") {
    table.InitBuffer();
    PutText(table.GetBuffer(), sample::code, 11, code);
    PutText(table.GetBuffer(), sample::name, 20, name);
    Put<int32_t>(table.GetBuffer(), sample::i32, i32);
    return table.Insert();
  }
};

TEST_F(EDataTableTest, DossierIsCreatedFromTheDictionaryAlone) {
  EDbDatabase& database = *dossier.Schema()->GetDatabase();
  std::vector<std::string> tables;
  for (const EDbStoredTable& stored : database.StoredTables()) {
    tables.emplace_back(stored.name.GetString());
    EXPECT_TRUE(database.TableExists(stored.name + "$values")) << tables.back();
  }
  EXPECT_EQ(tables, (std::vector<std::string>{"Counter", "Family", "Line table", "Sample"}));
  if (!DossiersOnServer()) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.Path() + "/tralon.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }

  // Every table opens, empty; a table of no dictionary id does not.
  for (int id : {int(sample::id), int(family::id), int(line::id)}) {
    EDataTable table(id, dossier.Schema());
    EXPECT_EQ(table.IsError(), 0) << id;
    EXPECT_EQ(table.GetNbDatas(false), 0);
    EXPECT_EQ(table.GetFirst(0), -1);
    EXPECT_EQ(table.IsError(), 9);
  }
  EDataTable none(999, dossier.Schema());
  EXPECT_NE(none.IsError(), 0);
  EXPECT_EQ(none.GetFirst(0), -1);

  // The dossier keeps the dictionary it was made from.
  DDicoHandler kept;
  ASSERT_TRUE(kept.Load((folder.Path() + "/tralon.dic").c_str()));
  for (int id : {int(sample::id), int(family::id), int(line::id)}) EXPECT_NE(kept.GetItem(id), nullptr) << id;

  // A dossier that does not exist is not opened without creation.
  Dossier missing(folder.Path() + "/nothing", false);
  EXPECT_FALSE(missing.IsOpen());
}

TEST_F(EDataTableTest, InitBufferWritesTheDefaults) {
  EDataTable lines(line::id, dossier.Schema());
  std::memset(lines.GetBuffer(), 0xAA, lines.GetSizeBuffer());
  lines.InitBuffer();
  const void* record = lines.GetBuffer();
  EXPECT_EQ(Get<double>(record, line::qty), 1.5);
  EXPECT_EQ(Get<int64_t>(record, line::price), 25000000);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(Get<int32_t>(record, line::count + 4 * r), -7);
  EXPECT_EQ(GetText(record, line::family, 6), "");
  EXPECT_EQ(Get<uint8_t>(record, 44), 0);  // bytes of no variable are cleared
  // Again, into a buffer attached since: the same defaults, there.
  std::vector<uint8_t> attache(lines.GetSizeBuffer(), 0xAA);
  lines.AttachBuffer(attache.data(), static_cast<int>(attache.size()));
  lines.InitBuffer();
  EXPECT_EQ(Get<double>(attache.data(), line::qty), 1.5);
  EXPECT_EQ(Get<int64_t>(attache.data(), line::price), 25000000);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(Get<int32_t>(attache.data(), line::count + 4 * r), -7);
  EXPECT_EQ(Get<uint8_t>(attache.data(), 44), 0);
  lines.DetachBuffer();
}

// Seven records whose values, in every field, rise with the rank in the
// code "R0<rank>"; they are written in a shuffled order.
TEST_F(EDataTableTest, EveryKeyTypeReadsForwardsAndBackwardsInOrder) {
  EDataTable table(sample::id, dossier.Schema());
  const int8_t i8[] = {-128, -5, -1, 0, 1, 7, 127};
  const uint8_t u8[] = {0, 1, 2, 127, 128, 200, 255};
  const int16_t i16[] = {-32768, -300, -1, 0, 1, 256, 32767};
  const uint16_t u16[] = {0, 1, 255, 256, 32767, 32768, 65535};
  const int32_t i32[] = {INT32_MIN, -70000, -1, 0, 1, 65536, INT32_MAX};
  const uint32_t u32[] = {0, 1, 255, 65536, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  const int64_t i64[] = {INT64_MIN, -(int64_t{1} << 40), -1, 0, 1, int64_t{1} << 40, INT64_MAX};
  const uint64_t u64[] = {0, 1, uint64_t{1} << 32, (uint64_t{1} << 63) - 1, uint64_t{1} << 63, UINT64_MAX - 1,
                          UINT64_MAX};
  const double dbl[] = {-HUGE_VAL, -1e300, -2.5, -0.0, 1e-300, 3.25, 1e300};
  const float flt[] = {-3e38f, -2.5f, -0.001f, 0.0f, 0.001f, 1.5f, 3e38f};
  const uint8_t day[][4] = {{1, 1, 1, 0}, {31, 12, 0xCF, 0x07}, {1, 1, 0xD0, 0x07}, {2, 1, 0xD0, 0x07},
                            {1, 2, 0xD0, 0x07}, {29, 2, 0xE4, 0x07}, {31, 12, 0x0F, 0x27}};  // d, m, year LE
  const uint8_t hour[][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
                             {0, 0, 0, 1}, {99, 59, 59, 12}, {99, 59, 59, 23}};  // cc, s, m, h
  const char* names[] = {"alpha", "Beta", "charlie", "DELTA", "echo", "Foxtrot", "zulu"};
  const int shuffled[] = {4, 0, 6, 2, 5, 1, 3};
  for (int rank : shuffled) {
    table.InitBuffer();
    void* r = table.GetBuffer();
    PutText(r, sample::code, 11, ("R0" + std::to_string(rank)).c_str());
    PutText(r, sample::name, 20, names[rank]);
    Put(r, sample::i8, i8[rank]);
    Put(r, sample::u8, u8[rank]);
    Put(r, sample::i16, i16[rank]);
    Put(r, sample::u16, u16[rank]);
    Put(r, sample::i32, i32[rank]);
    Put(r, sample::u32, u32[rank]);
    Put(r, sample::i64, i64[rank]);
    Put(r, sample::u64, u64[rank]);
    Put(r, sample::dbl, dbl[rank]);
    Put(r, sample::flt, flt[rank]);
    std::memcpy(static_cast<char*>(r) + sample::day, day[rank], 4);
    std::memcpy(static_cast<char*>(r) + sample::hour, hour[rank], 4);
    Put(r, sample::d32, i32[rank]);
    Put(r, sample::d64, i64[rank]);
    Put(r, sample::cur, i64[rank]);
    Put<int16_t>(r, sample::grp, static_cast<int16_t>(rank / 3));
    ASSERT_GE(table.Insert(), 0) << rank;
  }
  const std::vector<std::string> rising = {"R00", "R01", "R02", "R03", "R04", "R05", "R06"};
  std::vector<std::string> falling(rising.rbegin(), rising.rend());
  for (int key = 0; key <= 16; ++key) {
    EXPECT_EQ(Walk(table, key, true), rising) << "key " << key;
    EXPECT_EQ(Walk(table, key, false), falling) << "key " << key;
  }
  // A descending segment, and a rising group with names falling inside it.
  EXPECT_EQ(Walk(table, 17, true), falling);
  EXPECT_EQ(Walk(table, 17, false), rising);
  const std::vector<std::string> grouped = {"R02", "R01", "R00", "R05", "R04", "R03", "R06"};
  EXPECT_EQ(Walk(table, 18, true), grouped);
  EXPECT_EQ(Walk(table, 18, false), std::vector<std::string>(grouped.rbegin(), grouped.rend()));

  // Reading order downwards with SetOrder.
  table.SetOrder(false);
  EXPECT_EQ(Walk(table, 6, true), falling);
  table.SetOrder(true);

  // Case-insensitive key: any case finds the record.
  char upper[20] = "CHARLIE";
  EXPECT_GE(table.GetEqual(1, upper, 20), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), "R02");
  // GetGreaterEqual and GetLessEqual between stored values.
  int32_t between = 2;
  EXPECT_GE(table.GetGreaterEqual(6, &between, 4), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), "R05");
  EXPECT_GE(table.GetLessEqual(6, &between, 4), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), "R04");
  EXPECT_GE(table.GetNext(), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), "R05");
  double big = 1e301;
  EXPECT_EQ(table.GetGreaterEqual(10, &big, 8), -1);
  EXPECT_EQ(table.IsError(), 9);
}

TEST_F(EDataTableTest, DuplicatesKeepTheOrderTheyWereWrittenIn) {
  EDataTable table(sample::id, dossier.Schema());
  ASSERT_GE(InsertSample(table, "Z", 5), 0);
  for (const char* code : {"D1", "D2", "D3", "D4"}) ASSERT_GE(InsertSample(table, code, 3), 0);
  ASSERT_GE(InsertSample(table, "A", 1), 0);
  EXPECT_EQ(Walk(table, 6, true), (std::vector<std::string>{"A", "D1", "D2", "D3", "D4", "Z"}));
  EXPECT_EQ(Walk(table, 6, false), (std::vector<std::string>{"Z", "D4", "D3", "D2", "D1", "A"}));

  // GetEqual finds the first duplicate; walking on and back stays stable,
  // also past a duplicate deleted under the cursor.
  int32_t three = 3;
  ASSERT_GE(table.GetEqual(6, &three, 4), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), "D1");
  ASSERT_GE(table.GetNext(), 0);
  EXPECT_TRUE(table.DeleteOne(-1));
  EXPECT_EQ(table.GetCurrent(), -1);
  ASSERT_GE(table.GetNext(), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), "D3");
  ASSERT_GE(table.GetPrevious(), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), "D1");
}

// A walk taken up again from a record in the middle of a long run of equal
// keys (a pad's page) goes on from there, on to the next key value, both
// ways and within a range.
TEST_F(EDataTableTest, AWalkResumedAmongDuplicatesGoesOnFromThere) {
  EDataTable table(sample::id, dossier.Schema());
  std::vector<long> positions;
  char code[11];
  for (int i = 0; i < 30; ++i) {
    std::snprintf(code, sizeof code, "D%02d", i);
    positions.push_back(InsertSample(table, code, 3));
  }
  ASSERT_GE(InsertSample(table, "B", 2), 0);
  ASSERT_GE(InsertSample(table, "F", 4), 0);
  ASSERT_GE(table.GetFirst(6), 0);
  ASSERT_EQ(table.RePos(positions[27]), positions[27]);
  std::vector<std::string> suite;
  for (long p = table.GetNext(); p >= 0; p = table.GetNext()) suite.push_back(GetText(table.GetBuffer(), sample::code, 11));
  EXPECT_EQ(suite, (std::vector<std::string>{"D28", "D29", "F"}));
  ASSERT_EQ(table.RePos(positions[2]), positions[2]);
  suite.clear();
  for (long p = table.GetPrevious(); p >= 0; p = table.GetPrevious())
    suite.push_back(GetText(table.GetBuffer(), sample::code, 11));
  EXPECT_EQ(suite, (std::vector<std::string>{"D01", "D00", "B"}));
  // Within the range of the duplicates alone.
  int32_t three = 3;
  table.SetKeyRange(6, &three, 4, &three, 4);
  ASSERT_EQ(table.RePos(positions[28]), positions[28]);
  ASSERT_GE(table.GetNext(), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), "D29");
  EXPECT_EQ(table.GetNext(), -1);
  ASSERT_EQ(table.RePos(positions[1]), positions[1]);
  ASSERT_GE(table.GetPrevious(), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), "D00");
  EXPECT_EQ(table.GetPrevious(), -1);
}

// A long walk of a key with duplicates, its runs of equal values across
// the batches it reads ahead: every row once, equal values in the order
// they were written, both ways; a second table object walks it the same
// after the first one closed (and left its rows' block behind).
TEST_F(EDataTableTest, ALongWalkAmongDuplicatesReadsEveryRowInOrder) {
  std::vector<std::pair<int32_t, std::string>> rows;
  {
    EDataTable writer(sample::id, dossier.Schema());
    char code[11];
    for (int i = 0; i < 2000; ++i) {
      std::snprintf(code, sizeof code, "R%04d", i);
      const int32_t value = (i * 7) % 11;
      ASSERT_GE(InsertSample(writer, code, value, "a name of twenty ch"), 0);
      rows.emplace_back(value, code);
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> forwards;
  for (const auto& row : rows) forwards.push_back(row.second);
  const std::vector<std::string> backwards(forwards.rbegin(), forwards.rend());
  for (int round = 0; round < 2; ++round) {
    EDataTable table(sample::id, dossier.Schema());
    EXPECT_EQ(Walk(table, 6, true), forwards) << round;
    EXPECT_EQ(Walk(table, 6, false), backwards) << round;
  }
}

// Walks read rows ahead; a write through any table of the dossier is seen
// by the next read all the same.
TEST_F(EDataTableTest, WalkSeesWritesMadeMeanwhile) {
  EDataTable walker(sample::id, dossier.Schema());
  EDataTable writer(sample::id, dossier.Schema());
  char code[11];
  for (int i = 0; i < 40; ++i) {
    std::snprintf(code, sizeof code, "C%02d", i);
    ASSERT_GE(InsertSample(writer, code, i), 0);
  }
  ASSERT_GE(walker.GetFirst(0), 0);
  ASSERT_GE(walker.GetNext(), 0);
  ASSERT_GE(walker.GetNext(), 0);  // C02
  ASSERT_GE(writer.GetEqual(0, "C03", 3), 0);
  PutText(writer.GetBuffer(), sample::name, 20, "changed");
  ASSERT_GE(writer.Update(-1), 0);
  ASSERT_TRUE(writer.DeleteOne(writer.GetEqual(0, "C04", 3)));
  ASSERT_GE(walker.GetNext(), 0);
  EXPECT_EQ(GetText(walker.GetBuffer(), sample::name, 20), "changed");
  ASSERT_GE(walker.GetNext(), 0);
  EXPECT_EQ(GetText(walker.GetBuffer(), sample::code, 11), "C05");
  int rest = 0;
  while (walker.GetNext() >= 0) ++rest;
  EXPECT_EQ(rest, 34);
  EXPECT_GE(walker.GetLast(0), 0);
  ASSERT_GE(walker.GetPrevious(), 0);
  EXPECT_EQ(GetText(walker.GetBuffer(), sample::code, 11), "C38");
}

// A long walk reads its rows ahead in batches of up to thousands of rows.
// Whatever is written while it stands in one, through this connection or
// committed by another, it goes on from the key its record had when it was
// read: every record once, in order, a record rewritten ahead seen
// rewritten, one inserted ahead met, the record it stands on moved
// behind it or deleted not met again, moved ahead met again there.
TEST_F(EDataTableTest, ALongWalkGoesOnFromWhereItStoodWhateverIsWrittenMeanwhile) {
  constexpr int kCount = 3000;
  const auto code = [](char letter, int i) {
    char text[7];
    std::snprintf(text, sizeof text, "%c%04d", letter, i);
    return std::string(text);
  };
  // The family's code cannot change: a record moves as one deleted and one
  // inserted.
  const auto write = [&](EDataTable& table, const std::string& from, const std::string& to, const char* label) {
    ASSERT_GE(table.GetEqual(0, from.c_str(), 5), 0) << from;
    PutText(table.GetBuffer(), family::label, 31, label);
    if (to == from) {
      ASSERT_GE(table.Update(), 0) << from;
      return;
    }
    ASSERT_TRUE(table.DeleteOne()) << from;
    PutText(table.GetBuffer(), family::code, 6, to.c_str());
    ASSERT_GE(table.Insert(), 0) << to;
  };
  EDataTable walker(family::id, dossier.Schema()), here(family::id, dossier.Schema());
  ASSERT_TRUE(here.StartTransaction());
  for (int i = 0; i < kCount; ++i) {
    here.InitBuffer();
    PutText(here.GetBuffer(), family::code, 6, code('F', i).c_str());
    ASSERT_GE(here.Insert(), 0);
  }
  ASSERT_TRUE(here.CloseTransaction());
  Dossier other(folder.Path(), false);
  ASSERT_TRUE(other.IsOpen());
  EDataTable elsewhere(family::id, other.Schema());
  // On a server, this connection learns of another one's commits a moment
  // after: there, this connection writes them too.
  EDataTable& writer = DossiersOnServer() ? here : elsewhere;
  // After the n-th record (batches of 8, 16, ... 2,048 rows end after 8,
  // 24, ... 2,040 records).
  const std::map<int, std::function<void()>> between = {
      {100, [&] { write(here, code('F', 99), code('G', 99), "moved ahead"); }},
      {300,
       [&] {
         ASSERT_TRUE(here.StartTransaction());
         ASSERT_TRUE(here.DeleteOne(here.GetEqual(0, code('F', 299).c_str(), 5)));
         write(here, code('F', 400), code('F', 400), "rewritten");
         ASSERT_TRUE(here.CloseTransaction());
       }},
      {700, [&] { write(writer, code('F', 699), code('E', 699), "moved behind"); }},
      {1500, [&] { write(writer, code('F', 1600), code('F', 1600), "rewritten"); }},
      {1748, [&] { write(writer, code('F', 1747), code('G', 1747), "moved ahead"); }},  // a batch's last
      {2000, [&] { write(writer, code('F', 1999), code('F', 1999), "rewritten"); }},
      {2500,
       [&] {
         writer.InitBuffer();
         PutText(writer.GetBuffer(), family::code, 6, (code('F', 2499) + "a").c_str());
         ASSERT_GE(writer.Insert(), 0);
       }},
  };
  std::vector<std::string> seen;
  for (long pos = walker.GetFirst(0); pos >= 0; pos = walker.GetNext()) {
    const std::string label = GetText(walker.GetBuffer(), family::label, 31);
    seen.push_back(GetText(walker.GetBuffer(), family::code, 6) + (label == "Sans nom" ? "" : "=" + label));
    const auto it = between.find(static_cast<int>(seen.size()));
    if (it != between.end()) { ASSERT_NO_FATAL_FAILURE(it->second()); }
  }
  EXPECT_EQ(walker.IsError(), dbEndOfFile);
  std::vector<std::string> expected;
  for (int i = 0; i < kCount; ++i) {
    expected.push_back(code('F', i) + (i == 400 || i == 1600 ? "=rewritten" : ""));
    if (i == 2499) expected.push_back(code('F', i) + "a");
  }
  expected.push_back(code('G', 99) + "=moved ahead");
  expected.push_back(code('G', 1747) + "=moved ahead");
  EXPECT_EQ(seen, expected);
  // Back from the end, past the rows read with the last one.
  ASSERT_GE(walker.GetPrevious(), 0);
  EXPECT_EQ(GetText(walker.GetBuffer(), family::code, 6), code('G', 99));
  ASSERT_GE(walker.GetPrevious(), 0);
  EXPECT_EQ(GetText(walker.GetBuffer(), family::code, 6), code('F', 2999));

}

// A table whose filter tests the record as stored, as the lists' tables
// do: the families of an even number; or, unfiltered, a filter that says
// it reads nothing.
class EvenFamilies : public EDataTable {
 public:
  EvenFamilies(ESchema* schema, bool filtered) : EDataTable(family::id, schema), filtered(filtered) {}
  bool IsInFilter() override {
    ++tested;
    labels.push_back(GetText(GetBuffer(), family::label, 31));
    if (!filtered) return true;
    const std::string code = GetText(GetBuffer(), family::code, 6);
    return !code.empty() && (code[4] - '0') % 2 == 0;
  }
  bool ExtensionsSkippable() const override { return true; }
  bool FilterReadsRecord() const override { return filtered; }
  const bool filtered;
  int tested = 0;
  std::vector<std::string> labels;  // as the filter saw them
};

// A visit of the stored records meets, within the key's range or without
// one, what a walk meets, inside a transaction its writes too, and stops
// when told; the buffer, the current record and the walk stay as they
// were. A record read as stored by position is the one stored, no longer
// there once deleted.
TEST_F(EDataTableTest, AVisitOfTheStoredRecordsMeetsWhatAWalkMeets) {
  EDataTable here(family::id, dossier.Schema());
  ASSERT_TRUE(here.StartTransaction());
  for (int i = 0; i < 40; ++i) {
    char code[7];
    std::snprintf(code, sizeof code, "F%04d", i);
    here.InitBuffer();
    PutText(here.GetBuffer(), family::code, 6, code);
    PutText(here.GetBuffer(), family::label, 31, code + 3);
    ASSERT_GE(here.Insert(), 0);
  }
  ASSERT_TRUE(here.CloseTransaction());
  EDataTable table(family::id, dossier.Schema());
  const auto walked = [&table] {
    std::vector<std::string> records;
    EDataTable walker(family::id, table.GetSchema());
    walker.SetKeyRange(0, nullptr, 0, nullptr, 0);
    for (long pos = walker.GetFirst(0); pos >= 0; pos = walker.GetNext()) {
      records.emplace_back(static_cast<const char*>(walker.GetBuffer()), family::size);
    }
    std::sort(records.begin(), records.end());
    return records;
  };
  const auto visited = [&table](int stop) {
    std::vector<std::string> records;
    EXPECT_TRUE(table.VisitStored([&](const uint8_t* r) {
      records.emplace_back(reinterpret_cast<const char*>(r), family::size);
      return static_cast<int>(records.size()) != stop;
    }));
    std::sort(records.begin(), records.end());
    return records;
  };
  // Without a range: every record.
  std::vector<std::string> all = walked();
  ASSERT_EQ(all.size(), 40u);
  EXPECT_EQ(visited(0), all);
  // Within a range, the walk standing on a record.
  table.SetKeyRange(0, "F001", 4, nullptr, 0);
  const long current = table.GetFirst(0);
  ASSERT_GE(current, 0);
  ASSERT_GE(table.GetNext(), 0);
  const std::string buffer(static_cast<const char*>(table.GetBuffer()), family::size);
  std::vector<std::string> range;
  for (const std::string& r : all)
    if (r.compare(0, 4, "F001") == 0) range.push_back(r);
  EXPECT_EQ(visited(0), range);
  EXPECT_EQ(visited(3).size(), 3u);
  EXPECT_EQ(std::string(static_cast<const char*>(table.GetBuffer()), family::size), buffer);
  const long third = table.GetNext();
  EXPECT_GE(third, 0);
  EXPECT_EQ(GetText(table.GetBuffer(), family::code, 6), "F0012");
  // Inside a transaction: what it wrote, not what it deleted.
  ASSERT_TRUE(here.StartTransaction());
  here.InitBuffer();
  PutText(here.GetBuffer(), family::code, 6, "F0019A");
  const long added = here.Insert();
  ASSERT_GE(added, 0);
  ASSERT_TRUE(here.DeleteOne(current));
  std::vector<std::string> codes;
  ASSERT_TRUE(table.VisitStored([&](const uint8_t* r) {
    codes.push_back(GetText(r, family::code, 6));
    return true;
  }));
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"F0011", "F0012", "F0013", "F0014", "F0015", "F0016", "F0017", "F0018",
                                             "F0019", "F0019A"}));
  // A stored record by position: the buffer and the current record kept.
  std::vector<uint8_t> read(family::size, 0xEE);
  ASSERT_TRUE(table.ReadStoredAt(added, read.data()));
  EXPECT_EQ(std::memcmp(read.data(), here.GetBuffer(), family::size), 0);
  EXPECT_FALSE(table.ReadStoredAt(current, read.data()));
  EXPECT_EQ(table.GetCurrent(), third);
  EXPECT_EQ(GetText(table.GetBuffer(), family::code, 6), "F0012");
  ASSERT_TRUE(here.AbortTransaction());
}

// A list's read steps (walks of positions told how many rows they read,
// their records tested where the engine read them, or not read at all
// without a filter): each record once, in order, whatever is written
// between the steps; after each step the buffer holds the last record read
// as it is stored, and a record read again by position is the one stored
// now.
TEST_F(EDataTableTest, ListReadStepsMeetEachRecordOnceWhateverIsWrittenBetween) {
  for (const bool filtered : {true, false}) {
    SCOPED_TRACE(filtered ? "filtered" : "unfiltered");
    constexpr int kCount = 400, kStep = 50;
    const auto code = [](char letter, int i) {
      char text[7];
      std::snprintf(text, sizeof text, "%c%04d", letter, i);
      return std::string(text);
    };
    EDataTable here(family::id, dossier.Schema());
    ASSERT_TRUE(here.StartTransaction());
    here.SetKeyRange(0, nullptr, 0, nullptr, 0);
    if (here.GetFirst(0) >= 0) { ASSERT_GE(here.DeleteLoop(), 0); }
    for (int i = 0; i < kCount; ++i) {
      here.InitBuffer();
      PutText(here.GetBuffer(), family::code, 6, code('F', i).c_str());
      ASSERT_GE(here.Insert(), 0);
    }
    ASSERT_TRUE(here.CloseTransaction());
    Dossier other(folder.Path(), false);
    ASSERT_TRUE(other.IsOpen());
    EDataTable elsewhere(family::id, other.Schema());
    EDataTable& writer = DossiersOnServer() ? here : elsewhere;
    const auto relabel = [](EDataTable& table, const std::string& which, const char* label) {
      ASSERT_GE(table.GetEqual(0, which.c_str(), 5), 0) << which;
      PutText(table.GetBuffer(), family::label, 31, label);
      ASSERT_GE(table.Update(), 0) << which;
    };
    const auto move = [](EDataTable& table, const std::string& from, const std::string& to) {
      ASSERT_TRUE(table.DeleteOne(table.GetEqual(0, from.c_str(), 5))) << from;
      PutText(table.GetBuffer(), family::code, 6, to.c_str());
      ASSERT_GE(table.Insert(), 0) << to;
    };
    EvenFamilies walker(dossier.Schema(), filtered);
    std::vector<std::string> seen;
    std::map<std::string, long> where;
    long next = -1;
    // One step as a list reads it: the rows then one more.
    const auto step = [&](const std::function<long()>& first) {
      EDataTable::PositionsWalk walk(walker, kStep + 1);
      int n = 0;
      for (long pos = first(); pos >= 0 && n < kStep; pos = walker.GetNext(), ++n) {
        // Its code, read again by position in another table object.
        EDataTable check(family::id, dossier.Schema());
        EXPECT_EQ(check.RePos(pos), pos);
        seen.push_back(GetText(check.GetBuffer(), family::code, 6));
        where[seen.back()] = pos;
      }
      next = walker.GetCurrent();
    };
    const auto buffer = [&] {
      // The buffer holds the record read last, as stored.
      if (next < 0) return;
      EDataTable check(family::id, dossier.Schema());
      ASSERT_EQ(check.RePos(next), next);
      EXPECT_EQ(std::memcmp(check.GetBuffer(), walker.GetBuffer(), family::size), 0) << next;
    };
    step([&] { return walker.GetFirst(0); });
    ASSERT_NO_FATAL_FAILURE(buffer());
    ASSERT_NO_FATAL_FAILURE(relabel(writer, code('F', 10), "rewritten"));  // read already
    ASSERT_NO_FATAL_FAILURE(relabel(writer, code('F', 100), "ahead"));
    ASSERT_NO_FATAL_FAILURE(move(writer, code('F', 140), code('G', 140)));
    // The step after the last row shown, as a list goes on.
    ASSERT_GE(walker.RePos(where.at(seen.back())), 0);
    step([&] { return walker.GetNext(); });
    ASSERT_NO_FATAL_FAILURE(buffer());
    // The next ones go on from the row the walk stood on, after writes.
    ASSERT_NO_FATAL_FAILURE(move(writer, code('F', 250), code('E', 250)));  // behind
    ASSERT_NO_FATAL_FAILURE(relabel(writer, code('F', 260), "ahead"));
    while (next >= 0) {
      step([&] { return next; });
      ASSERT_NO_FATAL_FAILURE(buffer());
    }
    EXPECT_EQ(walker.IsError(), dbEndOfFile);
    std::vector<std::string> expected;
    for (int i = 0; i < kCount; i += filtered ? 2 : 1)
      if (i != 140 && i != 250) expected.push_back(code('F', i));
    expected.push_back(code('G', 140));
    EXPECT_EQ(seen, expected);
    if (filtered) { EXPECT_GT(walker.tested, kCount - 3); }  // the filter saw every record
    // Read again by position: the records as they are stored now.
    ASSERT_GE(walker.RePos(where.at(code('F', 10))), 0);
    EXPECT_EQ(GetText(walker.GetBuffer(), family::label, 31), "rewritten");
    ASSERT_GE(walker.RePos(where.at(code('F', 260))), 0);
    EXPECT_EQ(GetText(walker.GetBuffer(), family::label, 31), "ahead");
  }
}

// A list's read step from the start of the order, whose first record comes
// with the next ones, meets the records a walk meets, in either order,
// within a range that begins on a stored key or without one, its records
// tested where read or not read at all; it leaves the buffer holding the
// record it stopped on as stored, or the end of the walk.
TEST_F(EDataTableTest, AReadStepFromTheStartMeetsWhatAWalkMeets) {
  EDataTable here(family::id, dossier.Schema());
  ASSERT_TRUE(here.StartTransaction());
  for (int i = 0; i < 40; ++i) {
    char code[7], label[8];
    std::snprintf(code, sizeof code, "F%04d", i);
    std::snprintf(label, sizeof label, "L%d", i);
    here.InitBuffer();
    PutText(here.GetBuffer(), family::code, 6, code);
    PutText(here.GetBuffer(), family::label, 31, label);
    ASSERT_GE(here.Insert(), 0);
  }
  ASSERT_TRUE(here.CloseTransaction());
  for (const bool filtered : {false, true})
    for (const bool ascending : {true, false})
      for (const bool ranged : {false, true})
        for (const size_t rows : {5, 100}) {
          SCOPED_TRACE(::testing::Message() << "filtered " << filtered << " ascending " << ascending << " ranged "
                                            << ranged << " rows " << rows);
          EvenFamilies plain(dossier.Schema(), filtered), listed(dossier.Schema(), filtered);
          for (EDataTable* table : {static_cast<EDataTable*>(&plain), static_cast<EDataTable*>(&listed)}) {
            table->SetOrder(ascending);
            if (ranged) table->SetKeyRange(0, "F0010", 5, "F0019", 5);
          }
          // As a list reads a step: one record past it.
          const auto step = [rows](EDataTable& table) {
            std::vector<long> read;
            for (long pos = table.GetFirst(0); pos >= 0 && read.size() < rows; pos = table.GetNext())
              read.push_back(pos);
            return read;
          };
          const std::vector<long> expected = step(plain);
          std::vector<long> read;
          {
            EDataTable::PositionsWalk walk(listed, static_cast<int>(rows) + 1);
            read = step(listed);
          }
          EXPECT_EQ(read, expected);
          ASSERT_EQ(listed.GetCurrent(), plain.GetCurrent());
          if (plain.GetCurrent() >= 0) {
            EXPECT_EQ(std::memcmp(listed.GetBuffer(), plain.GetBuffer(), family::size), 0);
          } else {
            EXPECT_EQ(listed.IsError(), dbEndOfFile);
          }
        }
}

// A short walk read ahead, asking fewer rows than it meets or more, meets
// to its end the records a walk meets, in either order, within a range or
// without one, filtered or not, and ends as a walk ends; the next walk,
// with none asked, reads as before.
TEST_F(EDataTableTest, AWalkReadAheadMeetsWhatAWalkMeetsToItsEnd) {
  EDataTable here(family::id, dossier.Schema());
  ASSERT_TRUE(here.StartTransaction());
  for (int i = 0; i < 30; ++i) {
    char code[7];
    std::snprintf(code, sizeof code, "F%04d", i);
    here.InitBuffer();
    PutText(here.GetBuffer(), family::code, 6, code);
    ASSERT_GE(here.Insert(), 0);
  }
  ASSERT_TRUE(here.CloseTransaction());
  // Each record met, in the buffer as stored.
  EDataTable check(family::id, dossier.Schema());
  const auto walk = [&check](EDataTable& table) {
    std::vector<long> read;
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) {
      read.push_back(pos);
      EXPECT_EQ(check.RePos(pos), pos);
      EXPECT_EQ(std::memcmp(check.GetBuffer(), table.GetBuffer(), family::size), 0) << pos;
    }
    EXPECT_EQ(table.IsError(), dbEndOfFile);
    return read;
  };
  for (const bool filtered : {false, true})
    for (const bool ascending : {true, false})
      for (const bool ranged : {false, true})
        for (const int rows : {1, 3, 100}) {
          SCOPED_TRACE(::testing::Message() << "filtered " << filtered << " ascending " << ascending << " ranged "
                                            << ranged << " rows " << rows);
          EvenFamilies plain(dossier.Schema(), filtered), ahead(dossier.Schema(), filtered);
          for (EDataTable* table : {static_cast<EDataTable*>(&plain), static_cast<EDataTable*>(&ahead)}) {
            table->SetOrder(ascending);
            if (ranged) table->SetKeyRange(0, "F0010", 5, "F0019", 5);
          }
          const std::vector<long> expected = walk(plain);
          ASSERT_FALSE(expected.empty());
          {
            EDataTable::ReadAhead lecture(ahead, rows);
            EXPECT_EQ(walk(ahead), expected);
          }
          EXPECT_EQ(walk(ahead), expected);
        }
}

// The record a read step stopped on, rewritten before the step is over (by
// this connection, or by another one where the dossier is a file): the
// buffer then holds it as rewritten.
TEST_F(EDataTableTest, AReadStepEndsWithItsLastRecordAsStoredWhenRewrittenMeanwhile) {
  EDataTable here(family::id, dossier.Schema());
  for (int i = 0; i < 20; ++i) {
    char code[7];
    std::snprintf(code, sizeof code, "F%04d", i);
    here.InitBuffer();
    PutText(here.GetBuffer(), family::code, 6, code);
    ASSERT_GE(here.Insert(), 0);
  }
  Dossier other(folder.Path(), false);
  ASSERT_TRUE(other.IsOpen());
  EDataTable elsewhere(family::id, other.Schema());
  for (const bool filtered : {false, true})
    for (EDataTable* writer : {&here, &elsewhere}) {
      if (writer == &elsewhere && DossiersOnServer()) continue;  // its notice may come later
      SCOPED_TRACE(::testing::Message() << "filtered " << filtered << " here " << (writer == &here));
      EvenFamilies walker(dossier.Schema(), filtered);
      long current = -1;
      {
        EDataTable::PositionsWalk walk(walker, 6);
        int n = 0;
        for (long pos = walker.GetFirst(0); pos >= 0 && n < 5; pos = walker.GetNext()) ++n;
        current = walker.GetCurrent();
        ASSERT_GE(current, 0);
        ASSERT_GE(writer->RePos(current), 0);
        PutText(writer->GetBuffer(), family::label, 31, filtered ? "filtered" : "unfiltered");
        ASSERT_GE(writer->Update(), 0);
      }
      EXPECT_EQ(walker.GetCurrent(), current);
      EXPECT_EQ(GetText(walker.GetBuffer(), family::label, 31), filtered ? "filtered" : "unfiltered");
    }
}

// A record stored shorter than the table's is tested where the engine read
// it as it would be in the buffer: zero-filled past its end.
TEST_F(EDataTableTest, AReadStepTestsARecordStoredShorterAsZeroFilled) {
  EDataTable here(family::id, dossier.Schema());
  std::vector<long> positions;
  for (const char* code : {"F0000", "F0002", "F0004", "F0006"}) {
    here.InitBuffer();
    PutText(here.GetBuffer(), family::code, 6, code);
    PutText(here.GetBuffer(), family::label, 31, "kept");
    positions.push_back(here.Insert());
    ASSERT_GE(positions.back(), 0);
  }
  const std::string at = " WHERE pos = " + std::to_string(positions[2]);
  ASSERT_TRUE(DossierSql(folder.Path(), DossiersOnServer()
                                            ? "UPDATE \"Family\" SET rec = substring(rec from 1 for 5)" + at
                                            : "UPDATE \"Family\" SET rec = substr(rec, 1, 5)" + at));
  EvenFamilies walker(dossier.Schema(), true);
  std::vector<long> read;
  {
    EDataTable::PositionsWalk walk(walker, 5);
    for (long pos = walker.GetFirst(0); pos >= 0; pos = walker.GetNext()) read.push_back(pos);
  }
  EXPECT_EQ(read, positions);
  EXPECT_EQ(walker.labels, (std::vector<std::string>{"kept", "kept", "", "kept"}));
}

// The walk by positions follows the order of writing, whatever the keys,
// the range and the filter, skips what was deleted and ends at the end of
// the file; it leaves no walk of a key behind.
TEST_F(EDataTableTest, PhysicalWalkFollowsThePositionsOnly) {
  EDataTable table(sample::id, dossier.Schema());
  std::vector<long> positions;
  for (const char* code : {"M", "B", "Z", "A"}) positions.push_back(InsertSample(table, code));
  ASSERT_TRUE(table.DeleteOne(positions[2]));
  table.SetKeyRange(0, "A", 1, "A", 1);
  std::vector<std::string> codes;
  long last = -1;
  for (long p = table.GetNextPhysical(-1); p >= 0; p = table.GetNextPhysical(p)) {
    EXPECT_GT(p, last);
    last = p;
    codes.push_back(GetText(table.GetBuffer(), sample::code, 11));
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"M", "B", "A"}));
  EXPECT_EQ(table.IsError(), dbEndOfFile);
  EXPECT_EQ(table.GetNext(), -1);
  EXPECT_EQ(table.GetNextPhysical(positions[3]), -1);
}

TEST_F(EDataTableTest, NullKeysStayOutOfTheirOrder) {
  EDataTable table(sample::id, dossier.Schema());
  ASSERT_GE(InsertSample(table, "A"), 0);
  ASSERT_GE(InsertSample(table, "B"), 0);  // a second empty reference: no duplicate
  table.InitBuffer();
  PutText(table.GetBuffer(), sample::code, 11, "C");
  PutText(table.GetBuffer(), sample::ref, 6, "X1");
  ASSERT_GE(table.Insert(), 0);
  EXPECT_EQ(Walk(table, 19, true), std::vector<std::string>{"C"});
  table.InitBuffer();
  PutText(table.GetBuffer(), sample::code, 11, "D");
  PutText(table.GetBuffer(), sample::ref, 6, "X1");
  EXPECT_EQ(table.Insert(), -1);  // the unique reference holds
  EXPECT_EQ(table.IsError(), 5);
  EXPECT_EQ(table.GetNbDatas(false), 3);
}

// One table object rewriting a record: each rewrite stores the keys of the
// record as it is then, whether the one before changed them or not, a
// key leaving its order when it becomes null and coming back with a value.
TEST_F(EDataTableTest, EachRewriteStoresTheKeysOfTheRecordAsItIsThen) {
  EDataTable table(sample::id, dossier.Schema());
  ASSERT_GE(InsertSample(table, "K"), 0);
  table.InitBuffer();
  PutText(table.GetBuffer(), sample::code, 11, "A");
  PutText(table.GetBuffer(), sample::ref, 6, "R1");
  const long pos = table.Insert();
  ASSERT_GE(pos, 0);
  auto rewrite = [&](const char* ref, int32_t i32) {
    ASSERT_EQ(table.RePos(pos), pos);
    PutText(table.GetBuffer(), sample::ref, 6, ref);
    Put<int32_t>(table.GetBuffer(), sample::i32, i32);
    ASSERT_EQ(table.Update(pos), pos);
  };
  rewrite("R1", 5);  // the reference as it was
  rewrite("", 5);
  EXPECT_TRUE(Walk(table, 19, true).empty());
  rewrite("R2", 7);
  EXPECT_EQ(Walk(table, 19, true), std::vector<std::string>{"A"});
  char ref[6] = "R2";
  EXPECT_EQ(table.GetEqual(19, ref, sizeof ref), pos);
  EXPECT_EQ(Walk(table, 17, true), (std::vector<std::string>{"A", "K"}));  // descending: 7, then 0
  rewrite("R2", -1);
  EXPECT_EQ(Walk(table, 17, true), (std::vector<std::string>{"K", "A"}));
  EXPECT_EQ(Walk(table, 19, true), std::vector<std::string>{"A"});
}

// A rewrite through a record read before another table object changed
// one of its keys stores every key of the record it writes: the key the
// other one changed goes back to the value read, the one it changes
// itself takes its new value, and the record is found by both alone.
TEST_F(EDataTableTest, ARewriteOfARecordReadBeforeAnotherChangeStoresItsOwnKeys) {
  EDataTable table(sample::id, dossier.Schema()), other(sample::id, dossier.Schema());
  table.InitBuffer();
  PutText(table.GetBuffer(), sample::code, 11, "A");
  PutText(table.GetBuffer(), sample::ref, 6, "R1");
  const long pos = table.Insert();
  ASSERT_GE(pos, 0);
  ASSERT_EQ(table.RePos(pos), pos);
  ASSERT_EQ(other.RePos(pos), pos);
  PutText(other.GetBuffer(), sample::ref, 6, "R9");
  ASSERT_EQ(other.Update(pos), pos);
  Put<int32_t>(table.GetBuffer(), sample::i32, 4);
  ASSERT_EQ(table.Update(pos), pos);
  char r1[6] = "R1", r9[6] = "R9";
  EXPECT_EQ(other.GetEqual(19, r1, sizeof r1), pos);
  EXPECT_EQ(other.GetEqual(19, r9, sizeof r9), -1);
  EXPECT_EQ(Walk(other, 17, true), std::vector<std::string>{"A"});
  EXPECT_EQ(other.GetNbDatas(false), 1);
}

TEST_F(EDataTableTest, KeyRanges) {
  EDataTable table(sample::id, dossier.Schema());
  const char* codes[] = {"AB1", "AB2", "AC1", "B", "R00", "R01", "R02", "R10", "S"};
  for (int i = 0; i < 9; ++i) ASSERT_GE(InsertSample(table, codes[i], i, i < 4 ? "x" : "y"), 0);

  table.SetKeyRange(0, "R0", 2, nullptr, 0);  // a minimum alone: the prefix
  EXPECT_EQ(Walk(table, 0, true), (std::vector<std::string>{"R00", "R01", "R02"}));
  EXPECT_EQ(Walk(table, 0, false), (std::vector<std::string>{"R02", "R01", "R00"}));
  EXPECT_EQ(table.GetNbDatas(true), 3);
  EXPECT_EQ(table.GetNbDatas(false), 9);

  table.SetKeyRange(0, "AB", 2, "B", 1);  // both bounds included, as prefixes
  EXPECT_EQ(Walk(table, 0, true), (std::vector<std::string>{"AB1", "AB2", "AC1", "B"}));
  EXPECT_EQ(table.GetEqualInRange("R01", 3), -1);
  EXPECT_GE(table.GetEqualInRange("AC1", 3), 0);
  EXPECT_GE(table.GetEqual(0, "R01", 3), 0);  // GetEqual ignores the range

  table.SetKeyRange(0, nullptr, 0, nullptr, 0);  // cleared
  EXPECT_EQ(Walk(table, 0, true).size(), 9u);

  // A range built segment by segment: group 0, any name.
  sKeyRange range;
  range.key = 18;
  int16_t group = 0;
  ASSERT_TRUE(table.InitSegment(0, &range, &group, 2));
  EXPECT_FALSE(table.InitSegment(2, &range, &group, 2));
  table.SetKeyRange(&range);
  EXPECT_EQ(table.CurKey(), 18);
  EXPECT_EQ(table.GetNbDatas(true), 9);
  group = 1;
  table.InitSegment(0, &range, &group, 2);
  table.SetKeyRange(&range);
  EXPECT_EQ(table.GetFirst(), -1);

  // The range on an integer key: between 2 and 5.
  int32_t low = 2, high = 5;
  table.SetKeyRange(6, &low, 4, &high, 4);
  EXPECT_EQ(Walk(table, 6, true), (std::vector<std::string>{"AC1", "B", "R00", "R01"}));
  table.SetOrder(false);
  EXPECT_EQ(Walk(table, 6, true), (std::vector<std::string>{"R01", "R00", "B", "AC1"}));
}

TEST_F(EDataTableTest, KeyRangeWithoutItsBounds) {
  EDataTable table(sample::id, dossier.Schema());
  const char* codes[] = {"A1", "A2", "B1", "B2", "C1", "C2"};
  for (int i = 0; i < 6; ++i) ASSERT_GE(InsertSample(table, codes[i], i), 0);
  using Codes = std::vector<std::string>;
  struct Case {
    bool low, high;
    Codes codes;
  } cases[] = {
      {false, false, {"A1", "A2", "B1", "B2", "C1", "C2"}},
      {true, false, {"B1", "B2", "C1", "C2"}},
      {false, true, {"A1", "A2", "B1", "B2"}},
      {true, true, {"B1", "B2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + std::to_string(c.high));
    table.SetOrder(true);
    table.SetKeyRange(0, "A", 1, "C", 1);
    table.SetKeyRangeExclude(c.low, c.high);
    EXPECT_EQ(Walk(table, 0, true), c.codes);
    table.SetOrder(false);
    EXPECT_EQ(Walk(table, 0, true), Codes(c.codes.rbegin(), c.codes.rend()));
  }
  table.SetOrder(true);
  // Places of records in the reads, for progress.
  table.SetKeyRange(0, "B", 1, "C", 1);
  const long b2 = table.GetEqual(0, "B2", 2), c2 = table.GetEqual(0, "C2", 2), a1 = table.GetEqual(0, "A1", 2);
  EXPECT_EQ(table.GetRangeData(b2), 1);
  EXPECT_EQ(table.GetRangeData(c2), 3);
  table.SetOrder(false);
  EXPECT_EQ(table.GetRangeData(c2), 0);
  table.SetOrder(true);
  table.SetKeyRange(0, nullptr, 0, nullptr, 0);
  EXPECT_EQ(table.GetRangeData(c2), 5);
  EXPECT_EQ(table.GetRangeData(a1), 0);
  EXPECT_EQ(table.GetRangeData(9999), -1);
  // A whole key as the bound leaves out that record only.
  table.SetKeyRange(0, "A2", 2, "C1", 2);
  table.SetKeyRangeExclude(true, true);
  EXPECT_EQ(Walk(table, 0, true), (Codes{"B1", "B2"}));
  // On an integer key: above 1 and below 4.
  int32_t low = 1, high = 4;
  table.SetKeyRange(6, &low, 4, &high, 4);
  table.SetKeyRangeExclude(true, true);
  EXPECT_EQ(Walk(table, 6, true), (Codes{"B1", "B2"}));
  // A minimum alone left out leaves nothing; a new range has its bounds again.
  table.SetKeyRange(0, "B", 1, nullptr, 0);
  table.SetKeyRangeExclude(true, false);
  EXPECT_EQ(table.GetFirst(0), -1);
  table.SetKeyRange(0, "B", 1, nullptr, 0);
  EXPECT_EQ(Walk(table, 0, true), (Codes{"B1", "B2"}));
}

TEST_F(EDataTableTest, FieldsAndFieldKeyRanges) {
  EDataTable lines(line::id, dossier.Schema());
  for (int16_t n = 1; n <= 4; ++n) {
    lines.InitBuffer();
    lines.Fields()["Family"].SetValue(n <= 2 ? "F1" : "F2", 2);
    lines.Fields()["Number"].SetValue(&n, 2);
    ASSERT_GE(lines.Insert(), 0);
  }
  char own[line::size];
  lines.AttachBuffer(own, line::size);  // the fields follow the buffer
  EXPECT_EQ(lines.Fields()["Qty"].GetData(), own + line::qty);

  EFieldKey key;
  ASSERT_TRUE(key.Attach(EKeyDesc(0, lines.GetRubric()), lines.Fields(), true));
  EFieldKeyRange range(key);
  range.Min().At(0).SetValue("F2", 2);
  lines.SetKeyRange(range);
  std::vector<int> numbers;
  for (long pos = lines.GetFirst(); pos >= 0; pos = lines.GetNext())
    numbers.push_back(Get<int16_t>(own, line::number));
  EXPECT_EQ(numbers, (std::vector<int>{3, 4}));
  lines.DetachBuffer();
}

TEST_F(EDataTableTest, ABufferShorterThanTheRecordIsRefused) {
  EDataTable lines(line::id, dossier.Schema());
  lines.InitBuffer();
  PutText(lines.GetBuffer(), line::family, 6, "F1");
  ASSERT_GE(lines.Insert(), 0);
  void* own = lines.GetBuffer();
  std::vector<char> shorter(line::size, 'x');
  for (int length : {0, line::size - 1}) {
    lines.AttachBuffer(shorter.data(), length);
    EXPECT_EQ(lines.GetBuffer(), own) << length;
    EXPECT_EQ(lines.IsError(), EData::statusBufferTooShort) << length;
    ASSERT_GE(lines.GetFirst(0), 0);
    EXPECT_EQ(std::count(shorter.begin(), shorter.end(), 'x'), line::size) << length;
  }
  lines.AttachBuffer(shorter.data(), line::size);
  EXPECT_EQ(lines.GetBuffer(), shorter.data());
  ASSERT_GE(lines.GetFirst(0), 0);
  EXPECT_EQ(GetText(shorter.data(), line::family, 6), "F1");
  lines.DetachBuffer();
}

TEST_F(EDataTableTest, ReadsThatFindNothingClearTheBuffer) {
  EDataTable table(sample::id, dossier.Schema());
  ASSERT_GE(InsertSample(table, "ABC", 7), 0);
  EXPECT_GE(table.GetEqual(0, "AB", 2), 0);  // a prefix of the key
  EXPECT_EQ(table.GetEqual(0, "ABD", 3), -1);
  EXPECT_EQ(table.IsError(), 4);
  EXPECT_EQ(table.GetCurrent(), -1);
  const char* record = static_cast<const char*>(table.GetBuffer());
  EXPECT_TRUE(std::all_of(record, record + sample::size, [](char c) { return c == 0; }));
  EXPECT_EQ(table.GetEqual(42, "A", 1), -1);  // no such key
  EXPECT_EQ(table.Update(-1), -1);            // nothing current
  EXPECT_EQ(table.IsError(), 8);
}

// An exact read of a whole key value finds that value alone: the first
// and the last keys, the first of duplicates, nothing for a value below,
// between or above the stored ones; outside and inside a transaction
// (where what the transaction read may answer), and within a key range.
TEST_F(EDataTableTest, AnExactReadOfAWholeKeyFindsThatValueAloneAnywhereInTheOrder) {
  EDataTable table(sample::id, dossier.Schema());
  std::map<std::string, long> at;
  for (const auto& [code, number] : {std::pair{"B", 3}, {"D", 5}, {"F", 3}, {"H", 9}}) {
    at[code] = InsertSample(table, code, number);
    ASSERT_GE(at[code], 0);
  }
  auto byCode = [&](const char* code) {
    char value[11] = {};
    std::memcpy(value, code, std::strlen(code));
    return table.GetEqual(0, value, sizeof value);
  };
  auto byNumber = [&](int32_t number) { return table.GetEqual(6, &number, 4); };
  for (const bool inside : {false, true}) {
    SCOPED_TRACE(inside ? "inside a transaction" : "outside a transaction");
    if (inside) {
      ASSERT_TRUE(table.StartTransaction());
    }
    const struct {
      const char* code;
      long want;
    } codes[] = {{"B", at["B"]}, {"H", at["H"]}, {"A", -1}, {"C", -1}, {"I", -1}, {"D", at["D"]}};
    for (const auto& c : codes) {
      EXPECT_EQ(byCode(c.code), c.want) << c.code;
      EXPECT_EQ(table.IsError(), c.want < 0 ? dbKeyNotFound : dbOk) << c.code;
      if (c.want >= 0) {
        EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), c.code);
      }
    }
    EXPECT_EQ(byNumber(3), at["B"]);  // the first written of two
    EXPECT_EQ(table.GetNext(), at["F"]);
    EXPECT_EQ(byNumber(9), at["H"]);
    for (const int32_t missing : {-1, 4, 10}) {
      EXPECT_EQ(byNumber(missing), -1) << missing;
    }
    table.SetKeyRange(0, "C", 1, "E", 1);
    char d[11] = "D", f[11] = "F";
    EXPECT_EQ(table.GetEqualInRange(d, 11), at["D"]);
    EXPECT_EQ(table.GetEqualInRange(f, 11), -1);
    table.SetKeyRange(0, nullptr, 0, nullptr, 0);
    if (inside) {
      // A value found missing, then written, is found; rolled back, missing.
      const long c = InsertSample(table, "C", 4);
      ASSERT_GE(c, 0);
      EXPECT_EQ(byCode("C"), c);
      EXPECT_EQ(byNumber(4), c);
      table.AbortTransaction();
      EXPECT_EQ(byCode("C"), -1);
      EXPECT_EQ(byNumber(4), -1);
    }
  }
}

TEST_F(EDataTableTest, DuplicateKeyIsRefusedAndTheRecordUnchanged) {
  EDataTable table(sample::id, dossier.Schema());
  ASSERT_GE(InsertSample(table, "A", 1, "first"), 0);
  long b = InsertSample(table, "B", 2, "second");
  ASSERT_GE(b, 0);
  EXPECT_EQ(InsertSample(table, "A", 9), -1);
  EXPECT_EQ(table.IsError(), 5);
  EXPECT_EQ(table.GetNbDatas(false), 2);

  // B may change its modifiable keys, not its code (key 0).
  ASSERT_EQ(table.RePos(b), b);
  Put<int32_t>(table.GetBuffer(), sample::i32, 20);
  EXPECT_EQ(table.Update(-1), b);
  PutText(table.GetBuffer(), sample::code, 11, "A");
  PutText(table.GetBuffer(), sample::name, 20, "changed");
  EXPECT_EQ(table.Update(b), -1);
  EXPECT_EQ(table.IsError(), 10);
  ASSERT_EQ(table.RePos(b), b);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::name, 20), "second");

  // A duplicate on a unique modifiable key: refused, record as stored.
  PutText(table.GetBuffer(), sample::ref, 6, "R");
  ASSERT_EQ(table.Update(b), b);
  ASSERT_GE(table.GetEqual(0, "A", 1), 0);
  PutText(table.GetBuffer(), sample::ref, 6, "R");
  PutText(table.GetBuffer(), sample::name, 20, "lost");
  long a = table.GetCurrent();
  EXPECT_EQ(table.Update(-1), -1);
  EXPECT_EQ(table.IsError(), 5);
  ASSERT_EQ(table.RePos(a), a);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::name, 20), "first");
  EXPECT_EQ(GetText(table.GetBuffer(), sample::ref, 6), "");
}

TEST_F(EDataTableTest, RolledBackTransactionLeavesNothing) {
  EDataTable families(family::id, dossier.Schema());
  EDataTable lines(line::id, dossier.Schema());
  families.InitBuffer();
  PutText(families.GetBuffer(), family::code, 6, "KEEP");
  ASSERT_GE(families.Insert(), 0);

  ASSERT_TRUE(families.StartTransaction());
  EXPECT_TRUE(lines.IsInTransaction());  // one database, one transaction
  PutText(families.GetBuffer(), family::code, 6, "NEW");
  ASSERT_GE(families.Insert(), 0);
  lines.InitBuffer();
  PutText(lines.GetBuffer(), line::family, 6, "NEW");
  ASSERT_GE(lines.Insert(), 0);
  ASSERT_GE(families.GetEqual(0, "KEEP", 4), 0);
  PutText(families.GetBuffer(), family::label, 31, "changed");
  ASSERT_GE(families.Update(-1), 0);
  // A nested transaction rolled back alone.
  ASSERT_TRUE(lines.StartTransaction());
  ASSERT_TRUE(families.DeleteOne(-1));
  ASSERT_TRUE(lines.AbortTransaction());
  EXPECT_GE(families.GetEqual(0, "KEEP", 4), 0);
  ASSERT_TRUE(lines.AbortTransaction());
  EXPECT_FALSE(lines.IsInTransaction());

  EXPECT_EQ(families.GetNbDatas(false), 1);
  EXPECT_EQ(lines.GetNbDatas(false), 0);
  ASSERT_GE(families.GetEqual(0, "KEEP", 4), 0);
  EXPECT_EQ(GetText(families.GetBuffer(), family::label, 31), "Sans nom");

  // A committed one keeps everything, the inner savepoint included.
  ASSERT_TRUE(families.StartTransaction());
  PutText(families.GetBuffer(), family::code, 6, "T1");
  ASSERT_GE(families.Insert(), 0);
  ASSERT_TRUE(families.StartTransaction());
  PutText(families.GetBuffer(), family::code, 6, "T2");
  ASSERT_GE(families.Insert(), 0);
  ASSERT_TRUE(families.CloseTransaction());
  ASSERT_TRUE(families.CloseTransaction());
  EXPECT_FALSE(families.CloseTransaction());
  EXPECT_EQ(families.GetNbDatas(false), 3);
}

// Joined nested transactions: no savepoint; one undone has the outermost
// transaction undone whole at its commit, which fails; switched off, a
// nested transaction is a savepoint again.
TEST_F(EDataTableTest, JoinedNestedTransactionsUndoTheWholeOne) {
  auto* base = dynamic_cast<ESqliteDatabase*>(dossier.Schema()->GetDatabase());
  if (!base) GTEST_SKIP() << "a switch of the SQLite engine";
  EDataTable families(family::id, dossier.Schema());
  EDataTable lines(line::id, dossier.Schema());
  const auto inserer = [&](const char* code) {
    families.InitBuffer();
    PutText(families.GetBuffer(), family::code, 6, code);
    return families.Insert() >= 0;
  };
  const auto present = [&](const char* code) {
    return families.GetEqual(0, code, static_cast<int>(std::strlen(code))) >= 0;
  };
  base->SetJoinNested(true);
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_TRUE(inserer("J1"));
  ASSERT_TRUE(lines.StartTransaction());
  ASSERT_TRUE(inserer("J2"));
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_TRUE(inserer("J3"));
  ASSERT_TRUE(families.CloseTransaction());
  ASSERT_TRUE(lines.CloseTransaction());
  ASSERT_TRUE(families.CloseTransaction());
  EXPECT_FALSE(families.IsInTransaction());
  EXPECT_TRUE(present("J1") && present("J2") && present("J3"));

  ASSERT_TRUE(families.StartTransaction());
  ASSERT_TRUE(inserer("U1"));
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_TRUE(inserer("U2"));
  EXPECT_TRUE(families.AbortTransaction());
  EXPECT_TRUE(present("U2"));  // undone with the whole transaction only
  ASSERT_TRUE(inserer("U3"));
  EXPECT_FALSE(families.CloseTransaction());
  EXPECT_FALSE(families.IsInTransaction());
  EXPECT_FALSE(present("U1") || present("U2") || present("U3"));
  EXPECT_EQ(families.GetNbDatas(false), 3);

  // The next transaction starts afresh.
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_TRUE(inserer("N1"));
  ASSERT_TRUE(families.CloseTransaction());
  EXPECT_TRUE(present("N1"));

  // Joined to a savepoint: that savepoint goes whole, the transaction
  // around it stays.
  base->SetJoinNested(false);
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_TRUE(inserer("P1"));
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_TRUE(inserer("P2"));
  base->SetJoinNested(true);
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_TRUE(inserer("P3"));
  EXPECT_TRUE(families.AbortTransaction());
  EXPECT_FALSE(families.CloseTransaction());
  EXPECT_TRUE(families.IsInTransaction());
  EXPECT_FALSE(present("P2") || present("P3"));
  ASSERT_TRUE(families.CloseTransaction());
  EXPECT_TRUE(present("P1"));

  base->SetJoinNested(false);
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_TRUE(inserer("S1"));
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_TRUE(inserer("S2"));
  ASSERT_TRUE(families.AbortTransaction());
  EXPECT_FALSE(present("S2"));
  ASSERT_TRUE(families.CloseTransaction());
  EXPECT_TRUE(present("S1"));
  EXPECT_EQ(families.GetNbDatas(false), 6);
}

TEST_F(EDataTableTest, DeleteLoopDeletesTheRange) {
  EDataTable table(sample::id, dossier.Schema());
  for (const char* code : {"A1", "A2", "A3", "B1"}) ASSERT_GE(InsertSample(table, code), 0);
  table.SetKeyRange(0, "A", 1, nullptr, 0);
  EXPECT_EQ(table.DeleteLoop(), 3);
  table.SetKeyRange(0, nullptr, 0, nullptr, 0);
  EXPECT_EQ(Walk(table, 0, true), std::vector<std::string>{"B1"});
  table.BeginDelete();
  EXPECT_TRUE(table.DeleteOne(table.GetFirst(0)));
  table.EndDelete();
  EXPECT_EQ(table.GetNbDatas(false), 0);
  EXPECT_FALSE(table.IsInTransaction());
}

// The memo holder of the sample record.
BlobData& Memo(EDataTable& table) {
  return *reinterpret_cast<BlobData*>(static_cast<char*>(table.GetBuffer()) + sample::memo);
}

std::string MemoText(EDataTable& table) {
  const BlobData& memo = Memo(table);
  return memo.GetData() ? std::string(reinterpret_cast<const char*>(memo.GetData()), memo.GetLength()) : "";
}

// The values stored for the sample table, as the engine holds them.
int StoredValues(ESchema* schema) {
  std::unique_ptr<EDbTable> table = schema->GetDatabase()->OpenTable("Sample", {}, false);
  int count = 0;
  EDbRow row;
  std::vector<std::pair<uint32_t, std::string>> values;
  int status;
  for (int64_t pos = -1; table && (pos = table->ReadRow(pos, row, status)) >= 0;)
    if (table->ReadValues(pos, values) == dbOk) count += static_cast<int>(values.size());
  return table ? count : -1;
}

// Stored sample records whose value holder is not zero past its length.
int RecordsWithAHandle(ESchema* schema) {
  std::unique_ptr<EDbTable> table = schema->GetDatabase()->OpenTable("Sample", {}, false);
  int count = 0;
  EDbRow row;
  int status;
  for (int64_t pos = -1; table && (pos = table->ReadRow(pos, row, status)) >= 0;)
    if (row.record.compare(sample::memo + 4, 4, std::string(4, '\0')) != 0) ++count;
  return count;
}

TEST_F(EDataTableTest, VariableLengthValuesTravelWithTheRecord) {
  std::string picture(100000, '\0');
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7);
  {
    EDataTable table(sample::id, dossier.Schema());
    table.InitBuffer();
    PutText(table.GetBuffer(), sample::code, 11, "P");
    ASSERT_TRUE(Memo(table).SetData(picture.data(), static_cast<uint32_t>(picture.size())));
    ASSERT_GE(table.Insert(), 0);
    EXPECT_FALSE(Memo(table).IsModified());
    Memo(table).SetLength(0);
  }
  EDataTable table(sample::id, dossier.Schema());
  // Without ReadBlobs the holder keeps the length and no bytes.
  ASSERT_GE(table.GetEqual(0, "P", 1), 0);
  EXPECT_EQ(Memo(table).GetLength(), picture.size());
  EXPECT_EQ(Memo(table).GetData(), nullptr);
  table.ReadBlobs(true);
  ASSERT_GE(table.GetEqual(0, "P", 1), 0);
  EXPECT_EQ(MemoText(table), picture);
  EXPECT_FALSE(Memo(table).IsModified());

  // A value written in a transaction that is rolled back is gone with it;
  // one that is committed stays.
  ASSERT_TRUE(table.StartTransaction());
  ASSERT_TRUE(Memo(table).SetData("short", 5));
  ASSERT_GE(table.Update(-1), 0);
  ASSERT_GE(table.RePos(table.GetCurrent()), 0);
  EXPECT_EQ(MemoText(table), "short");
  ASSERT_TRUE(table.AbortTransaction());
  ASSERT_GE(table.GetEqual(0, "P", 1), 0);
  EXPECT_EQ(MemoText(table), picture);
  ASSERT_TRUE(table.StartTransaction());
  ASSERT_TRUE(Memo(table).SetData("committed", 9));
  ASSERT_GE(table.Update(-1), 0);
  ASSERT_TRUE(table.CloseTransaction());
  {
    EDataTable other(sample::id, dossier.Schema());
    other.ReadBlobs(true);
    ASSERT_GE(other.GetEqual(0, "P", 1), 0);
    EXPECT_EQ(MemoText(other), "committed");
    EXPECT_EQ(Memo(other).GetLength(), 9u);
  }

  // An update that leaves the holder alone keeps the value; emptying the
  // holder removes it.
  table.ReadBlobs(false);
  ASSERT_GE(table.GetEqual(0, "P", 1), 0);
  PutText(table.GetBuffer(), sample::name, 20, "renamed");
  ASSERT_GE(table.Update(-1), 0);
  table.ReadBlobs(true);
  ASSERT_GE(table.GetEqual(0, "P", 1), 0);
  EXPECT_EQ(MemoText(table), "committed");
  ASSERT_TRUE(Memo(table).SetLength(0));
  ASSERT_GE(table.Update(-1), 0);
  ASSERT_GE(table.GetEqual(0, "P", 1), 0);
  EXPECT_EQ(Memo(table).GetLength(), 0u);
  EXPECT_EQ(StoredValues(dossier.Schema()), 0);

  // The same holders by variable id.
  EXPECT_FALSE(table.SetBlobValue(102, "x", 1));  // not a blob
  ASSERT_TRUE(table.SetBlobValue(118, "by id", 5));
  ASSERT_GE(table.Update(-1), 0);
  {
    EDataTable other(sample::id, dossier.Schema());
    std::string read;
    ASSERT_GE(other.GetEqual(0, "P", 1), 0);
    ASSERT_TRUE(other.GetBlobValue(118, read));
    EXPECT_EQ(read, "by id");
  }
  ASSERT_TRUE(Memo(table).SetLength(0));
  ASSERT_GE(table.Update(-1), 0);

  // A refused insert writes no value; a deleted record takes its values.
  ASSERT_TRUE(Memo(table).SetData("orphan", 6));
  EXPECT_EQ(table.Insert(), -1);
  ASSERT_GE(table.Update(-1), 0);
  EXPECT_EQ(StoredValues(dossier.Schema()), 1);
  ASSERT_TRUE(table.DeleteOne(table.GetEqual(0, "P", 1)));
  EXPECT_EQ(StoredValues(dossier.Schema()), 0);
  // No stored record keeps a handle of this process.
  EXPECT_EQ(RecordsWithAHandle(dossier.Schema()), 0);
}

// The engine refuses an update in the update itself, without reading the
// stored record first; each refusal names its cause and leaves the record
// and the caller's transaction as they were: a record gone, a key that is
// not modifiable (also when a unique key is taken as well: the key that
// may not change is named first), a unique key taken; a key of several
// segments that is not modifiable, changed in its second segment only,
// and a key with duplicates that is not modifiable.
TEST_F(EDataTableTest, AnUpdateRefusedNamesItsCauseAndLeavesTheRecord) {
  EDataTable table(sample::id, dossier.Schema());
  ASSERT_GE(InsertSample(table, "A", 1, "first"), 0);
  PutText(table.GetBuffer(), sample::ref, 6, "R");
  ASSERT_GE(table.Update(-1), 0);
  const long b = InsertSample(table, "B", 2, "second");
  const long gone = InsertSample(table, "GONE");
  ASSERT_GE(b, 0);
  ASSERT_TRUE(table.DeleteOne(gone));
  const struct {
    const char* what;
    long at;
    const char* code;
    const char* ref;
    int status;
  } cases[] = {
      {"record gone", gone, "GONE", "", dbKeyNotFound},
      {"code changed", b, "C", "", dbKeyNotModifiable},
      {"code changed, ref taken", b, "C", "R", dbKeyNotModifiable},
      {"ref taken", b, "B", "R", dbDuplicateKey},
  };
  for (bool inTransaction : {false, true}) {
    if (inTransaction) {
      ASSERT_TRUE(table.StartTransaction());
    }
    for (const auto& c : cases) {
      table.InitBuffer();
      PutText(table.GetBuffer(), sample::code, 11, c.code);
      PutText(table.GetBuffer(), sample::ref, 6, c.ref);
      PutText(table.GetBuffer(), sample::name, 20, "changed");
      EXPECT_EQ(table.Update(c.at), -1) << c.what;
      EXPECT_EQ(table.IsError(), c.status) << c.what;
      EXPECT_EQ(table.IsInTransaction(), inTransaction) << c.what;
    }
    // The refusals left the transaction going.
    PutText(table.GetBuffer(), sample::code, 11, "B");
    PutText(table.GetBuffer(), sample::ref, 6, "");
    PutText(table.GetBuffer(), sample::name, 20, inTransaction ? "third" : "second");
    ASSERT_EQ(table.Update(b), b);
    if (inTransaction) {
      ASSERT_TRUE(table.CloseTransaction());
    }
    ASSERT_EQ(table.RePos(b), b);
    EXPECT_EQ(GetText(table.GetBuffer(), sample::name, 20), inTransaction ? "third" : "second");
    EXPECT_EQ(table.GetNbDatas(false), 2);
  }

  EDataTable lines(line::id, dossier.Schema());
  lines.InitBuffer();
  PutText(lines.GetBuffer(), line::family, 6, "F");
  Put<int16_t>(lines.GetBuffer(), line::number, 1);
  const long l = lines.Insert();
  ASSERT_GE(l, 0);
  Put<int16_t>(lines.GetBuffer(), line::number, 2);
  EXPECT_EQ(lines.Update(l), -1);
  EXPECT_EQ(lines.IsError(), dbKeyNotModifiable);
  Put<int16_t>(lines.GetBuffer(), line::number, 1);
  Put<double>(lines.GetBuffer(), line::qty, 3);  // a key with duplicates, not modifiable either
  EXPECT_EQ(lines.Update(l), -1);
  EXPECT_EQ(lines.IsError(), dbKeyNotModifiable);
  Put<double>(lines.GetBuffer(), line::qty, 1.5);
  Put<double>(lines.GetBuffer(), line::price, 9);
  EXPECT_EQ(lines.Update(l), l);
}

// Rewrites row after row that change the same keys, then others: each
// row is found by its new values in every key and no longer by its old
// ones, whichever keys the rewrite before changed; a refusal after such a
// run (a unique key taken, a key that may not change) names its cause
// and leaves the row as it was.
TEST_F(EDataTableTest, RewritesChangingKeysRowAfterRowKeepEveryIndexRight) {
  EDataTable table(sample::id, dossier.Schema());
  const char* codes[] = {"A", "B", "C", "D", "E"};
  long at[5];
  for (int i = 0; i < 5; ++i) ASSERT_GE(at[i] = InsertSample(table, codes[i], i, codes[i]), 0);
  const auto rewrite = [&](int i, const char* name, int32_t i32, const char* ref) {
    EXPECT_EQ(table.RePos(at[i]), at[i]);
    PutText(table.GetBuffer(), sample::name, 20, name);
    Put<int32_t>(table.GetBuffer(), sample::i32, i32);
    PutText(table.GetBuffer(), sample::ref, 6, ref);
    return table.Update(at[i]);
  };
  const auto found = [&](int key, const void* value, int size) { return table.GetEqual(key, value, size); };
  const struct {
    const char* what;
    int row;
    const char* name;
    int32_t i32;
    const char* ref;
    int status;  // dbOk: written
  } cases[] = {
      {"the name", 0, "nA", 0, "", dbOk},
      {"the name again", 1, "nB", 1, "", dbOk},
      {"the number alone", 2, "C", 20, "", dbOk},
      {"nothing", 3, "D", 3, "", dbOk},
      {"the reference", 0, "nA", 0, "R1", dbOk},
      {"the reference again", 1, "nB", 1, "R2", dbOk},
      {"a reference taken", 2, "C", 20, "R1", dbDuplicateKey},
      {"the name and the number", 4, "nE", 40, "", dbOk},
      {"the name and the number again", 3, "nD", 30, "", dbOk},
  };
  for (const auto& c : cases) {
    const long written = rewrite(c.row, c.name, c.i32, c.ref);
    EXPECT_EQ(written, c.status == dbOk ? at[c.row] : -1) << c.what;
    if (c.status != dbOk) {
      EXPECT_EQ(table.IsError(), c.status) << c.what;
    }
  }
  const struct {
    const char* name;
    int32_t i32;
    const char* ref;
  } rows[] = {{"nA", 0, "R1"}, {"nB", 1, "R2"}, {"C", 20, ""}, {"nD", 30, ""}, {"nE", 40, ""}};
  for (int i = 0; i < 5; ++i) {
    char name[20] = {};
    std::strncpy(name, rows[i].name, sizeof name);
    EXPECT_EQ(found(1, name, sizeof name), at[i]) << codes[i];
    EXPECT_EQ(found(6, &rows[i].i32, sizeof rows[i].i32), at[i]) << codes[i];
    if (*rows[i].ref) {
      char ref[6] = {};
      std::strncpy(ref, rows[i].ref, sizeof ref);
      EXPECT_EQ(found(19, ref, sizeof ref), at[i]) << codes[i];
    }
  }
  // The old values are gone from their keys.
  for (const char* old : {"A", "B", "D", "E"}) {
    char name[20] = {};
    std::strncpy(name, old, sizeof name);
    EXPECT_LT(found(1, name, sizeof name), 0) << old;
  }
  for (int32_t old : {2, 3, 4}) EXPECT_LT(found(6, &old, sizeof old), 0) << old;
  // A key that may not change, after a run that changed others.
  ASSERT_EQ(table.RePos(at[4]), at[4]);
  PutText(table.GetBuffer(), sample::code, 11, "Z");
  PutText(table.GetBuffer(), sample::name, 20, "zE");
  Put<int32_t>(table.GetBuffer(), sample::i32, 41);
  EXPECT_EQ(table.Update(at[4]), -1);
  EXPECT_EQ(table.IsError(), dbKeyNotModifiable);
  ASSERT_EQ(table.RePos(at[4]), at[4]);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), "E");
  EXPECT_EQ(GetText(table.GetBuffer(), sample::name, 20), "nE");
  EXPECT_EQ(table.GetNbDatas(false), 5);
}

// Many nested transactions committed one after another in a transaction,
// each read back inside it, and some rolled back: a rollback undoes its
// own writes and those of the nested ones it holds, never an earlier
// one's, however many came before.
TEST_F(EDataTableTest, NestedTransactionsOneAfterAnotherUndoOnlyWhatTheyHold) {
  EDataTable reader(sample::id, dossier.Schema()), writer(sample::id, dossier.Schema());
  std::vector<std::string> kept;
  ASSERT_TRUE(writer.StartTransaction());
  char code[11];
  for (int i = 0; i < 40; ++i) {
    std::snprintf(code, sizeof code, "N%02d", i);
    const bool rolledBack = i % 7 == 3, holdsOne = i % 5 == 1;
    ASSERT_TRUE(writer.StartTransaction());
    if (holdsOne) {
      // A nested one committed inside, then another write beside it.
      ASSERT_TRUE(writer.StartTransaction());
      ASSERT_GE(InsertSample(writer, (std::string(code) + "a").c_str()), 0);
      ASSERT_TRUE(writer.CloseTransaction());
      ASSERT_GE(reader.GetEqual(0, (std::string(code) + "a").c_str(), 4), 0);
    }
    ASSERT_GE(InsertSample(writer, code), 0);
    ASSERT_GE(reader.GetEqual(0, code, 3), 0);
    if (rolledBack) {
      ASSERT_TRUE(writer.AbortTransaction());
      EXPECT_LT(reader.GetEqual(0, code, 3), 0) << code;
      continue;
    }
    ASSERT_TRUE(writer.CloseTransaction());
    kept.push_back(code);
    if (holdsOne) kept.push_back(std::string(code) + "a");
    ASSERT_EQ(Walk(reader, 0, true), kept) << code;
  }
  ASSERT_TRUE(writer.CloseTransaction());
  EDataTable other(sample::id, dossier.Schema());
  EXPECT_EQ(Walk(other, 0, true), kept);
}

// Reads asked again inside a transaction see every write of the
// transaction, through any table of that name, and what a rolled-back
// savepoint undid; a nested transaction that ran nothing rolls back and
// commits alike; a later transaction sees what another connection
// committed in between; a nested transaction committed inside one rolled
// back is undone with it.
TEST_F(EDataTableTest, ReadsInsideATransactionSeeItsWritesAndRollbacks) {
  EDataTable reader(sample::id, dossier.Schema()), writer(sample::id, dossier.Schema());
  const long a = InsertSample(writer, "A", 1, "first");
  ASSERT_GE(a, 0);
  auto name = [&](const char* code) {
    if (reader.GetEqual(0, code, static_cast<int>(std::strlen(code))) < 0) return std::string("(none)");
    return GetText(reader.GetBuffer(), sample::name, 20);
  };
  auto nameAt = [&](long pos) {
    return reader.RePos(pos) < 0 ? std::string("(none)") : GetText(reader.GetBuffer(), sample::name, 20);
  };
  ASSERT_TRUE(reader.StartTransaction());
  EXPECT_EQ(name("A"), "first");
  EXPECT_EQ(name("B"), "(none)");
  EXPECT_EQ(nameAt(a), "first");
  ASSERT_EQ(writer.RePos(a), a);
  PutText(writer.GetBuffer(), sample::name, 20, "second");
  ASSERT_EQ(writer.Update(a), a);
  const long b = InsertSample(writer, "B", 2, "new");
  ASSERT_GE(b, 0);
  EXPECT_EQ(name("A"), "second");
  EXPECT_EQ(name("B"), "new");
  EXPECT_EQ(nameAt(a), "second");

  ASSERT_TRUE(reader.StartTransaction());  // a savepoint
  ASSERT_TRUE(writer.DeleteOne(b));
  ASSERT_EQ(writer.RePos(a), a);
  PutText(writer.GetBuffer(), sample::name, 20, "third");
  ASSERT_EQ(writer.Update(a), a);
  EXPECT_EQ(name("B"), "(none)");
  EXPECT_EQ(nameAt(a), "third");
  reader.AbortTransaction();
  EXPECT_EQ(name("B"), "new");
  EXPECT_EQ(nameAt(a), "second");
  EXPECT_EQ(nameAt(b), "new");

  for (bool commit : {false, true}) {  // nested transactions that run nothing
    ASSERT_TRUE(reader.StartTransaction());
    ASSERT_TRUE(reader.StartTransaction());
    if (commit) {
      ASSERT_TRUE(reader.CloseTransaction());
      ASSERT_TRUE(reader.CloseTransaction());
    } else {
      reader.AbortTransaction();
      reader.AbortTransaction();
    }
  }
  EXPECT_EQ(name("A"), "second");
  // A nested transaction committed inside one rolled back goes with it.
  ASSERT_TRUE(reader.StartTransaction());
  ASSERT_TRUE(reader.StartTransaction());
  ASSERT_GE(InsertSample(writer, "X"), 0);
  ASSERT_TRUE(reader.CloseTransaction());
  ASSERT_GE(InsertSample(writer, "Y"), 0);
  reader.AbortTransaction();
  EXPECT_EQ(name("X"), "(none)");
  EXPECT_EQ(name("Y"), "(none)");
  ASSERT_TRUE(reader.StartTransaction());
  ASSERT_TRUE(reader.StartTransaction());
  ASSERT_GE(InsertSample(writer, "Z", 0, "kept"), 0);
  ASSERT_TRUE(reader.CloseTransaction());
  ASSERT_TRUE(reader.CloseTransaction());
  EXPECT_EQ(name("Z"), "kept");
  ASSERT_TRUE(reader.CloseTransaction());
  EXPECT_EQ(name("Z"), "kept");

  // Another connection commits between two transactions of this one.
  {
    Dossier other(folder.Path(), false);
    ASSERT_TRUE(other.IsOpen());
    EDataTable elsewhere(sample::id, other.Schema());
    ASSERT_EQ(elsewhere.RePos(a), a);
    PutText(elsewhere.GetBuffer(), sample::name, 20, "elsewhere");
    ASSERT_EQ(elsewhere.Update(a), a);
  }
  ASSERT_TRUE(reader.StartTransaction());
  EXPECT_EQ(name("A"), "elsewhere");
  EXPECT_EQ(nameAt(a), "elsewhere");
  ASSERT_TRUE(reader.CloseTransaction());
}

// Reads inside a transaction are served again without asking the engine
// where it can: every write of the transaction, through any table object,
// must show in the reads that follow, whichever key, seek and record they
// touch. Random writes (inserts, updates of a duplicate, a descending and
// a unique nullable key, refused updates, deletes) against a model, each
// followed by reads of every kind on every key and a walk.
TEST_F(EDataTableTest, ReadsInsideATransactionFollowEveryWriteOfIt) {
  struct Row {
    std::string code, ref;
    int32_t i32;
  };
  std::map<long, Row> model;
  EDataTable reader(sample::id, dossier.Schema()), writer(sample::id, dossier.Schema());
  auto write = [&](const Row& row) {
    writer.InitBuffer();
    PutText(writer.GetBuffer(), sample::code, 11, row.code.c_str());
    PutText(writer.GetBuffer(), sample::ref, 6, row.ref.c_str());
    Put<int32_t>(writer.GetBuffer(), sample::i32, row.i32);
  };
  // A key's value of a row in its order (none: not in it).
  auto keyOf = [](int key, const Row& row) -> std::optional<std::string> {
    char bytes[12];
    switch (key) {
      case 0: return row.code;
      case 19: return row.ref.empty() ? std::optional<std::string>() : row.ref;
      default:  // 6 ascending, 17 descending: biased to order as bytes
        std::snprintf(bytes, sizeof bytes, "%010u",
                      static_cast<unsigned>(key == 6 ? row.i32 + 1000 : 1000 - row.i32));
        return std::string(bytes);
    }
  };
  auto expected = [&](int key, int seek, const std::optional<std::string>& value) -> long {
    // seek: 0 first, 1 last, 2 at or after, 3 at or before, 4 equal.
    long found = -1;
    std::string best;
    for (const auto& [pos, row] : model) {
      const auto k = keyOf(key, row);
      if (!k || (seek == 2 && *k < *value) || (seek == 3 && *k > *value) || (seek == 4 && *k != *value)) continue;
      const bool lower = seek != 1 && seek != 3;
      if (found < 0 || (lower ? (*k < best || (*k == best && pos < found)) : (*k > best || (*k == best && pos > found)))) {
        found = pos;
        best = *k;
      }
    }
    return found;
  };
  std::mt19937 random(57);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto randomRow = [&] {
    return Row{"C" + std::to_string(10 + pick(40)), pick(3) == 0 ? std::string() : "R" + std::to_string(10 + pick(40)),
               pick(7) - 3};
  };
  for (int i = 0; i < 12; ++i) {
    const Row row = randomRow();
    write(row);
    const long pos = writer.Insert();
    if (pos >= 0) model[pos] = row;
  }
  auto check = [&](EDataTable& table, const std::string& step) {
    for (int key : {0, 6, 17, 19}) {
      for (int seek = 0; seek < 5; ++seek) {
        const Row probe = randomRow();
        Row row = probe;
        if (key == 19 && row.ref.empty()) row.ref = "R30";
        table.InitBuffer();
        void* b = table.GetBuffer();
        PutText(b, sample::code, 11, row.code.c_str());
        PutText(b, sample::ref, 6, row.ref.c_str());
        Put<int32_t>(b, sample::i32, row.i32);
        std::vector<uint8_t> value(static_cast<const uint8_t*>(b), static_cast<const uint8_t*>(b) + sample::size);
        const int offset = key == 0 ? sample::code : key == 19 ? sample::ref : sample::i32;
        const int length = key == 0 ? 11 : key == 19 ? 6 : 4;
        const long got = seek == 0   ? table.GetFirst(key)
                         : seek == 1 ? table.GetLast(key)
                         : seek == 2 ? table.GetGreaterEqual(key, value.data() + offset, length)
                         : seek == 3 ? table.GetLessEqual(key, value.data() + offset, length)
                                     : table.GetEqual(key, value.data() + offset, length);
        const long want = expected(key, seek, keyOf(key, row));
        ASSERT_EQ(got, want) << step << ": key " << key << " seek " << seek;
        if (got >= 0) {
          EXPECT_EQ(GetText(table.GetBuffer(), sample::code, 11), model[got].code) << step;
          EXPECT_EQ(Get<int32_t>(table.GetBuffer(), sample::i32), model[got].i32) << step;
        }
      }
      // An exact read by code, present and missing.
      for (const auto& [pos, row] : model) {
        if (pick(4) != 0) continue;
        ASSERT_EQ(table.GetEqual(0, row.code.c_str(), 11), pos) << step;
        ASSERT_EQ(table.RePos(pos), pos) << step;
        EXPECT_EQ(GetText(table.GetBuffer(), sample::ref, 6), row.ref) << step;
      }
    }
    // A walk along a key, in the model's order.
    const int key = std::vector<int>{0, 6, 17, 19}[pick(4)];
    std::vector<std::pair<std::string, long>> order;
    for (const auto& [pos, row] : model)
      if (const auto k = keyOf(key, row)) order.emplace_back(*k, pos);
    std::sort(order.begin(), order.end());
    std::vector<long> want, got;
    for (const auto& entry : order) want.push_back(entry.second);
    for (long pos = table.GetFirst(key); pos >= 0; pos = table.GetNext()) got.push_back(pos);
    ASSERT_EQ(got, want) << step << ": walk along key " << key;
  };

  ASSERT_TRUE(reader.StartTransaction());
  ASSERT_NO_FATAL_FAILURE(check(reader, "before any write"));
  for (int step = 0; step < 60; ++step) {
    const std::string name = "step " + std::to_string(step);
    const int what = model.empty() ? 0 : pick(5);
    if (what == 0) {  // an insertion, refused on a code or reference taken
      const Row row = randomRow();
      bool taken = false;
      for (const auto& [pos, other] : model) taken = taken || other.code == row.code || (!row.ref.empty() && other.ref == row.ref);
      write(row);
      const long pos = writer.Insert();
      ASSERT_EQ(pos < 0, taken) << name;
      if (pos >= 0) model[pos] = row;
    } else if (what <= 3) {  // an update of the keys that may change
      auto it = model.begin();
      std::advance(it, pick(static_cast<int>(model.size())));
      Row row = it->second;
      if (what != 2) row.i32 = pick(7) - 3;
      if (what != 1) row.ref = pick(3) == 0 ? std::string() : "R" + std::to_string(10 + pick(40));
      bool taken = false;
      for (const auto& [pos, other] : model) taken = taken || (pos != it->first && !row.ref.empty() && other.ref == row.ref);
      write(row);
      ASSERT_EQ(writer.Update(it->first) < 0, taken) << name;
      if (!taken) it->second = row;
    } else {
      auto it = model.begin();
      std::advance(it, pick(static_cast<int>(model.size())));
      ASSERT_TRUE(writer.DeleteOne(it->first)) << name;
      model.erase(it);
    }
    ASSERT_NO_FATAL_FAILURE(check(step % 2 ? reader : writer, name));
  }
  // A savepoint rolled back takes its writes out of the reads too.
  const auto kept = model;
  ASSERT_TRUE(reader.StartTransaction());
  ASSERT_NO_FATAL_FAILURE(check(reader, "in the savepoint"));
  ASSERT_TRUE(writer.DeleteOne(model.begin()->first));
  model.erase(model.begin());
  ASSERT_NO_FATAL_FAILURE(check(reader, "deleted in the savepoint"));
  reader.AbortTransaction();
  model = kept;
  ASSERT_NO_FATAL_FAILURE(check(reader, "after the savepoint"));
  ASSERT_TRUE(reader.CloseTransaction());
  ASSERT_NO_FATAL_FAILURE(check(reader, "committed"));
}

// Inside a caller's transaction a write that fails leaves nothing of
// itself and keeps what the transaction did before: a single statement
// refused (a duplicate key), and a record whose value cannot be written
// after the record itself was (its side table taken away).
TEST_F(EDataTableTest, AWriteFailingInsideATransactionLeavesNothingOfItself) {
  EDataTable table(sample::id, dossier.Schema());
  table.ReadBlobs(true);
  table.InitBuffer();
  PutText(table.GetBuffer(), sample::code, 11, "KEEP");
  PutText(table.GetBuffer(), sample::name, 20, "kept");
  ASSERT_TRUE(Memo(table).SetData("kept memo", 9));
  const long keep = table.Insert();
  ASSERT_GE(keep, 0);

  ASSERT_TRUE(table.StartTransaction());
  ASSERT_GE(InsertSample(table, "EARLIER"), 0);
  EXPECT_EQ(InsertSample(table, "KEEP", 0, "twice"), -1);
  EXPECT_EQ(table.IsError(), 5);
  ASSERT_GE(InsertSample(table, "OTHER"), 0);
  PutText(table.GetBuffer(), sample::code, 11, "KEEP");
  EXPECT_EQ(table.Update(-1), -1);  // a code that is not modifiable
  PutText(table.GetBuffer(), sample::code, 11, "OTHER");
  PutText(table.GetBuffer(), sample::ref, 6, "R");
  ASSERT_GE(table.Update(-1), 0);
  ASSERT_EQ(table.RePos(keep), keep);
  PutText(table.GetBuffer(), sample::ref, 6, "R");
  EXPECT_EQ(table.Update(-1), -1);  // a duplicate on a unique modifiable key
  EXPECT_TRUE(table.IsInTransaction());
  ASSERT_TRUE(table.CloseTransaction());
  EXPECT_EQ(table.GetNbDatas(false), 3);
  ASSERT_EQ(table.RePos(keep), keep);
  EXPECT_EQ(GetText(table.GetBuffer(), sample::ref, 6), "");

  // The side table taken away behind the table's back.
  EDbDatabase& database = *dossier.Schema()->GetDatabase();
  ASSERT_TRUE(database.RenameTable("Sample$values", "Sample$aside", {}));
  ASSERT_TRUE(table.StartTransaction());
  ASSERT_GE(InsertSample(table, "BEFORE"), 0);
  table.InitBuffer();
  PutText(table.GetBuffer(), sample::code, 11, "HALF");
  ASSERT_TRUE(Memo(table).SetData("lost", 4));
  EXPECT_EQ(table.Insert(), -1);
  ASSERT_EQ(table.RePos(keep), keep);
  PutText(table.GetBuffer(), sample::name, 20, "changed");
  ASSERT_TRUE(Memo(table).SetData("changed memo", 12));
  EXPECT_EQ(table.Update(-1), -1);
  EXPECT_FALSE(table.DeleteOne(keep));
  EXPECT_TRUE(table.IsInTransaction());
  // SQLite keeps the transaction going past a statement that failed; on
  // PostgreSQL a failure other than a duplicate key (here, reading the
  // values of a table whose side table is gone) ends it: its commit fails
  // and nothing of it is stored.
  const bool kept = !DossiersOnServer();
  if (kept) {
    ASSERT_TRUE(table.CloseTransaction());
  } else {
    EXPECT_FALSE(table.CloseTransaction());
    EXPECT_TRUE(table.AbortTransaction());
  }
  EXPECT_FALSE(table.IsInTransaction());
  ASSERT_TRUE(database.RenameTable("Sample$aside", "Sample$values", {}));
  EDataTable other(sample::id, dossier.Schema());
  other.ReadBlobs(true);
  EXPECT_EQ(other.GetEqual(0, "BEFORE", 6) >= 0, kept);
  EXPECT_LT(other.GetEqual(0, "HALF", 4), 0);
  ASSERT_GE(other.GetEqual(0, "KEEP", 4), 0);
  EXPECT_EQ(GetText(other.GetBuffer(), sample::name, 20), "kept");
  EXPECT_EQ(MemoText(other), "kept memo");
  EXPECT_EQ(StoredValues(dossier.Schema()), 1);
  EXPECT_EQ(other.GetNbDatas(false), kept ? 4 : 3);
}

TEST_F(EDataTableTest, LoadedValuesAreReleasedByTheNextReadAndSurviveSaveAndRestore) {
  EDataTable table(sample::id, dossier.Schema());
  for (const char* code : {"A", "B"}) {
    table.InitBuffer();
    PutText(table.GetBuffer(), sample::code, 11, code);
    ASSERT_TRUE(Memo(table).SetData(code, 1));
    ASSERT_GE(table.Insert(), 0);
    Memo(table).SetLength(0);
  }
  table.ReadBlobs(true);
  ASSERT_GE(table.GetEqual(0, "A", 1), 0);
  SharedBlob a = Memo(table).m_block;  // the buffer's reference, the table's and this one
  EXPECT_EQ(a.GetRefCount(), 3);
  table.SaveBuffer();
  EXPECT_EQ(a.GetRefCount(), 4);
  ASSERT_GE(table.GetNext(), 0);
  EXPECT_EQ(MemoText(table), "B");
  EXPECT_EQ(a.GetRefCount(), 2);  // the kept copy's and this one
  SharedBlob b = Memo(table).m_block;
  table.RestoreBuffer();
  EXPECT_EQ(b.GetRefCount(), 1);
  EXPECT_EQ(MemoText(table), "A");
  EXPECT_EQ(a.GetRefCount(), 3);
  // A value written by the caller is the caller's: the read leaves its
  // block alone and releases only what it loaded.
  ASSERT_TRUE(Memo(table).SetData("changed", 7));
  SharedBlob changed = Memo(table).m_block;
  EXPECT_EQ(a.GetRefCount(), 2);
  ASSERT_GE(table.GetFirst(0), 0);
  EXPECT_EQ(a.GetRefCount(), 1);
  EXPECT_EQ(changed.GetRefCount(), 2);
  changed.Release();  // the reference the overwritten holder had from its writer
  table.InitBuffer();
  EXPECT_EQ(Memo(table).GetLength(), 0u);
}

TEST_F(EDataTableTest, TemporaryTable) {
  {
    // In the temporary folder.
    EDataTable temp(line::id, "", -1, 0, false, false, dossier.Schema());
    EXPECT_EQ(temp.IsError(), 0);
    EXPECT_EQ(temp.GetNbDatas(false), 0);
  }
  const std::string path = folder.Path() + "/work.tmp";
  {
    EDataTable temp(line::id, path.c_str(), -1, 0, false, false, dossier.Schema());
    ASSERT_EQ(temp.IsError(), 0);
    EXPECT_TRUE(temp.IsTemporaryFile());
    const double quantities[] = {2, 9, 1, 9, 4};
    for (int i = 0; i < 5; ++i) {
      temp.InitBuffer();
      PutText(temp.GetBuffer(), line::family, 6, "F");
      Put<int16_t>(temp.GetBuffer(), line::number, static_cast<int16_t>(i));
      Put<double>(temp.GetBuffer(), line::qty, quantities[i]);
      ASSERT_GE(temp.Insert(), 0);
    }
    // The dossier's own table is untouched.
    EDataTable lines(line::id, dossier.Schema());
    EXPECT_EQ(lines.GetNbDatas(false), 0);

    // A key made at run time: quantity downwards, then number.
    EXPECT_FALSE(temp.CreateIndex({303}, {0}));  // unique over duplicates: refused
    EXPECT_EQ(temp.GetExtraKeyDesc(2), nullptr);
    ASSERT_TRUE(temp.CreateIndex({303, 302}, {0x10 | 0x40 | 0x01, 0x01}));
    ASSERT_NE(temp.GetExtraKeyDesc(2), nullptr);
    std::vector<int> numbers;
    for (long pos = temp.GetFirst(2); pos >= 0; pos = temp.GetNext())
      numbers.push_back(Get<int16_t>(temp.GetBuffer(), line::number));
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 4, 0, 2}));
    // Later writes keep the new key.
    Put<double>(temp.GetBuffer(), line::qty, 100);
    Put<int16_t>(temp.GetBuffer(), line::number, 9);
    ASSERT_GE(temp.Insert(), 0);
    ASSERT_GE(temp.GetFirst(2), 0);
    EXPECT_EQ(Get<int16_t>(temp.GetBuffer(), line::number), 9);
    EXPECT_FALSE(temp.CreateIndex({12345}, {0}));

    // The schema's tables cannot take keys at run time.
    EXPECT_FALSE(lines.CreateIndex({303}, {1}));
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));  // removed with the table
}

// A temporary table known to its object alone leaves nothing to the next
// one of its structure: no record, no variable-length value, no key built
// at run time, nor what a transaction left open had written.
TEST_F(EDataTableTest, TemporaryTablesStartEmptyAfterOthersOfTheirStructure) {
  auto temporary = [&] { return std::make_unique<EDataTable>(sample::id, "", -1, 0, false, false, dossier.Schema()); };
  long first = -1;
  size_t keys = 0;
  {
    auto temp = temporary();
    ASSERT_EQ(temp->IsError(), 0);
    keys = temp->GetKeyNumbers().size();
    temp->InitBuffer();
    PutText(temp->GetBuffer(), sample::code, 11, "A");
    ASSERT_TRUE(temp->SetBlobValue(118, "left behind", 11));
    first = temp->Insert();
    ASSERT_GE(first, 0);
    ASSERT_GE(InsertSample(*temp, "B"), 0);
  }
  {
    auto temp = temporary();
    ASSERT_EQ(temp->IsError(), 0);
    EXPECT_EQ(temp->GetNbDatas(false), 0);
    // The same first position as in a new table, without the value of the
    // record that had it.
    EXPECT_EQ(InsertSample(*temp, "C"), first);
    std::string value;
    EXPECT_FALSE(temp->GetBlobValue(118, value));
    EXPECT_EQ(Walk(*temp, 0, true), std::vector<std::string>{"C"});
    ASSERT_TRUE(temp->CreateIndex({107}, {0x01}));
    EXPECT_EQ(temp->GetKeyNumbers().size(), keys + 1);
  }
  for (int i = 0; i < 2; ++i) {
    auto temp = temporary();
    ASSERT_EQ(temp->IsError(), 0);
    EXPECT_EQ(temp->GetNbDatas(false), 0);
    EXPECT_EQ(temp->GetKeyNumbers().size(), keys);
    // Closed in the middle of a transaction: its writes go with it.
    ASSERT_TRUE(temp->StartTransaction());
    ASSERT_GE(InsertSample(*temp, "D"), 0);
  }
  auto temp = temporary();
  EXPECT_EQ(temp->GetNbDatas(false), 0);
}

// An authorizer refusing every deletion: a database that cannot be emptied.
int RefuseDeletions(void*, int action, const char*, const char*, const char*, const char*) {
  return action == SQLITE_DELETE ? SQLITE_DENY : SQLITE_OK;
}

// A temporary table of its own whose emptying fails: inside a transaction
// it is refused with every row kept; outside, the table starts again,
// empty, in a new database of its own, where it stays usable, its
// transactions undone as before, and is emptied the usual way.
TEST_F(EDataTableTest, APrivateTableThatCannotBeEmptiedIsMadeAgainOutsideATransaction) {
  EDataTable temp(sample::id, "", -1, 0, false, false, dossier.Schema());
  ASSERT_EQ(temp.IsError(), 0);
  ASSERT_GE(InsertSample(temp, "A"), 0);
  auto* base = dynamic_cast<ESqliteDatabase*>(temp.GetDatabase());
  ASSERT_NE(base, nullptr);
  sqlite3_set_authorizer(base->Handle(), RefuseDeletions, nullptr);
  ASSERT_TRUE(temp.StartTransaction());
  ASSERT_GE(InsertSample(temp, "B"), 0);
  EXPECT_FALSE(temp.EmptyPrivate());
  EXPECT_EQ(Walk(temp, 0, true), (std::vector<std::string>{"A", "B"}));
  ASSERT_TRUE(temp.CloseTransaction());
  EXPECT_EQ(temp.GetDatabase(), base);

  EXPECT_TRUE(temp.EmptyPrivate());
  EXPECT_NE(temp.GetDatabase(), base);
  EXPECT_EQ(temp.GetNbDatas(false), 0);
  EXPECT_EQ(Walk(temp, 0, true), std::vector<std::string>{});
  ASSERT_GE(InsertSample(temp, "C"), 0);
  ASSERT_TRUE(temp.StartTransaction());
  ASSERT_GE(InsertSample(temp, "D"), 0);
  ASSERT_TRUE(temp.AbortTransaction());
  EXPECT_EQ(Walk(temp, 0, true), std::vector<std::string>{"C"});
  const EDbDatabase* nouvelle = temp.GetDatabase();
  EXPECT_TRUE(temp.EmptyPrivate());
  EXPECT_EQ(temp.GetDatabase(), nouvelle);
  EXPECT_EQ(Walk(temp, 0, true), std::vector<std::string>{});
  // Emptied without its journal, it still undoes a transaction.
  ASSERT_GE(InsertSample(temp, "E"), 0);
  ASSERT_TRUE(temp.EmptyPrivate());
  ASSERT_GE(InsertSample(temp, "F"), 0);
  ASSERT_TRUE(temp.StartTransaction());
  ASSERT_GE(InsertSample(temp, "G"), 0);
  ASSERT_TRUE(temp.AbortTransaction());
  EXPECT_EQ(Walk(temp, 0, true), std::vector<std::string>{"F"});
}

// A temporary table of its own keeping some of its keys: made again empty,
// it writes and reads by those alone, a read by another fails; refused (the
// table as it was, its rows kept) inside a transaction, for a number its
// structure lacks, or on a schema's table. The next temporary table of the
// whole structure has every key, the next one of the same choice none of
// the rows of the one before.
TEST_F(EDataTableTest, ATemporaryTableKeepingSomeOfItsKeys) {
  auto temporary = [&] { return std::make_unique<EDataTable>(sample::id, "", -1, 0, false, false, dossier.Schema()); };
  const size_t every = temporary()->GetKeyNumbers().size();
  ASSERT_GT(every, 2u);
  {
    auto temp = temporary();
    ASSERT_GE(InsertSample(*temp, "GONE"), 0);
    ASSERT_TRUE(temp->KeepOnlyKeys({0, 6}));
    EXPECT_EQ(temp->IsError(), 0);
    EXPECT_EQ(temp->GetKeyNumbers(), (std::vector<int>{0, 6}));
    EXPECT_EQ(temp->GetNbDatas(false), 0);
    ASSERT_GE(InsertSample(*temp, "B", 1, "same"), 0);
    ASSERT_GE(InsertSample(*temp, "A", 2, "same"), 0);
    EXPECT_EQ(Walk(*temp, 0, true), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Walk(*temp, 6, true), (std::vector<std::string>{"B", "A"}));
    EXPECT_LT(temp->GetFirst(1), 0);
    // Refused: the table and its rows as they were.
    ASSERT_TRUE(temp->StartTransaction());
    EXPECT_FALSE(temp->KeepOnlyKeys({0}));
    ASSERT_TRUE(temp->CloseTransaction());
    EXPECT_FALSE(temp->KeepOnlyKeys({0, 99}));
    EXPECT_FALSE(temp->KeepOnlyKeys({}));
    EXPECT_EQ(temp->GetKeyNumbers(), (std::vector<int>{0, 6}));
    EXPECT_EQ(Walk(*temp, 0, true), (std::vector<std::string>{"A", "B"}));
    // Chosen again: made again, empty.
    ASSERT_TRUE(temp->KeepOnlyKeys({0, 6}));
    EXPECT_EQ(temp->GetNbDatas(false), 0);
  }
  EXPECT_EQ(temporary()->GetKeyNumbers().size(), every);
  auto again = temporary();
  ASSERT_TRUE(again->KeepOnlyKeys({0, 6}));
  EXPECT_EQ(again->GetNbDatas(false), 0);
  EDataTable stored(sample::id, dossier.Schema());
  EXPECT_FALSE(stored.KeepOnlyKeys({0}));
  EXPECT_EQ(stored.GetKeyNumbers().size(), every);
}

// Emptying a temporary table of its own: an empty one is left as it is and
// stays usable; rows written inside an open transaction are emptied with
// their values, and undoing the transaction leaves the table as it began.
TEST_F(EDataTableTest, EmptyingAPrivateTableEmptyOrWrittenInATransaction) {
  EDataTable temp(sample::id, "", -1, 0, false, false, dossier.Schema());
  ASSERT_EQ(temp.IsError(), 0);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(temp.EmptyPrivate()) << i;
  const long first = InsertSample(temp, "A");
  ASSERT_GE(first, 0);
  EXPECT_EQ(Walk(temp, 0, true), std::vector<std::string>{"A"});
  ASSERT_TRUE(temp.EmptyPrivate());
  EXPECT_EQ(temp.GetNbDatas(false), 0);
  ASSERT_TRUE(temp.StartTransaction());
  temp.InitBuffer();
  PutText(temp.GetBuffer(), sample::code, 11, "B");
  ASSERT_TRUE(temp.SetBlobValue(118, "in the transaction", 18));
  const long b = temp.Insert();
  ASSERT_EQ(b, first);
  ASSERT_TRUE(temp.EmptyPrivate());
  EXPECT_EQ(temp.GetNbDatas(false), 0);
  EXPECT_EQ(InsertSample(temp, "C"), first);
  std::string value;
  EXPECT_FALSE(temp.GetBlobValue(118, value));
  ASSERT_TRUE(temp.AbortTransaction());
  EXPECT_EQ(temp.GetNbDatas(false), 0);
  EXPECT_EQ(Walk(temp, 0, true), std::vector<std::string>{});
  EXPECT_EQ(InsertSample(temp, "D"), first);
  EXPECT_EQ(Walk(temp, 0, true), std::vector<std::string>{"D"});
}

// A temporary table known to its object alone makes no file: no name in
// the temporary folder, no lock file; its record locks and exclusive use
// hold in the object, and a second such table does not meet them.
TEST_F(EDataTableTest, ATemporaryTableOfItsObjectAloneLocksWithoutFiles) {
  auto filesOpen = [] {
    int count = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (std::filesystem::is_regular_file(std::filesystem::read_symlink(fd.path(), error), error)) ++count;
    }
    return count;
  };
  const int before = filesOpen();
  auto temporary = [&] { return std::make_unique<EDataTable>(sample::id, "", -1, 0, false, false, dossier.Schema()); };
  auto first = temporary(), second = temporary();
  ASSERT_EQ(first->IsError(), 0);
  ASSERT_EQ(second->IsError(), 0);
  const long a = InsertSample(*first, "A"), b = InsertSample(*first, "B");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(InsertSample(*second, "A"), 0);
  EXPECT_EQ(first->Lock(a, false), a);
  EXPECT_EQ(first->GetLockedPosition(), a);
  EXPECT_FALSE(first->IsLockedElsewhere(a));
  EXPECT_EQ(first->MultipleLock(b, false), b);
  EXPECT_TRUE(first->HoldsMultiple(b));
  EXPECT_EQ(second->Lock(a, false), a);  // its own table, its own locks
  EXPECT_TRUE(first->GetExclusiveCursor(false));
  EXPECT_TRUE(second->GetExclusiveCursor(false));
  EXPECT_EQ(filesOpen(), before);
  // Written, rewritten and deleted under its own locks.
  ASSERT_GE(first->GetEqual(0, "A", 1), 0);
  PutText(first->GetBuffer(), sample::name, 20, "changed");
  EXPECT_GE(first->Update(a), 0);
  EXPECT_TRUE(first->DeleteOne(b));
  EXPECT_EQ(Walk(*first, 0, true), std::vector<std::string>{"A"});
  first->Unlock();
  first->UnlockMultiple(-1);
  EXPECT_EQ(first->GetLockedPosition(), -1);
  EXPECT_FALSE(first->HoldsMultiple(b));
}

// A key made at run time by another connection of the same file is kept
// up to date by this one's next writes, and one made by this connection at
// once.
TEST_F(EDataTableTest, KeyBuiltElsewhereIsKeptByTheNextWrite) {
  const std::string path = folder.Path() + "/own.db";
  EDataTable writer(line::id, path.c_str(), 0, 0, false, false, dossier.Schema());
  EDataTable builder(line::id, path.c_str(), 0, 0, false, false, dossier.Schema());
  ASSERT_EQ(writer.IsError(), 0);
  ASSERT_EQ(builder.IsError(), 0);
  auto insert = [](EDataTable& table, int16_t number, double qty) {
    table.InitBuffer();
    PutText(table.GetBuffer(), line::family, 6, "F");
    Put<int16_t>(table.GetBuffer(), line::number, number);
    Put<double>(table.GetBuffer(), line::qty, qty);
    return table.Insert();
  };
  auto byQuantity = [](EDataTable& table) {
    std::vector<int> numbers;
    for (long pos = table.GetFirst(2); pos >= 0; pos = table.GetNext())
      numbers.push_back(Get<int16_t>(table.GetBuffer(), line::number));
    return numbers;
  };
  ASSERT_GE(insert(writer, 1, 5), 0);
  ASSERT_GE(insert(writer, 2, 3), 0);
  ASSERT_TRUE(builder.CreateIndex({303}, {0x01}));
  ASSERT_GE(insert(writer, 3, 4), 0);
  EXPECT_EQ(byQuantity(builder), (std::vector<int>{2, 3, 1}));
  // Inside a transaction of the writer, after one made by the builder.
  ASSERT_TRUE(builder.CreateIndex({302}, {0x40 | 0x01}));  // number downwards
  ASSERT_TRUE(writer.StartTransaction());
  ASSERT_GE(insert(writer, 4, 1), 0);
  ASSERT_TRUE(writer.CloseTransaction());
  EXPECT_EQ(byQuantity(builder), (std::vector<int>{4, 2, 3, 1}));
  std::vector<int> descending;
  for (long pos = builder.GetFirst(3); pos >= 0; pos = builder.GetNext())
    descending.push_back(Get<int16_t>(builder.GetBuffer(), line::number));
  EXPECT_EQ(descending, (std::vector<int>{4, 3, 2, 1}));
  // The writer's own key, then a write of the builder.
  ASSERT_TRUE(writer.CreateIndex({304}, {0x01}));
  ASSERT_GE(insert(builder, 5, 2), 0);
  int found = 0;
  for (long pos = writer.GetFirst(4); pos >= 0; pos = writer.GetNext()) ++found;
  EXPECT_EQ(found, 5);
}

// A table whose filter takes its time: reads become long operations.
class SlowTable : public EDataTable {
 public:
  using EDataTable::EDataTable;
  bool IsInFilter() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return false;
  }
  bool OnLongOperationDetected(unsigned elapsed) override {
    ++detected;
    lastElapsed = elapsed;
    return detected < 3;
  }
  void OnLongOperationEnded() override { ++ended; }
  int detected = 0;
  int ended = 0;
  unsigned lastElapsed = 0;
};

TEST_F(EDataTableTest, LongOperationIsReportedAndCanBeStopped) {
  SlowTable table(family::id, dossier.Schema());
  ASSERT_TRUE(table.StartTransaction());
  char code[7];
  for (int i = 0; i < 400; ++i) {
    std::snprintf(code, sizeof code, "%05d", i);
    table.InitBuffer();
    PutText(table.GetBuffer(), family::code, 6, code);
    ASSERT_GE(table.Insert(), 0);
  }
  ASSERT_TRUE(table.CloseTransaction());
  EXPECT_EQ(table.ended, 0);
  // Every record is refused, slowly: the third call stops the walk.
  EXPECT_EQ(table.GetFirst(0), -1);
  EXPECT_EQ(table.IsError(), 30);
  EXPECT_EQ(table.detected, 3);
  EXPECT_GE(table.lastElapsed, 1000u);
  EXPECT_EQ(table.ended, 1);
}

TEST_F(EDataTableTest, LinkedRecordsAreReadWithTheRecord) {
  EDataTable families(family::id, dossier.Schema());
  families.InitBuffer();
  PutText(families.GetBuffer(), family::code, 6, "F1");
  PutText(families.GetBuffer(), family::label, 31, "Outils");
  ASSERT_NE(families.Insert(), -1);
  EDataTable lines(line::id, dossier.Schema());
  for (const char* code : {"F1", "F9"}) {
    lines.InitBuffer();
    PutText(lines.GetBuffer(), line::family, 6, code);
    ASSERT_NE(lines.Insert(), -1);
  }

  EXPECT_FALSE(lines.AddLink(999));
  ASSERT_TRUE(lines.AddLink(309));
  ASSERT_EQ(lines.GetLinks().size(), 1u);
  EDataTable* linked = lines.GetLinks()[0].LinkedTable();
  ASSERT_NE(linked, nullptr);
  ASSERT_NE(lines.GetFirst(0), -1);
  EXPECT_EQ(linked->GetCurrent(), -1);  // link reading is off
  lines.SetReadLinks(true);
  ASSERT_NE(lines.GetFirst(0), -1);
  EXPECT_EQ(GetText(linked->GetBuffer(), family::label, 31), "Outils");
  ASSERT_NE(lines.GetNext(), -1);  // no family F9: the linked buffer is cleared
  EXPECT_EQ(linked->GetCurrent(), -1);
  EXPECT_EQ(GetText(linked->GetBuffer(), family::label, 31), "");
}


// A class of the programs' that looks at the record it deletes.
class WatchedTable : public EDataTable {
 public:
  using EDataTable::EDataTable;
  void OnAfterDelete(long position) override {
    deleted.emplace_back(position, GetText(GetBuffer(), sample::code, 11));
  }
  std::vector<std::pair<long, std::string>> deleted;
};

// Deleting by key: the record GetEqual finds goes, in the caller's
// transaction, seen by the same connection at once and by another one at
// the commit; a value that finds nothing, a record another opening holds
// locked and a rollback leave every record. Sample records carry values,
// families none.
TEST_F(EDataTableTest, ADeletionByKeyTakesTheRecordAReadWouldFindAndNothingElse) {
  Dossier other{folder.Path(), false};
  ASSERT_TRUE(other.IsOpen());
  struct Case {
    int id, size, code, width;
  };
  for (const Case c : {Case{sample::id, sample::size, sample::code, 11}, Case{family::id, family::size, family::code, 6}}) {
    SCOPED_TRACE(c.id);
    EDataTable table(c.id, dossier.Schema());
    auto insert = [&](const char* code) {
      table.InitBuffer();
      PutText(table.GetBuffer(), c.code, c.width, code);
      return table.Insert();
    };
    auto codes = [&](ESchema* schema) {
      EDataTable reader(c.id, schema);
      std::vector<std::string> found;
      for (long pos = reader.GetFirst(0); pos >= 0; pos = reader.GetNext())
        found.push_back(GetText(reader.GetBuffer(), c.code, c.width));
      return found;
    };
    auto key = [&](const char* code) {
      std::string value(static_cast<size_t>(c.width), '\0');
      std::memcpy(value.data(), code, std::strlen(code));
      return value;
    };
    long at[3];
    for (int i = 0; i < 3; ++i) ASSERT_GE(at[i] = insert(std::string(1, static_cast<char>('A' + i)).c_str()), 0);
    if (c.id == sample::id) {
      ASSERT_GE(table.GetEqual(0, key("A").data(), c.width), 0);
      ASSERT_TRUE(Memo(table).SetData("memo", 4));
      ASSERT_GE(table.Update(-1), 0);
    }

    for (const bool commit : {false, true}) {
      SCOPED_TRACE(commit ? "committed" : "rolled back");
      ASSERT_TRUE(table.StartTransaction());
      // B read and rewritten first: the rewrite may wait for the next
      // statement.
      ASSERT_EQ(table.GetEqual(0, key("B").data(), c.width), at[1]);
      PutText(table.GetBuffer(), c.code + c.width, 4, "new");
      ASSERT_EQ(table.Update(-1), at[1]);
      std::vector<char> buffer(static_cast<const char*>(table.GetBuffer()),
                               static_cast<const char*>(table.GetBuffer()) + c.size);
      ASSERT_TRUE(table.DeleteEqual(0, key("A").data(), c.width));
      EXPECT_EQ(std::memcmp(table.GetBuffer(), buffer.data(), buffer.size()), 0) << "the buffer left as it was";
      EXPECT_FALSE(table.DeleteEqual(0, key("A").data(), c.width));
      EXPECT_EQ(table.IsError(), dbKeyNotFound);
      EXPECT_FALSE(table.DeleteEqual(0, key("Z").data(), c.width));
      EXPECT_EQ(table.IsError(), dbKeyNotFound);
      EXPECT_LT(table.GetEqual(0, key("A").data(), c.width), 0);
      EXPECT_EQ(table.RePos(at[0]), -1);
      EXPECT_EQ(codes(dossier.Schema()), (std::vector<std::string>{"B", "C"}));
      EXPECT_EQ(codes(other.Schema()), (std::vector<std::string>{"A", "B", "C"})) << "not committed yet";
      if (commit) {
        ASSERT_TRUE(table.CloseTransaction());
      } else {
        ASSERT_TRUE(table.AbortTransaction());
      }
      EXPECT_FALSE(table.IsInTransaction());
      const auto left = commit ? std::vector<std::string>{"B", "C"} : std::vector<std::string>{"A", "B", "C"};
      EXPECT_EQ(codes(dossier.Schema()), left);
      EXPECT_EQ(codes(other.Schema()), left);
      EDataTable reader(c.id, other.Schema());
      ASSERT_EQ(reader.GetEqual(0, key("B").data(), c.width), at[1]);
      EXPECT_EQ(GetText(reader.GetBuffer(), c.code + c.width, 4) == "new", commit);
    }
    if (c.id == sample::id) {
      EXPECT_EQ(StoredValues(dossier.Schema()), 0) << "A's value went with it";
    }

    // C held by another opening: refused, with or without a transaction.
    EDataTable holder(c.id, other.Schema());
    ASSERT_EQ(holder.MultipleLock(at[2], false), at[2]);
    for (const bool transaction : {false, true}) {
      if (transaction) {
        ASSERT_TRUE(table.StartTransaction());
      }
      EXPECT_FALSE(table.DeleteEqual(0, key("C").data(), c.width));
      EXPECT_EQ(table.IsError(), dbRecordLocked);
      if (transaction) {
        ASSERT_TRUE(table.CloseTransaction());
      }
    }
    holder.UnlockMultiple(-1);
    EXPECT_EQ(codes(other.Schema()), (std::vector<std::string>{"B", "C"}));
  }

  // On a key with duplicates, the first of them; a class of the programs'
  // is handed each record in its buffer, as DeleteOne hands it.
  WatchedTable table(sample::id, dossier.Schema());
  for (const char* code : {"D1", "D2", "E"}) ASSERT_GE(InsertSample(table, code, std::strcmp(code, "E") ? 3 : 4), 0);
  const int32_t three = 3;
  ASSERT_TRUE(table.StartTransaction());
  ASSERT_TRUE(table.DeleteEqual(6, &three, 4));
  ASSERT_TRUE(table.CloseTransaction());
  ASSERT_TRUE(table.DeleteEqual(6, &three, 4));
  EXPECT_FALSE(table.DeleteEqual(6, &three, 4));
  EXPECT_EQ(table.IsError(), dbKeyNotFound);
  ASSERT_EQ(table.deleted.size(), 2u);
  EXPECT_EQ(table.deleted[0].second, "D1");
  EXPECT_EQ(table.deleted[1].second, "D2");
  EXPECT_EQ(Walk(table, 0, true), (std::vector<std::string>{"B", "C", "E"}));
}

}  // namespace

namespace {

// Deleting a key's range: its records and their values go in one step, in
// the caller's transaction (undone by its rollback, seen by another
// connection at its commit); a range of a minimum and a maximum keeps both;
// an empty range deletes nothing; a record of the range another opening
// holds locked refuses the whole of it, every record kept.
TEST_F(EDataTableTest, ADeletionOfARangeTakesItsRecordsAndTheirValuesOrNothing) {
  Dossier other{folder.Path(), false};
  ASSERT_TRUE(other.IsOpen());
  EDataTable table(sample::id, dossier.Schema());
  for (const char* code : {"A1", "A2", "A3", "B1", "B2", "C1"}) {
    table.InitBuffer();
    PutText(table.GetBuffer(), sample::code, 11, code);
    ASSERT_TRUE(Memo(table).SetData(code, 2));
    ASSERT_GE(table.Insert(), 0);
    Memo(table).SetLength(0);
  }
  ASSERT_EQ(StoredValues(dossier.Schema()), 6);
  auto codes = [](ESchema* schema) {
    EDataTable reader(sample::id, schema);
    return Walk(reader, 0, true);
  };
  const std::vector<std::string> all{"A1", "A2", "A3", "B1", "B2", "C1"};
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    ASSERT_TRUE(table.StartTransaction());
    table.SetKeyRange(0, "A", 1, nullptr, 0);
    EXPECT_EQ(table.DeleteRange(), 3);
    EXPECT_EQ(table.GetCurrent(), -1);
    EXPECT_EQ(codes(dossier.Schema()), (std::vector<std::string>{"B1", "B2", "C1"}));
    EXPECT_EQ(codes(other.Schema()), all) << "not committed yet";
    ASSERT_TRUE(commit ? table.CloseTransaction() : table.AbortTransaction());
    if (!commit) {
      EXPECT_EQ(codes(dossier.Schema()), all);
      EXPECT_EQ(StoredValues(dossier.Schema()), 6);
    }
  }
  EXPECT_EQ(codes(other.Schema()), (std::vector<std::string>{"B1", "B2", "C1"}));
  EXPECT_EQ(StoredValues(dossier.Schema()), 3) << "the values went with their records";

  table.SetKeyRange(0, "D", 1, nullptr, 0);
  EXPECT_EQ(table.DeleteRange(), 0);
  // B2 held by another opening: nothing of the range goes.
  EDataTable holder(sample::id, other.Schema());
  const long b2 = holder.GetEqual(0, "B2", 2);
  ASSERT_GE(b2, 0);
  ASSERT_EQ(holder.MultipleLock(b2, false), b2);
  table.SetKeyRange(0, "B", 1, "C1", 2);
  EXPECT_EQ(table.DeleteRange(), -1);
  EXPECT_EQ(table.IsError(), dbRecordLocked);
  EXPECT_FALSE(table.IsInTransaction());
  EXPECT_EQ(codes(dossier.Schema()), (std::vector<std::string>{"B1", "B2", "C1"}));
  holder.UnlockMultiple(-1);
  // Both bounds of a minimum and a maximum belong to it.
  EXPECT_EQ(table.DeleteRange(), 3);
  table.SetKeyRange(0, nullptr, 0, nullptr, 0);
  EXPECT_EQ(table.GetNbDatas(true), 0);
  EXPECT_EQ(StoredValues(dossier.Schema()), 0);
}

// While a dossier's locks are retained, a record its tables give back
// stays locked for another program, is taken again and written by this
// one as its own, and goes with the retention's end (the outer one of
// nested retentions), runs of positions and single ones alike.
TEST_F(EDataTableTest, RetainedLocksStayUntilTheRetentionEnds) {
  ERecordLocks* locks = dossier.Schema()->GetLocks();
  if (ESchema::IsServerFolder(folder.Path().c_str())) GTEST_SKIP() << "locks of the lock files";
  EDataTable table(sample::id, dossier.Schema());
  std::vector<long> at;
  for (const char* code : {"A", "B", "C", "D"}) at.push_back(InsertSample(table, code));
  ASSERT_EQ(at.size(), 4u);
  Dossier other(folder.Path(), false);
  EDataTable elsewhere(sample::id, other.Schema());
  const auto held = [&] {
    std::vector<bool> out;
    for (const long p : at) out.push_back(elsewhere.IsLockedElsewhere(p));
    return out;
  };
  locks->RetainReleased(true);
  locks->RetainReleased(true);
  for (const long p : {at[0], at[1], at[3]}) {
    ASSERT_EQ(table.Lock(p, false), p);
    table.Unlock();
  }
  EXPECT_EQ(held(), (std::vector<bool>{true, true, false, true}));
  EXPECT_FALSE(table.IsLockedElsewhere(at[0]));
  EXPECT_LT(elsewhere.Lock(at[0], false), 0);
  // Taken again and written here.
  ASSERT_EQ(table.Lock(at[0], false), at[0]);
  ASSERT_GE(table.RePos(at[0]), 0);
  PutText(table.GetBuffer(), sample::name, 20, "again");
  EXPECT_EQ(table.Update(at[0]), at[0]);
  table.Unlock();
  ASSERT_GE(table.RePos(at[1]), 0);
  EXPECT_EQ(table.Update(at[1]), at[1]) << "retained, not held";
  locks->RetainReleased(false);
  EXPECT_EQ(held(), (std::vector<bool>{true, true, false, true})) << "the outer retention still holds them";
  locks->RetainReleased(false);
  EXPECT_EQ(held(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(elsewhere.Lock(at[0], false), at[0]);
  elsewhere.Unlock();
  // Without retention a record given back is free at once.
  ASSERT_EQ(table.Lock(at[2], false), at[2]);
  EXPECT_TRUE(elsewhere.IsLockedElsewhere(at[2]));
  table.Unlock();
  EXPECT_FALSE(elsewhere.IsLockedElsewhere(at[2]));
}

// While retained, the use of a table whose last table object closed stays
// held: another program's exclusive use is refused until the retention
// ends, and is taken at once afterwards.
TEST_F(EDataTableTest, RetainedLocksKeepTheUseOfAClosedTable) {
  ERecordLocks* locks = dossier.Schema()->GetLocks();
  if (ESchema::IsServerFolder(folder.Path().c_str())) GTEST_SKIP() << "locks of the lock files";
  Dossier other(folder.Path(), false);
  const auto exclusiveElsewhere = [&] {
    EDataTable elsewhere(sample::id, other.Schema());
    const bool taken = elsewhere.GetExclusiveCursor(false);
    if (taken) elsewhere.GetExclusiveCursor(true);
    return taken;
  };
  locks->RetainReleased(true);
  for (int round = 0; round < 2; ++round) {
    EDataTable table(sample::id, dossier.Schema());
    ASSERT_TRUE(table.IsOpen());
  }
  EXPECT_FALSE(exclusiveElsewhere()) << "the use closed is retained";
  {
    // Taken exclusively meanwhile, it is kept shared once closed.
    EDataTable table(sample::id, dossier.Schema());
    ASSERT_TRUE(table.GetExclusiveCursor(false));
  }
  EXPECT_FALSE(exclusiveElsewhere());
  locks->RetainReleased(false);
  EXPECT_TRUE(exclusiveElsewhere());
  EDataTable table(sample::id, dossier.Schema());
  EXPECT_TRUE(table.IsOpen());
  EXPECT_FALSE(exclusiveElsewhere()) << "an open table holds its use as before";
}

}  // namespace
