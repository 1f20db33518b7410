#include "base/EAssociative.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/ESortedMap.h"
#include "base/FDictionnary.h"

namespace {

template <class Map>
std::vector<typename Map::KeyType> Keys(const Map& map) {
  std::vector<typename Map::KeyType> keys;
  for (int i = 0; i < map.GetSize(); ++i) keys.push_back(map[i].key);
  return keys;
}

std::vector<Chaine> Texts(std::initializer_list<const char*> texts) {
  return std::vector<Chaine>(texts.begin(), texts.end());
}

FSortedMap<int, int> SortedTens() {
  FSortedMap<int, int> map;
  for (int key : {40, 10, 50, 30, 20}) map.SetAt(key, key);
  return map;
}

struct FindCase {
  int key;
  int mode;
  int result;
  int size;  // after the call
};

// Keys 10, 20, 30, 40, 50.
const FindCase kSortedCases[] = {
    {30, 0, 2, 5}, {30, 1, 2, 5}, {30, 2, 2, 5}, {30, 3, 2, 5}, {30, 4, 2, 5},
    {10, 0, 0, 5}, {10, 2, 0, 5}, {50, 0, 4, 5}, {50, 1, 4, 5},
    // Between two keys.
    {25, 0, -1, 5}, {25, 1, 2, 5}, {25, 2, 1, 5}, {25, 3, 2, 6}, {25, 4, 2, 5}, {25, 5, -1, 5},
    {15, 1, 1, 5}, {15, 2, 0, 5}, {15, 3, 1, 6}, {45, 1, 4, 5}, {45, 2, 3, 5}, {45, 3, 4, 6},
    // Below every key.
    {5, 0, -1, 5}, {5, 1, 0, 5}, {5, 2, -1, 5}, {5, 3, 0, 6}, {5, 4, 0, 5},
    // Above every key.
    {55, 0, -1, 5}, {55, 1, -1, 5}, {55, 2, 4, 5}, {55, 3, 5, 6}, {55, 4, 4, 5},
};

TEST(SortedMap, FindModesDoNotDependOnTheCursor) {
  // -1: a fresh map; otherwise the cursor is first left on that index.
  for (int start = -1; start < 5; ++start) {
    for (const FindCase& c : kSortedCases) {
      FSortedMap<int, int> map = SortedTens();
      if (start >= 0) {
        ASSERT_EQ(map.Find((start + 1) * 10), start);
      }
      EXPECT_EQ(map.Find(c.key, c.mode), c.result)
          << "key " << c.key << " mode " << c.mode << " cursor " << start;
      EXPECT_EQ(map.GetCursor(), c.result);
      EXPECT_EQ(map.GetSize(), c.size);
      if (c.size == 6) {
        EXPECT_EQ(map[c.result].key, c.key);
        EXPECT_EQ(map[c.result].value, 0);
      }
      const std::vector<int> keys = Keys(map);
      EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    }
  }
}

TEST(SortedMap, EmptyMap) {
  for (int mode : {0, 1, 2, 4}) {
    FSortedMap<int, int> map;
    EXPECT_EQ(map.Find(7, mode), -1) << mode;
    EXPECT_EQ(map.GetCursor(), -1);
  }
  FSortedMap<int, int> map;
  EXPECT_EQ(map.Find(7, 3), 0);
  EXPECT_EQ(map.GetCursor(), 0);
  EXPECT_EQ(map.GetSize(), 1);
}

TEST(LinearMap, FindModes) {
  const FindCase cases[] = {
      {10, 0, 1, 3}, {10, 4, 1, 3}, {50, 3, 2, 3},
      {20, 0, -1, 3}, {20, 1, -1, 3}, {20, 2, -1, 3}, {20, 3, 3, 4}, {20, 4, 2, 3},
  };
  for (const FindCase& c : cases) {
    FAssociative<int, int> map;
    for (int key : {30, 10, 50}) map.SetAt(key, key);
    EXPECT_EQ(map.Find(c.key, c.mode), c.result) << "key " << c.key << " mode " << c.mode;
    EXPECT_EQ(map.GetCursor(), c.result);
    EXPECT_EQ(map.GetSize(), c.size);
  }
  FAssociative<int, int> empty;
  EXPECT_EQ(empty.Find(1, 4), -1);
  EXPECT_EQ(empty.Find(1, 3), 0);
}

TEST(TextMaps, CaseRules) {
  const char* words[] = {"mot", "Nappe", "MOT", "lac"};
  FDictionnary<int> withCase;
  FDictionnaryNoCase<int> noCase;
  FDictionnaryNCS<int> ncs;
  FNamedArray<int> named;
  FNamedArrayNoCase<int> namedNoCase;
  ESortedMap<EPair<Chaine, int>> bytes;
  for (int i = 0; i < 4; ++i) {
    withCase.SetAt(words[i], i);
    noCase.SetAt(words[i], i);
    ncs.SetAt(words[i], i);
    named.SetAt(words[i], i);
    namedNoCase.SetAt(words[i], i);
    bytes.SetAt(words[i], i);
  }
  EXPECT_EQ(Keys(withCase), Texts({"MOT", "Nappe", "lac", "mot"}));
  EXPECT_EQ(Keys(bytes), Texts({"MOT", "Nappe", "lac", "mot"}));
  EXPECT_EQ(Keys(ncs), Texts({"lac", "MOT", "mot", "Nappe"}));
  EXPECT_EQ(Keys(named), Texts({"mot", "Nappe", "MOT", "lac"}));
  // Without case the first spelling stays, with the last value.
  EXPECT_EQ(Keys(noCase), Texts({"lac", "mot", "Nappe"}));
  EXPECT_EQ(*noCase.Lookup("Mot"), 2);
  EXPECT_EQ(Keys(namedNoCase), Texts({"mot", "Nappe", "lac"}));
  EXPECT_EQ(*namedNoCase.Lookup("MOt"), 2);
  EXPECT_EQ(named.Lookup("Mot"), nullptr);

  // Accented capitals are the same letters without case.
  noCase.SetAt("été", 7);
  EXPECT_EQ(noCase.Find("ÉTÉ"), noCase.Find("été"));
  EXPECT_EQ(*noCase.Lookup("Été"), 7);
  EXPECT_EQ(noCase.GetSize(), 4);
}

TEST(SortedMap, RenameKey) {
  struct Case {
    int from;
    int to;
    bool renamed;
    int index;  // of the renamed element
  };
  const Case cases[] = {
      {10, 50, true, 3},  // the smallest becomes the greatest
      {40, 5, true, 0},   {20, 35, true, 2}, {30, 15, true, 1},
      {20, 25, true, 1},  {20, 15, true, 1},  // same place
      {20, 30, false, -1},  // to an existing key
      {20, 20, false, -1}, {99, 1, false, -1},
  };
  for (const Case& c : cases) {
    FSortedMap<int, int> map;
    for (int key : {10, 20, 30, 40}) map.SetAt(key, key);
    EXPECT_EQ(map.RenameKey(c.from, c.to), c.renamed) << c.from << "->" << c.to;
    const std::vector<int> keys = Keys(map);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(map.GetSize(), 4);
    if (c.renamed) {
      EXPECT_EQ(map.Find(c.to), c.index);
      EXPECT_EQ(map[c.index].value, c.from);
      EXPECT_EQ(map.Find(c.from), -1);
    } else {
      EXPECT_EQ(keys, (std::vector<int>{10, 20, 30, 40}));
    }
  }
}

TEST(LinearMap, RenameKeyKeepsThePlace) {
  FNamedArray<int> map;
  map.SetAt("b", 1);
  map.SetAt("a", 2);
  EXPECT_TRUE(map.RenameKey("b", "z"));
  EXPECT_EQ(Keys(map), Texts({"z", "a"}));
  EXPECT_FALSE(map.RenameKey("z", "a"));
  EXPECT_FALSE(map.RenameKey("b", "c"));
  FNamedArrayNoCase<int> noCase;
  noCase.SetAt("a", 1);
  EXPECT_FALSE(noCase.RenameKey("a", "A")) << "the new key is already there";
}

// Counts the comparisons made by the searches.
template <class Map>
struct Counting : Map {
  mutable int compares = 0;
  int Compare(const Chaine& key, const EPair<Chaine, int>& element) const override {
    ++compares;
    return Map::Compare(key, element);
  }
};

template <class Map>
void ExpectRepeatedLookUpComparesOnce() {
  Counting<Map> map;
  for (const char* key : {"d", "b", "f", "a", "c", "e", "g"}) map.SetAt(key, 1);
  ASSERT_GE(map.Find("c"), 0);
  map.compares = 0;
  EXPECT_NE(map.Lookup("c"), nullptr);
  EXPECT_EQ(map.compares, 1);
}

TEST(Maps, RepeatedLookUpComparesOnce) {
  ExpectRepeatedLookUpComparesOnce<FDictionnary<int>>();
  ExpectRepeatedLookUpComparesOnce<FNamedArray<int>>();
}

TEST(Maps, CursorRules) {
  FDictionnary<int> map;
  map.SetAt("a", 1);
  map.SetAt("b", 2);
  map.SetAt("c", 3);
  EXPECT_EQ(map.GetCursor(), 2);
  EXPECT_FALSE(map.RemoveKey("x"));
  EXPECT_EQ(map.GetSize(), 3);
  EXPECT_EQ(map.GetCursor(), -1);
  EXPECT_EQ(map.Lookup("x"), nullptr);
  EXPECT_EQ(map.GetSize(), 3) << "Lookup inserts nothing";
  EXPECT_TRUE(map.RemoveKey("b"));
  EXPECT_EQ(map.GetCursor(), -1);
  EXPECT_EQ(Keys(map), Texts({"a", "c"}));

  // A cursor left past the end by a removal by index is not used.
  for (int i = 0; i < 2; ++i) {
    FNamedArray<int> linear;
    FDictionnary<int> sorted;
    linear.SetAt("a", 1);
    linear.SetAt("b", 2);
    sorted.SetAt("a", 1);
    sorted.SetAt("b", 2);
    linear.RemoveAt(1);
    sorted.RemoveAt(1);
    EXPECT_EQ(linear.Find("b", i ? 3 : 0), i ? 1 : -1);
    EXPECT_EQ(sorted.Find("b", i ? 3 : 0), i ? 1 : -1);
  }
}

TEST(Maps, ValuesByKey) {
  FDictionnaryNoCase<Chaine> map;
  map.GetAt("Ville") = "Genève";
  EXPECT_EQ(map.GetSize(), 1);
  map.SetAt("VILLE", "Lausanne");
  EXPECT_EQ(map.GetSize(), 1);
  EXPECT_EQ(*map.Lookup("ville"), "Lausanne");
  EXPECT_TRUE(map.GetAt("Pays").IsEmpty());
  EXPECT_EQ(map.GetSize(), 2);
}

TEST(Maps, LookUpSeparatesASharedCopy) {
  FDictionnary<int> a;
  a.SetAt("a", 1);
  FDictionnary<int> b = a;
  EXPECT_EQ(a.GetStorage(), b.GetStorage());
  b.Find("a");
  EXPECT_NE(a.GetStorage(), b.GetStorage());
  *b.Lookup("a") = 2;
  EXPECT_EQ(*a.Lookup("a"), 1);
}

}  // namespace
