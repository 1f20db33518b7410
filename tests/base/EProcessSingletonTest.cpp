#include "base/EProcessSingleton.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands for an object shared by several libraries of one process.
struct Shared {
  static int alive;
  Shared() { ++alive; }
  ~Shared() { --alive; }
  int value = 0;
};
int Shared::alive = 0;

TEST(EProcessSingleton, HoldersShareOneObjectAndTheLastDestroysIt) {
  const ProcessSingletonTable before = GetProcessSingletonTable();
  auto first = std::make_unique<EProcessSingleton<Shared>>("Test.Shared");
  auto second = std::make_unique<EProcessSingleton<Shared>>("Test.Shared");
  EXPECT_EQ(first->Get(), second->Get());
  EXPECT_EQ(Shared::alive, 1);
  EXPECT_EQ(GetProcessSingletonRefs("Test.Shared"), 2);
  EXPECT_EQ(GetProcessSingletonTable().openCount, before.openCount + 2);

  first->Get()->value = 7;
  first.reset();  // the creator goes first: the object stays
  EXPECT_EQ(Shared::alive, 1);
  EXPECT_EQ(second->Get()->value, 7);
  second.reset();
  EXPECT_EQ(Shared::alive, 0);
  EXPECT_EQ(GetProcessSingletonRefs("Test.Shared"), 0);
  EXPECT_EQ(GetProcessSingletonTable().openCount, before.openCount);
}

TEST(EProcessSingleton, NamesAreCaseSensitive) {
  EProcessSingleton<Shared> lower("test.case");
  EProcessSingleton<Shared> upper("TEST.CASE");
  EXPECT_NE(lower.Get(), upper.Get());
  EXPECT_EQ(Shared::alive, 2);
}

TEST(EProcessSingleton, DroppedNameLeavesASlotForTheNext) {
  EProcessSingleton<Shared> keep("Test.Keep");
  const int32_t slots = [] {
    EProcessSingleton<Shared> gone("Test.Gone");
    return GetProcessSingletonTable().slotCount;
  }();
  EProcessSingleton<Shared> next("Test.Next");
  EXPECT_EQ(GetProcessSingletonTable().slotCount, slots);
}

}  // namespace
