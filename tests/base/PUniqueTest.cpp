#include "base/PUnique.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "base/PTableauClefs.h"

namespace {

template <class Set>
auto Elements(const Set& set) {
  std::vector<std::decay_t<decltype(set[0])>> out;
  for (int i = 0; i < set.GetSize(); ++i) out.push_back(set[i]);
  return out;
}

TEST(PUniqueT, SortedDistinctValues) {
  PUniqueT<int> set;
  std::vector<int> counts;
  for (int v : {5, 1, 3, 1, 5}) counts.push_back(set.Add(v));
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 3}));
  EXPECT_EQ(Elements(set), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(set.GetCursor(), 2);
  EXPECT_EQ(set.Find(2), -1);
  EXPECT_EQ(set.Find(2, 1), 1);
  EXPECT_EQ(set.Find(2, 2), 0);
  EXPECT_EQ(set.Find(9, 4), 2);
  EXPECT_EQ(set.Find(0, 4), 0);
  EXPECT_EQ(set.GetSize(), 3);
}

TEST(PUniqueT, SixtyFourBitValuesUnsigned) {
  PUniqueT<int64_t> set;
  for (int64_t v : {int64_t{-1}, int64_t{1}, int64_t{0}, INT64_MIN, INT64_MAX})
    set.Add(v);
  EXPECT_EQ(Elements(set), (std::vector<int64_t>{0, 1, INT64_MAX, INT64_MIN, -1}));
  PUniqueT<int32_t> small;
  for (int32_t v : {-1, 1, 0}) small.Add(v);
  EXPECT_EQ(Elements(small), (std::vector<int32_t>{-1, 0, 1}));
}

TEST(PUniqueNT, InsertionOrder) {
  PUniqueNT<Chaine> set;
  std::vector<int> counts;
  for (const char* v : {"b", "a", "b", "c"}) counts.push_back(set.Add(v));
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(Elements(set), (std::vector<Chaine>{"b", "a", "c"}));
  // From the cursor onwards, then round from the start.
  EXPECT_EQ(set.Find("a"), 1);
  EXPECT_EQ(set.Find("b"), 0);
  EXPECT_EQ(set.Find("c"), 2);
  EXPECT_EQ(set.Find("x", 1), -1);
  EXPECT_EQ(set.Find("x", 4), -1);
  EXPECT_EQ(set.GetCursor(), -1);
  EXPECT_EQ(set.Find("x", 3), 3);
  EXPECT_EQ(set.GetCursor(), 3);
}

TEST(PTableauClefs, KeysWithoutCase) {
  PTableauClefs<PTableauClefsRootS<Chaine, StandardNCComp>> set;
  EXPECT_EQ(set.Add("mot"), 0);
  EXPECT_EQ(set.Add("MOT"), 1);
  ASSERT_EQ(set.GetSize(), 1);
  EXPECT_EQ(set[0], "MOT") << "the spelling added last stays";
  for (const char* key : {"zèbre", "Arbre", "ÉTÉ", "été", "b"}) set.Add(key);
  EXPECT_EQ(Elements(set), (std::vector<Chaine>{"Arbre", "b", "MOT", "zèbre", "été"}));
  EXPECT_EQ(set.Find("ZÈBRE"), 3);
  EXPECT_EQ(set.Find("n", 1), 3);
}

}  // namespace
