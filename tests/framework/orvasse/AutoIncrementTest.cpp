// Keys that number their records: the engine gives the next value to a
// record inserted with 0, inside the insertion's transaction.
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <map>
#include <set>
#include <string>

#include "Counted.h"
#include "framework/orvasse/EDataTable.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/ChildProcess.h"

TEST(AutoIncrement, ZeroTakesTheNextValueAndAGivenValueIsKept) {
  TestFolder folder;
  Dossier dossier(folder.Path());
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable table(counter::id, dossier.Schema());
  ASSERT_GE(InsertCounted(table, "A"), 0);
  EXPECT_EQ(Number(table), 1);
  ASSERT_GE(InsertCounted(table, "B"), 0);
  EXPECT_EQ(Number(table), 2);
  ASSERT_GE(InsertCounted(table, "C", 10), 0);
  EXPECT_EQ(Number(table), 10);

  // A refused insertion gives no number away and leaves no transaction.
  EXPECT_LT(InsertCounted(table, "A"), 0);
  EXPECT_EQ(table.IsError(), dbDuplicateKey);
  EXPECT_EQ(Number(table), 0);
  EXPECT_FALSE(table.IsInTransaction());
  EXPECT_LT(InsertCounted(table, "D", 2), 0);  // a given value already taken
  ASSERT_GE(InsertCounted(table, "D"), 0);
  EXPECT_EQ(Number(table), 11);
  ASSERT_GE(table.GetEqual(0, "\x0b\0\0\0", 4), 0);
  EXPECT_EQ(GetText(table.GetBuffer(), counter::code, 6), "D");
}

TEST(AutoIncrement, TwoProcessesCountingAtOnceNeverShareAValue) {
  TestFolder folder;
  { ASSERT_TRUE(Dossier(folder.Path()).IsOpen()); }
  constexpr int kEach = 150;
  Pipe go, done;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Dossier dossier(folder.Path(), false);
    EDataTable table(counter::id, dossier.Schema());
    go.Receive();
    bool ok = dossier.IsOpen();
    char code[7];
    for (int i = 0; ok && i < kEach; ++i) {
      snprintf(code, sizeof code, "c%d", i);
      ok = InsertCounted(table, code) >= 0;
    }
    done.Send(ok ? 'y' : 'n');
    _exit(0);
  }
  ChildGuard child(pid);
  Dossier dossier(folder.Path(), false);
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable table(counter::id, dossier.Schema());
  go.Send('g');
  char code[7];
  for (int i = 0; i < kEach; ++i) {
    snprintf(code, sizeof code, "p%d", i);
    ASSERT_GE(InsertCounted(table, code), 0);
  }
  ASSERT_EQ(done.Receive(), 'y');
  std::set<int32_t> numbers;
  std::map<std::string, int32_t> byCode;
  for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) {
    numbers.insert(Number(table));
    byCode[GetText(table.GetBuffer(), counter::code, 6)] = Number(table);
  }
  EXPECT_EQ(numbers.size(), 2u * kEach);
  // Each process's values rise in the order it inserted; a dossier's own
  // file leaves none out, a server gives each station values of its own.
  for (const char* process : {"c", "p"})
    for (int i = 1; i < kEach; ++i)
      EXPECT_LT(byCode[process + std::to_string(i - 1)], byCode[process + std::to_string(i)]) << process << i;
  if (!DossiersOnServer()) {
    EXPECT_EQ(*numbers.rbegin(), 2 * kEach);
  }
}

// Past the largest value there is no next one: the insertion is refused,
// gives no number, leaves no transaction and the records as they were; a
// value given by hand still goes in. The largest value itself is given.
TEST(AutoIncrement, TheLargestValueHasNoNext) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  for (const int32_t given : {kMax, kMax - 1}) {
    SCOPED_TRACE(given);
    TestFolder folder;
    Dossier dossier(folder.Path());
    ASSERT_TRUE(dossier.IsOpen());
    EDataTable table(counter::id, dossier.Schema());
    ASSERT_GE(InsertCounted(table, "GIVEN", given), 0);
    std::set<int32_t> expected = {given};
    if (given < kMax) {
      ASSERT_GE(InsertCounted(table, "LAST"), 0);
      EXPECT_EQ(Number(table), kMax);
      expected.insert(kMax);
    }
    EXPECT_LT(InsertCounted(table, "NEXT"), 0);
    EXPECT_EQ(table.IsError(), dbDuplicateKey);
    EXPECT_EQ(Number(table), 0);
    EXPECT_FALSE(table.IsInTransaction());
    std::set<int32_t> numbers;
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) numbers.insert(Number(table));
    EXPECT_EQ(numbers, expected);
    ASSERT_GE(InsertCounted(table, "HAND", 5), 0);
    EXPECT_EQ(Number(table), 5);
  }
}
