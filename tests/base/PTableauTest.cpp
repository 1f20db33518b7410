#include "base/PTableau.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/Chaine.h"

namespace {

// Counts the live objects, to show that every element made is destroyed once.
struct Tracked {
  static int live;
  int value = 0;
  Tracked() { ++live; }
  Tracked(int v) : value(v) { ++live; }
  Tracked(const Tracked& other) : value(other.value) { ++live; }
  ~Tracked() { --live; }
};
int Tracked::live = 0;

std::vector<int> Values(const PTableau<int>& a) {
  std::vector<int> out;
  for (int i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
  return out;
}

PTableau<int> Filled(std::initializer_list<int> values) {
  PTableau<int> a;
  for (int v : values) a.Add(v);
  return a;
}

TEST(PTableau, CapacitiesWhileAppending) {
  PTableau<int> a;
  EXPECT_EQ(a.GetStorage(), nullptr);
  std::vector<int> capacities;
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(a.Add(i), i);
    const int capacity = a.GetStorage()->nCapacity;
    if (capacities.empty() || capacities.back() != capacity) capacities.push_back(capacity);
  }
  EXPECT_EQ(capacities, (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41}));
  for (int i = 0; i < 40; ++i) EXPECT_EQ(a[i], i);
}

TEST(PTableau, GrowthStepFollowsTheCount) {
  struct Case {
    int size;
    int grown;
  };
  const Case cases[] = {{2, 6}, {31, 35}, {100, 112}, {1000, 1125}, {8192, 9216}, {10000, 11024}};
  for (const Case& c : cases) {
    PTableau<int> a;
    a.SetSize(c.size);
    EXPECT_EQ(a.GetStorage()->nCapacity, c.size) << "first insertion takes exactly its count";
    a.Add(1);
    EXPECT_EQ(a.GetStorage()->nCapacity, c.grown) << c.size;
    EXPECT_EQ(a.GetSize(), c.size + 1);
  }
  // A step too small for the insertion becomes what the insertion needs.
  PTableau<int> a;
  a.SetSize(5);
  a.InsertEmptyAt(2, 50);
  EXPECT_EQ(a.GetStorage()->nCapacity, 55);
}

TEST(PTableau, InsertingAtTheFrontKeepsOldElementsInPlace) {
  PTableau<int> a = Filled({10, 11});
  const int* old0 = &a[0];
  const int* old1 = &a[1];
  const int news[] = {1, 2, 3};
  a.InsertAt(0, 3, news, 3);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 10, 11}));
  EXPECT_EQ(&a[3], old0);
  EXPECT_EQ(&a[4], old1);
  EXPECT_EQ(a.GetStorage()->bContiguous, 0);
}

TEST(PTableau, RemovedPlaceIsReused) {
  PTableau<int> a;
  const int values[] = {1, 2, 3};
  a.InsertAt(0, 3, values, 3);  // a full array: no spare place
  const int* first = &a[0];
  const int* middle = &a[1];
  const int* last = &a[2];
  a.RemoveAt(1);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 3}));
  EXPECT_EQ(&a[0], first);
  EXPECT_EQ(&a[1], last);
  a.InsertValueAt(1, 9);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 9, 3}));
  EXPECT_EQ(&a[1], middle);
  EXPECT_EQ(a.GetStorage()->nCapacity, 3);
}

TEST(PTableau, AddressesSurviveGrowthAndRemovals) {
  PTableau<Chaine> a;
  std::vector<const Chaine*> addresses;
  for (int i = 0; i < 100; ++i) {
    a.Add(Chaine(char('A' + i % 26), 1 + i % 5));
    addresses.push_back(&a[i]);
  }
  EXPECT_EQ(a.GetStorage()->bContiguous, 0) << "a second block breaks the order";
  for (int i = 0; i < 20; ++i) a.InsertEmptyAt(0);
  a.RemoveAt(0, 10);
  a.RemoveAt(50, 10);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(&a[10 + i], addresses[i]);
  for (int i = 50; i < 100; ++i) EXPECT_EQ(&a[i], addresses[i]);
}

TEST(PTableau, ContiguousUntilOrderBreaks) {
  PTableau<int> a;
  a.SetSize(8);
  a.Add(1);  // a full array grows by a second block
  EXPECT_EQ(a.GetStorage()->bContiguous, 0);
  PTableau<int> b = Filled({1});
  EXPECT_EQ(b.GetStorage()->bContiguous, 1);
  PTableau<int> c;
  c.SetSize(4);
  c.RemoveAt(3);
  c.Add(5);  // the freed place at the end is taken again in order
  EXPECT_EQ(c.GetStorage()->bContiguous, 1);
  c.RemoveAt(0);
  EXPECT_EQ(c.GetStorage()->bContiguous, 0);
}

