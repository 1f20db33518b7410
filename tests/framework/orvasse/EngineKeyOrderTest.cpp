// Both engines keep the same order on every kind of key segment: a dossier
// on SQLite and one on PostgreSQL, given the same records, walk every key
// in the same order, both ways. Needs the server that tools/test.sh starts
// for the suites' second run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Dossier.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/ETestDossiers.h"

namespace {

bool ServerAtHand() {
  const char* engine = std::getenv(ESchema::kEngineVariable);
  return engine && std::string(engine) == "postgresql";
}

// A folder whose dossier goes to the engine asked for, whatever the
// variable says.
void ChooseEngine(const std::string& folder, bool server) {
  if (server) {
    EPgConnection connection;
    connection.schema = ETestDossiers::NewSchemaName();
    ASSERT_TRUE(connection.Write((folder + "/" + ESchema::kConnectionFile).c_str()));
  } else {
    std::ofstream((folder + "/" + ESchema::kDatabaseFile).c_str());
  }
}

std::vector<long> Walk(EDataTable& table, int key, bool forwards) {
  std::vector<long> positions;
  for (long pos = forwards ? table.GetFirst(key) : table.GetLast(key); pos >= 0;
       pos = forwards ? table.GetNext() : table.GetPrevious())
    positions.push_back(pos);
  return positions;
}

// Values near the edges of every type, and text with accented letters
// (Windows-1252 bytes above 0x7F) in both cases.
void FillRecord(void* r, std::mt19937& random, int rank) {
  const auto pick = [&](auto... values) {
    using T = std::common_type_t<decltype(values)...>;
    const T all[] = {static_cast<T>(values)...};
    return all[random() % sizeof...(values)];
  };
  static const char* const kNames[] = {"alpha", "Alpha", "ALPHA", "\xE9t\xE9", "\xC9T\xC9", "zoe", "Zo\xEB",
                                       "", "a", "b\xFF", "B", "\xE0 la", "~tilde", "0zero", "\x80uro"};
  PutText(r, sample::code, 11, ("C" + std::to_string(rank)).c_str());
  PutText(r, sample::name, 20, kNames[random() % (sizeof kNames / sizeof *kNames)]);
  Put(r, sample::i8, pick(-128, -1, 0, 1, 127));
  Put(r, sample::u8, pick(0u, 1u, 127u, 128u, 255u));
  Put(r, sample::i16, pick(-32768, -256, -1, 0, 255, 32767));
  Put(r, sample::u16, pick(0u, 255u, 256u, 32768u, 65535u));
  const int32_t i32 = pick(INT32_MIN, -65536, -1, 0, 1, 65535, INT32_MAX, static_cast<int32_t>(random()));
  Put(r, sample::i32, i32);
  Put(r, sample::u32, pick(0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, static_cast<uint32_t>(random())));
  const int64_t i64 = pick(INT64_MIN, int64_t{-1} << 40, int64_t{-1}, int64_t{0}, int64_t{1} << 40, INT64_MAX);
  Put(r, sample::i64, i64);
  Put(r, sample::u64, pick(uint64_t{0}, uint64_t{1} << 63, UINT64_MAX, uint64_t{random()}));
  Put(r, sample::dbl, pick(-1e300, -2.5, -0.0, 0.0, 1e-300, 3.25, 1e300));
  Put(r, sample::flt, pick(-3e38f, -2.5f, 0.0f, 0.001f, 3e38f));
  // Dates (day, month, year little-endian) and times (hundredths, second,
  // minute, hour).
  const uint16_t year = pick(1, 1999, 2000, 2024, 9999);
  const uint8_t day[4] = {static_cast<uint8_t>(1 + random() % 28), static_cast<uint8_t>(1 + random() % 12),
                          static_cast<uint8_t>(year & 0xFF), static_cast<uint8_t>(year >> 8)};
  std::memcpy(static_cast<char*>(r) + sample::day, day, 4);
  const uint8_t hour[4] = {static_cast<uint8_t>(random() % 100), static_cast<uint8_t>(random() % 60),
                           static_cast<uint8_t>(random() % 60), static_cast<uint8_t>(random() % 24)};
  std::memcpy(static_cast<char*>(r) + sample::hour, hour, 4);
  Put(r, sample::d32, i32);
  Put(r, sample::d64, i64);
  Put(r, sample::cur, i64);
  Put<int16_t>(r, sample::grp, static_cast<int16_t>(pick(-2, 0, 1, 300)));
  // The nullable unique key: left null on most records.
  if (rank % 3 == 0) PutText(r, sample::ref, 6, ("R" + std::to_string(rank)).c_str());
}

TEST(EngineKeyOrder, EveryKeyWalksInTheSameOrderOnBothEngines) {
  if (!ServerAtHand()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  TestFolder liteFolder, serverFolder;
  ChooseEngine(liteFolder.Path(), false);
  ChooseEngine(serverFolder.Path(), true);
  Dossier lite(liteFolder.Path()), server(serverFolder.Path());
  ASSERT_TRUE(lite.IsOpen()) << lite.Schema()->GetError().GetString();
  ASSERT_TRUE(server.IsOpen()) << server.Schema()->GetError().GetString();
  ASSERT_FALSE(ESchema::IsServerFolder(liteFolder.Path().c_str()));
  ASSERT_TRUE(ESchema::IsServerFolder(serverFolder.Path().c_str()));

  EDataTable a(sample::id, lite.Schema()), b(sample::id, server.Schema());
  std::mt19937 random(57);
  for (int rank = 0; rank < 400; ++rank) {
    a.InitBuffer();
    FillRecord(a.GetBuffer(), random, rank);
    b.InitBuffer();
    std::memcpy(b.GetBuffer(), a.GetBuffer(), sample::size);
    const long pa = a.Insert(), pb = b.Insert();
    ASSERT_GE(pa, 0) << rank;
    ASSERT_EQ(pa, pb) << rank;
  }
  for (int key = 0; key <= 19; ++key) {
    const std::vector<long> forwards = Walk(a, key, true);
    EXPECT_EQ(Walk(b, key, true), forwards) << "key " << key;
    EXPECT_EQ(Walk(b, key, false), std::vector<long>(forwards.rbegin(), forwards.rend())) << "key " << key;
  }
  // Seeks between stored values land on the same record.
  const struct {
    int key, offset, width;
  } fields[] = {{1, sample::name, 20}, {2, sample::i8, 1},   {4, sample::i16, 2},  {6, sample::i32, 4},
                {7, sample::u32, 4},   {8, sample::i64, 8},  {10, sample::dbl, 8}, {11, sample::flt, 4},
                {12, sample::day, 4},  {13, sample::hour, 4}, {17, sample::i32, 4}};
  std::vector<char> probe(sample::size);
  for (int i = 0; i < 40; ++i) {
    FillRecord(probe.data(), random, 1000 + i);
    for (const auto& field : fields) {
      const long pa = a.GetGreaterEqual(field.key, probe.data() + field.offset, field.width);
      EXPECT_EQ(b.GetGreaterEqual(field.key, probe.data() + field.offset, field.width), pa) << "key " << field.key;
      if (pa >= 0) {
        EXPECT_EQ(b.GetNext(), a.GetNext()) << "key " << field.key;
      }
    }
  }
}

}  // namespace
