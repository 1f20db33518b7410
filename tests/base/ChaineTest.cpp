#include "base/Chaine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <thread>
#include <vector>

#include "base/BlockStorage.h"
#include "base/EArchive.h"
#include "base/EResources.h"

namespace {

TEST(Chaine, EmptyStringsShareTheStaticBlock) {
  Chaine a;
  Chaine b(a);
  Chaine c(static_cast<const char*>(nullptr));
  Chaine d("x");
  d.Empty();
  EXPECT_EQ(a.GetLength(), 0);
  EXPECT_EQ(a.GetCapacity(), 1);
  for (const Chaine* s : std::initializer_list<const Chaine*>{&b, &c, &d, &Chaine::EmptyString()})
    EXPECT_TRUE(a.SharesBlockWith(*s));
  // Never taken for a private block: a write makes a block of its own.
  const int refs = a.GetRefCount();
  EXPECT_GT(refs, 1);
  a += 'z';
  EXPECT_STREQ(a, "z");
  EXPECT_STREQ(b, "");
  EXPECT_EQ(b.GetRefCount(), refs);
  b.GetBuffer(0)[0] = 0;
  EXPECT_FALSE(b.SharesBlockWith(c));
}

TEST(Chaine, CopyOnWrite) {
  Chaine b("texte partagé");
  Chaine a;
  a = b;
  EXPECT_TRUE(a.SharesBlockWith(b));
  EXPECT_EQ(b.GetRefCount(), 2);
  a.SetAt(0, 'T');
  EXPECT_FALSE(a.SharesBlockWith(b));
  EXPECT_STREQ(a, "Texte partagé");
  EXPECT_STREQ(b, "texte partagé");
  EXPECT_EQ(b.GetRefCount(), 1);
}

TEST(Chaine, SelfAssignmentChangesNoCount) {
  Chaine a("abc");
  Chaine b(a);
  const int refs = a.GetRefCount();
  a = a;
  a = b;
  EXPECT_EQ(a.GetRefCount(), refs);
  a = a.GetString();  // its own characters
  EXPECT_STREQ(a, "abc");
  a = a.GetString() + 1;  // a tail of its own characters
  EXPECT_STREQ(a, "bc");
  EXPECT_STREQ(b, "abc");
}

TEST(Chaine, BuildingFromBuffers) {
  const char raw[] = {'a', 'b', 0, 'c', 0, 0};
  EXPECT_EQ(Chaine(raw, 6).GetLength(), 6);  // zeros kept
  EXPECT_EQ(Chaine(raw, 6, true).GetLength(), 2);
  EXPECT_TRUE(Chaine(nullptr, 3).IsEmpty());
  EXPECT_TRUE(Chaine(raw, 0).IsEmpty());
  EXPECT_STREQ(Chaine('x', 3), "xxx");
  Chaine n;
  n.AssignN("abcdef", 3);
  EXPECT_STREQ(n, "abc");
  n.AssignN("ab", 5);
  EXPECT_STREQ(n, "ab");
}

TEST(Chaine, ZerosInsideTheTextTakePartInEquality) {
  const char x[] = {'a', 0, 'b'};
  const char y[] = {'a', 0, 'c'};
  EXPECT_FALSE(Chaine(x, 3) == Chaine(y, 3));
  EXPECT_EQ(Chaine(x, 3).Compare(Chaine(y, 3)), -1);
  EXPECT_TRUE(Chaine(x, 3) == "a");  // C-string comparison stops at the NUL
}

TEST(Chaine, CompareOrders) {
  struct Case { const char* a; const char* b; int expected; };
  const Case cases[] = {
      {"abc", "abcd", -1},
      {"abcd", "abc", 1},
      {"", "", 0},
      {"abc", "abc", 0},
      {"z", "é", -1},    // bytes above 0x7F sort after ASCII letters
      {"É", "Z", 1},
      {"a", "B", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Chaine(c.a).Compare(Chaine(c.b)), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(Chaine(c.a).CompareBytes(Chaine(c.b)), c.expected);
  }
  Chaine same("même");
  EXPECT_EQ(same.Compare(same), 0);
}

TEST(Chaine, CompositeKeysCompareTheText) {
  // Two equal texts in blocks of their own: pairs and tuples holding them
  // compare equal and sort by text, not by where the blocks lie.
  std::set<std::pair<Chaine, long>> keys;
  keys.insert({Chaine("/dossier/b"), 1});
  keys.insert({Chaine("/dossier/a"), 2});
  const Chaine apart(std::string("/dossier/b").c_str());
  EXPECT_EQ(keys.count({apart, 1}), 1u);
  EXPECT_EQ(keys.begin()->first, "/dossier/a");
  EXPECT_TRUE(std::make_tuple(Chaine("a"), 2) < std::make_tuple(Chaine("b"), 1));
  EXPECT_EQ(Chaine("abc") <=> Chaine("abd"), std::strong_ordering::less);
}

TEST(Chaine, CaseTables) {
  struct Case { const char* a; const char* b; int noCase; int lower; };
  const Case cases[] = {
      {"É", "é", 0, 0},
      {"Í", "í", -1, 0},  // í has no capital in the upper table, Í has a small letter
      {"ÿ", "Ÿ", 1, 1},
      {"Ð", "ð", -1, -1},  // Ð has no small letter in the lower table
      {"ÉCOLE", "école", 0, 0},
      {"abc", "ABD", -1, -1},
      {"a", "Ab", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Chaine(c.a).CompareNoCase(Chaine(c.b)), c.noCase) << c.a << " / " << c.b;
    EXPECT_EQ(Chaine(c.a).CompareLower(Chaine(c.b)), c.lower) << c.a << " / " << c.b;
    EXPECT_EQ(Chaine(c.a).EqualsNoCase(c.b), c.noCase == 0);
  }
  int upperChanges = 0, lowerChanges = 0;
  for (int i = 0; i < 256; ++i) {
    upperChanges += Chaine::UpperTable()[i] != i;
    lowerChanges += Chaine::LowerTable()[i] != i;
  }
  EXPECT_EQ(upperChanges, 53);
  EXPECT_EQ(lowerChanges, 54);
  EXPECT_TRUE(Chaine("é").IsCharNoCase('É'));
  EXPECT_FALSE(Chaine("éé").IsCharNoCase('É'));
}

TEST(Chaine, StartsWith) {
  EXPECT_TRUE(Chaine("Dépôt").StartsWith(Chaine("Dé")));
  EXPECT_FALSE(Chaine("Dé").StartsWith(Chaine("Dépôt")));
  EXPECT_TRUE(Chaine("Dépôt").StartsWithNoCase(Chaine("DÉ")));
  EXPECT_TRUE(Chaine("x").StartsWith(Chaine()));
}

TEST(Chaine, CStringComparisonsUseStrcmpOrder) {
  Chaine s("abc");
  EXPECT_TRUE(s == "abc");
  EXPECT_TRUE("abd" > s);
  EXPECT_TRUE(s < "é");
  EXPECT_TRUE(s != "ab");
  EXPECT_TRUE(s >= "abc");
}

TEST(Chaine, GrowthRequests) {
  struct Case { int capacity; int size; int request; };
  const Case cases[] = {
      {300, 400, 600}, {300, 700, 33468}, {40000, 40001, 72769},
      {64, 100, 100}, {64, 255, 255}, {1, 256, 256 + 32768}, {200, 256, 400},
      // Near 2^31 the step is cut at the largest block, never wrapped.
      {INT32_MAX - 40000, INT32_MAX - 32768, INT32_MAX}, {INT32_MAX - 40000, INT32_MAX - 32767, INT32_MAX},
      {INT32_MAX - 2, INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChaineData::GrowthRequest(c.capacity, c.size), c.request) << c.capacity << " -> " << c.size;
}

// A length that no block can hold fails as exhausted memory does, before
// anything is read, written or given back.
TEST(Chaine, GrowthBeyondTheLargestBlockFailsAndKeepsTheText) {
  EXPECT_THROW(Chaine('x', INT32_MAX), std::bad_alloc);
  const char small[] = "abc";
  EXPECT_THROW(Chaine(small, INT32_MAX), std::bad_alloc);

  Chaine s("abc");
  const Chaine shared(s);
  EXPECT_THROW(s.GetBufferSetLength(INT32_MAX), std::bad_alloc);
  EXPECT_THROW(s.GetBuffer(INT32_MAX), std::bad_alloc);
  EXPECT_THROW(s.AssignBytes(small, INT32_MAX), std::bad_alloc);
  EXPECT_STREQ(s, "abc");
  EXPECT_STREQ(shared, "abc");
  s += "d";
  EXPECT_STREQ(s, "abcd");
}

TEST(Chaine, ResizeReusesOnlyWhenStrictlySmaller) {
  Chaine s('a', 100);  // heap block of exact capacity 101
  ASSERT_EQ(s.GetCapacity(), 101);
  const char* before = s.GetString();
  s.GetBufferSetLength(99);  // size 100 < 101: same block
  EXPECT_EQ(s.GetString(), before);
  s.GetBufferSetLength(100);  // size 101 == capacity: a new block
  EXPECT_NE(s.GetString(), before);
  EXPECT_EQ(s.GetCapacity(), 101);
}

TEST(Chaine, AppendGrowsByTheRule) {
  Chaine s('x', 299);  // capacity 301
  s += Chaine('y', 100);  // size 400 -> twice 301
  EXPECT_EQ(s.GetCapacity(), 602 | 1);
  EXPECT_EQ(s.GetLength(), 399);
  EXPECT_EQ(s[298], 'x');
  EXPECT_EQ(s[299], 'y');
}

TEST(Chaine, ReleaseBuffer) {
  Chaine s;
  char* p = s.GetBuffer(100);
  std::strcpy(p, "court");
  s.ReleaseBuffer();
  EXPECT_STREQ(s, "court");
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_EQ(s.GetCapacity(), BlockStorage::kDefaultCapacity);
  s.GetBuffer(100);
  s.ReleaseBuffer(0);
  EXPECT_TRUE(s.SharesBlockWith(Chaine::EmptyString()));
}

TEST(Chaine, ReleaseBufferGivesAnExactBlock) {
  Chaine s;
  char* p = s.GetBuffer(500);
  std::memset(p, 'z', 300);
  s.ReleaseBuffer(300);
  EXPECT_EQ(s.GetLength(), 300);
  EXPECT_EQ(s.GetCapacity(), 301);
}

TEST(Chaine, Concatenation) {
  Chaine a("Dépôt");
  EXPECT_STREQ(a + Chaine(" principal"), "Dépôt principal");
  EXPECT_STREQ(a + " 1", "Dépôt 1");
  EXPECT_STREQ("Le " + a, "Le Dépôt");
  EXPECT_STREQ('>' + a, ">Dépôt");
  EXPECT_STREQ(a + '!', "Dépôt!");
  EXPECT_TRUE((a + static_cast<const char*>(nullptr)).SharesBlockWith(a));
  EXPECT_TRUE((a + '\0').SharesBlockWith(a));
  EXPECT_EQ((a + Chaine()).GetCapacity(), BlockStorage::kDefaultCapacity);
}

TEST(Chaine, AppendingToItself) {
  Chaine s("abc");
  s += s;
  EXPECT_STREQ(s, "abcabc");
  EXPECT_EQ(s.GetLength(), 6);
  Chaine big('q', 200);
  Chaine copy(big);
  big += big;
  EXPECT_EQ(big.GetLength(), 400);
  EXPECT_EQ(big, Chaine('q', 400));
  EXPECT_EQ(copy, Chaine('q', 200));
  s += s.GetString() + 3;
  EXPECT_STREQ(s, "abcabcabc");
}

TEST(Chaine, CopiesAcrossThreads) {
  Chaine shared('s', 1000);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&shared] {
      for (int i = 0; i < 20000; ++i) {
        Chaine copy(shared);
        Chaine small("petit texte");
        copy = small;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared.GetRefCount(), 1);
}

TEST(Chaine, StringTables) {
  const HRESMODULE module = FindResourceModule("testbase");
  ASSERT_NE(module, nullptr);
  EXPECT_STREQ(Chaine(reinterpret_cast<const char*>(5000)), "Bonjour à tous");
  EXPECT_STREQ(Chaine(5001u, module), "Dépôt principal");
  Chaine s("avant");
  EXPECT_FALSE(s.LoadString(4999));
  EXPECT_TRUE(s.IsEmpty());

  SetResourceUILanguage(0x0807);
  EXPECT_STREQ(Chaine(reinterpret_cast<const char*>(5000)), "Grüezi mitenand");
  EXPECT_STREQ(Chaine(reinterpret_cast<const char*>(5002)), "Seulement en français");  // French fall-back
  Chaine d;
  EXPECT_TRUE(d.LoadUIStringOr(5002, module, Chaine("défaut")) == false);
  EXPECT_STREQ(d, "défaut");
  SetResourceUILanguage(0x040C);

  Chaine e;
  EXPECT_TRUE(e.LoadStringOrDefault(5004, module, 0x0409));
  EXPECT_STREQ(e, "Only in English");
  EXPECT_FALSE(e.LoadStringOrDefault(5003, module, 0x040C));  // present but empty
  EXPECT_TRUE(e.IsEmpty());
  Chaine n("inchangé");
  EXPECT_FALSE(n.LoadNeutralString(5000, module));
  EXPECT_STREQ(n, "inchangé");
}

TEST(Chaine, WideConversion) {
  Chaine s(u"Été ŒUVRE €");
  EXPECT_STREQ(s, "Été ŒUVRE €");
  const Chaine greek(u"\u03B1\u03B2");
  EXPECT_STREQ(greek, "??");
  EXPECT_STREQ(Chaine(u"e\u0301"), "é");  // a combining accent is composed
}

std::vector<uint8_t> Archived(const Chaine& s) {
  std::vector<uint8_t> bytes;
  EArchive ar(EArchive::store, bytes);
  ar << s;
  return bytes;
}

TEST(Chaine, ArchivePrefixes) {
  struct Case { int length; std::vector<uint8_t> prefix; };
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    Chaine s('k', c.length);
    std::vector<uint8_t> bytes = Archived(s);
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;
    EArchive in(EArchive::load, bytes);
    Chaine back("ancien");
    in >> back;
    EXPECT_EQ(back, s) << c.length;
  }
}

TEST(Chaine, ArchiveErrors) {
  // A length beyond the bytes left, up to the largest: refused before any
  // room is taken for it, the string left as it was.
  struct Case { std::vector<uint8_t> bytes; EArchiveException::Cause cause; };
  const Case cases[] = {
      {{0x05, 'a', 'b'}, EArchiveException::endOfFile},
      {{0x03, 'a', 'b'}, EArchiveException::endOfFile},
      {{0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a'}, EArchiveException::endOfFile},
      {{0xFF, 0xFF, 0xFF, 0xF1, 0xFF, 0xFF, 0x7F, 'a'}, EArchiveException::badIndex},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.bytes;
    EArchive in(EArchive::load, bytes);
    Chaine s("ancien");
    try {
      in >> s;
      ADD_FAILURE() << "a short read must throw";
    } catch (const EArchiveException& e) {
      EXPECT_EQ(e.m_cause, c.cause);
    }
    EXPECT_EQ(s, "ancien");
  }
  std::vector<uint8_t> other;
  EArchive loading(EArchive::load, other);
  try {
    loading << Chaine("x");
    FAIL() << "writing to a loading archive must throw";
  } catch (const EArchiveException& e) {
    EXPECT_EQ(e.m_cause, EArchiveException::readOnly);
  }
}

}  // namespace

namespace {

// The word-at-a-time comparison must give the order of the first differing
// byte, wherever it lies relative to the words.
TEST(Chaine, CompareMatchesByteOrderAtEveryPosition) {
  for (int n = 1; n <= 40; ++n) {
    for (int at = 0; at < n; ++at) {
      for (unsigned char low : {0x41, 0x7F, 0xE9}) {
        Chaine a('x', n), b('x', n);
        a.SetAt(at, static_cast<char>(low));
        b.SetAt(at, static_cast<char>(low + 1));
        if (at + 1 < n) a.SetAt(at + 1, 'z');  // a later byte must not decide
        ASSERT_EQ(a.Compare(b), -1) << n << " " << at;
        ASSERT_EQ(b.Compare(a), 1) << n << " " << at;
      }
    }
    ASSERT_EQ(Chaine('q', n).Compare(Chaine('q', n)), 0);
  }
}

}  // namespace

namespace {

TEST(Chaine, CompareLocale) {
  struct Case { const char* a; const char* b; unsigned flags; int expected; };
  const Case cases[] = {
      {"côte", "cote", 0, 1},
      {"élève", "eleve", 2, 0},      // accents ignored
      {"École", "école", 1, 0},      // case ignored
      {"École", "ecole", 1, 1},      // the accent still counts
      {"Zèbre", "abricot", 0, 1},    // letters before case
      {"zèbre", "Zoo", 1, -1},       // byte order would say the opposite
      {"a-b", "ab", 4, 0},           // symbols ignored
  };
  for (const Case& c : cases)
    EXPECT_EQ(Chaine(c.a).CompareLocale(Chaine(c.b), c.flags, 0x040C), c.expected) << c.a << " / " << c.b;
  Chaine same("même");
  EXPECT_EQ(same.CompareLocale(same, 0, 0x040C), 0);
}

}  // namespace