TEST(PTableau, CopyOnWrite) {
  PTableau<Chaine> a;
  a.Add("un");
  a.Add("deux");
  PTableau<Chaine> b = a;
  EXPECT_EQ(a.GetStorage(), b.GetStorage());
  EXPECT_EQ(a.GetStorage()->nShares, 1);
  // Reading shares everything, the strings included.
  EXPECT_EQ(&a[1], &b[1]);
  EXPECT_EQ(b.GetAtCopy(1), "deux");
  EXPECT_EQ(a[0].GetRefCount(), 1);

  b.ElementAt(1) = "trois";
  EXPECT_NE(a.GetStorage(), b.GetStorage());
  EXPECT_EQ(a.GetStorage()->nShares, 0);
  EXPECT_EQ(b.GetStorage()->nShares, 0);
  EXPECT_EQ(a[1], "deux");
  EXPECT_EQ(b[1], "trois");
  // The separated copy took references on the strings, not new texts.
  EXPECT_TRUE(a[0].SharesBlockWith(b[0]));
  EXPECT_EQ(a[0].GetRefCount(), 2);

  PTableau<Chaine> c;
  c = a;
  c = a;  // already shared: nothing changes
  EXPECT_EQ(a.GetStorage()->nShares, 1);
  c.RemoveAll();
  EXPECT_EQ(c.GetSize(), 0);
  EXPECT_EQ(a.GetSize(), 2);
  EXPECT_EQ(a.GetStorage()->nShares, 0);
}

TEST(PTableau, EveryElementDestroyedOnce) {
  ASSERT_EQ(Tracked::live, 0);
  {
    PTableau<Tracked> a;
    for (int i = 0; i < 50; ++i) a.Add(Tracked(i));
    EXPECT_EQ(Tracked::live, 50);
    PTableau<Tracked> b = a;
    EXPECT_EQ(Tracked::live, 50);
    b.RemoveAt(10, 5);  // separates, then removes from the copy
    EXPECT_EQ(Tracked::live, 95);
    b.SetSize(60);
    EXPECT_EQ(Tracked::live, 110);
    b.SetSize(3);
    EXPECT_EQ(Tracked::live, 53);
    a = b;  // a's storage had no other sharer: its elements go
    EXPECT_EQ(Tracked::live, 3);
    a.ElementAt(1).value = 7;
    EXPECT_EQ(Tracked::live, 6);
    EXPECT_EQ(b[1].value, 1);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(PTableau, ElementAtPastTheEndGrows) {
  PTableau<Chaine> a;
  a.ElementAt(5) = "six";
  EXPECT_EQ(a.GetSize(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(a[i].IsEmpty());
  EXPECT_EQ(a[5], "six");
  EXPECT_TRUE(a.GetAtCopy(6).IsEmpty());
  EXPECT_TRUE(a.GetAtCopy(-1).IsEmpty());
  EXPECT_EQ(a.GetSize(), 6) << "GetAtCopy does not grow";
}

TEST(PTableau, InsertValuePastTheEndPads) {
  PTableau<int> a = Filled({0, 1, 2, 3, 4});
  a.InsertValueAt(7, 9);
  EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2, 3, 4, 9, 9, 9}));
  PTableau<int> empty;
  empty.InsertValueAt(2, 5, 2);
  EXPECT_EQ(Values(empty), (std::vector<int>{5, 5, 5, 5}));
}

TEST(PTableau, InsertAtCyclesThroughTheValues) {
  PTableau<int> a = Filled({100});
  const int values[] = {1, 2};
  a.InsertAt(1, 5, values, 2);
  EXPECT_EQ(Values(a), (std::vector<int>{100, 1, 2, 1, 2, 1}));
  a.InsertEmptyAt(1, 2);
  EXPECT_EQ(Values(a), (std::vector<int>{100, 0, 0, 1, 2, 1, 2, 1}));
}

// Copies of several values at once land in order whatever the storage
// looks like: new, appended within its spares, past them into a new block,
// into the middle, and after its order broke (a swap); default elements
// are zero there too.
TEST(PTableau, BulkInsertionsKeepTheOrder) {
  const int values[] = {7, 8, 9, 10, 11, 12};
  PTableau<int> a;
  std::vector<int> model;
  auto insert = [&](int index, int count) {
    a.InsertAt(index, count, values, count);
    model.insert(model.begin() + index, values, values + count);
    EXPECT_EQ(Values(a), model) << "at " << index << ", " << count;
  };
  insert(0, 6);
  for (const int index : {1, 3}) {  // two spares, apart
    a.RemoveAt(index);
    model.erase(model.begin() + index);
  }
  insert(4, 2);
  insert(6, 1);  // past the spares
  insert(3, 6);
  insert(1, 4);
  a.SwapElements(0, 5);
  std::swap(model[0], model[5]);
  insert(a.GetSize(), 2);
  a.InsertEmptyAt(2, 3);
  model.insert(model.begin() + 2, 3, 0);
  EXPECT_EQ(Values(a), model);
  PTableau<int> zeros;
  zeros.InsertEmptyAt(0, 40);
  EXPECT_EQ(Values(zeros), std::vector<int>(40, 0));
}

TEST(PTableau, RemovingEverythingFreesTheStorage) {
  PTableau<int> a = Filled({1, 2, 3});
  a.RemoveAt(0, 3);
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetStorage(), nullptr);
  a.RemoveAt(0);
  EXPECT_EQ(a.GetStorage(), nullptr);

  PTableau<int> b = Filled({1, 2, 3});
  b.SetSize(0);
  EXPECT_EQ(b.GetStorage(), nullptr);
}

TEST(PTableau, RemoveAtIsClampedToTheArray) {
  struct Case {
    int index;
    int count;
    std::vector<int> left;
  };
  const Case cases[] = {
      {3, 1, {0, 1, 2}}, {7, 2, {0, 1, 2}}, {-1, 1, {0, 1, 2}}, {1, 0, {0, 1, 2}},
      {1, 5, {0}},       {2, 9, {0, 1}},    {0, 9, {}},
  };
  for (const Case& c : cases) {
    PTableau<int> a = Filled({0, 1, 2});
    a.RemoveAt(c.index, c.count);
    EXPECT_EQ(Values(a), c.left) << c.index << "," << c.count;
  }
}

TEST(PTableau, MoveAndSwap) {
  struct Case {
    int from;
    int to;
    std::vector<int> order;
  };
  const Case cases[] = {{0, 2, {1, 2, 0}}, {2, 0, {2, 0, 1}}, {1, 1, {0, 1, 2}}, {0, 1, {1, 0, 2}}};
  for (const Case& c : cases) {
    PTableau<int> a = Filled({0, 1, 2});
    const int* moved = &a[c.from];
    a.MoveElement(c.from, c.to);
    EXPECT_EQ(Values(a), c.order) << c.from << "->" << c.to;
    EXPECT_EQ(&a[c.to], moved);
  }
  PTableau<int> a = Filled({0, 1, 2});
  PTableau<int> shared = a;
  a.SwapElements(0, 2);
  EXPECT_EQ(Values(a), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(Values(shared), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(a.GetStorage()->bContiguous, 0);
}

TEST(PTableau, ExplicitStepWithMoreSparesThanOpenedSlots) {
  MiniConAArrayData d;
  d.Init(4, 2, 6);
  std::vector<void*> before(d.pSlots, d.pSlots + 6);
  d.InsertSlots(1, 1, 3);
  EXPECT_EQ(d.nCount, 3);
  EXPECT_EQ(d.nCapacity, 9);
  EXPECT_EQ(d.pSlots[0], before[0]);
  EXPECT_EQ(d.pSlots[1], before[2]) << "the first spare opens";
  EXPECT_EQ(d.pSlots[2], before[1]);
  std::set<void*> places(d.pSlots, d.pSlots + 9);
  EXPECT_EQ(places.size(), 9u) << "every place appears once";
  d.FreeStorage();
}

TEST(PTableau, ImpossibleSizeIsRefused) {
  PTableau<char> a;
  EXPECT_THROW(a.InsertEmptyAt(0, MiniConAArrayData::kMaxSlots), std::bad_alloc);
  EXPECT_EQ(a.GetStorage(), nullptr);
  a.Add('x');
  EXPECT_THROW(a.InsertEmptyAt(0, MiniConAArrayData::kMaxSlots - 1), std::bad_alloc);
  EXPECT_EQ(a.GetSize(), 1);
}

}  // namespace
