#include "base/Wildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcard, WholeTextMatches) {
  struct Case { const char* text; const char* pattern; bool like; bool likeNoCase; };
  const Case cases[] = {
      {"INV-2024", "INV-####", true, true},
      {"INV-2024", "INV-###", false, false},  // the text goes on
      {"Paris", "p*S", false, true},
      {"Paris", "Pa?is", true, true},
      {"abc", "[!0-9]*", true, true},
      {"7bc", "[!0-9]*", false, false},
      {"a", "[a`-z]", true, true},
      {"-", "[a`-z]", true, true},
      {"z", "[a`-z]", true, true},
      {"m", "[a`-z]", false, false},
      {"m", "[a-z]", true, true},
      {"M", "[a-z]", false, true},
      {"x", "[]", true, true},
      {"x", "[!]", true, true},
      {"]", "[`]]", true, true},
      {"q", "[a-", false, false},   // a set left open ends with the pattern
      {"b", "[a-c", true, true},
      {"é", "[à-ÿ]", true, true},    // high characters as signed bytes
      {"É", "[à-ÿ]", false, true},
      {"a*b", "a`*b", true, true},
      {"axb", "a`*b", false, false},
      {"ab", "a`", true, true},      // a final escape is any character
      {"ab", "ab*", true, true},
      {"ab", "ab**", false, false},  // only a single trailing '*' matches nothing
      {"abc", "ab**", true, true},
      {"", "*", false, false},       // an empty text never matches
      {"", "", false, false},
      {"abc", "a*c*", true, true},
      {"abcbd", "a*b?", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Chaine(c.text).Like(c.pattern), c.like) << c.text << " ~ " << c.pattern;
    EXPECT_EQ(Chaine(c.text).LikeNoCase(c.pattern), c.likeNoCase) << c.text << " ~ " << c.pattern;
  }
  EXPECT_TRUE(Chaine("xxINV-2024").Like("INV-*", 2));
  EXPECT_FALSE(Chaine("abc").Like("*", 4));
}

TEST(Wildcard, FindingAPart) {
  int position = 99;
  EXPECT_STREQ(Chaine("INV-2024").FindPattern("INV-###", position), "INV-202");
  EXPECT_EQ(position, 0);
  EXPECT_STREQ(Chaine("Total: 12,50 EUR").FindPattern("#*,##", position), "12,50");
  EXPECT_EQ(position, 7);
  EXPECT_TRUE(Chaine("no digits").FindPattern("#", position).IsEmpty());
  EXPECT_EQ(position, -1);
  EXPECT_EQ(Chaine("aXbxc").FindPatternPosition("x", 0, false), 3);
  EXPECT_EQ(Chaine("aXbxc").FindPatternPosition("x", 0, true), 1);
  EXPECT_EQ(Chaine("aXbxc").FindPatternPosition("x", 2, true), 3);
}

TEST(Wildcard, Captures) {
  struct Case { const char* text; const char* pattern; std::vector<const char*> captures; };
  const Case cases[] = {
      {"key=value;x", "*=*;*", {"key", "value", "x"}},
      {"a=b=c", "*=*", {"a", "b=c"}},         // the first '*' takes as little as it can
      {"2024-06-14", "*-*-*", {"2024", "06", "14"}},
      {"ab", "ab*", {""}},
      {"Europe/Paris", "Europe/*", {"Paris"}},
      {"no match", "*=*", {}},
  };
  for (const Case& c : cases) {
    const PTableau<Chaine> captures = Chaine(c.text).GetCaptures(c.pattern);
    ASSERT_EQ(captures.GetSize(), static_cast<int>(c.captures.size())) << c.text;
    for (int i = 0; i < captures.GetSize(); ++i) EXPECT_STREQ(captures[i], c.captures[i]) << c.text;
  }
  EXPECT_EQ(Chaine("KEY=v").GetCapturesNoCase("key=*").GetSize(), 1);

  PTableau<Chaine> captures;
  captures.Add(Chaine("stale"));
  int position = -1;
  EXPECT_STREQ(Chaine("id: ab12 ok").FindPatternCaptures(" *##", position, captures), " ab12");
  EXPECT_EQ(position, 3);
  ASSERT_EQ(captures.GetSize(), 1);  // the array is emptied first
  EXPECT_STREQ(captures[0], "ab");

  Chaine first;
  EXPECT_EQ(Chaine("x: name=Dupont").FindPatternFirstCapture("name=*", first), 3);
  EXPECT_STREQ(first, "Dupont");
}

// Trying every length for every '*' took longer than a minute for eight
// stars and 80 letters.
TEST(Wildcard, ManyStarsOverALongTextAnswerAtOnce) {
  const Chaine letters('a', 300);
  const char* const failing = "*a*a*a*a*a*a*a*a*a*a*b";
  EXPECT_FALSE(letters.Like(failing));
  EXPECT_EQ(letters.FindPatternPosition(failing), -1);
  EXPECT_TRUE(letters.Like("*a*a*a*a*a*a*a*a*a*a"));

  // Each '*' still takes as little as the rest allows; the last one ends
  // the text when the whole text must match.
  const Chaine text = letters + "xbyb";
  EXPECT_TRUE(text.Like("*a*a*a*a*a*a*a*a*b"));
  const PTableau<Chaine> captures = text.GetCaptures("*a*a*a*a*a*a*a*a*b");
  ASSERT_EQ(captures.GetSize(), 9);
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(captures[i], "") << i;
  EXPECT_EQ(captures[8], Chaine('a', 292) + "x");
  PTableau<Chaine> whole;
  EXPECT_EQ(WildcardMatch(text, "*a*a*a*a*a*a*a*a*b", false, true, &whole), 304);
  ASSERT_EQ(whole.GetSize(), 9);
  EXPECT_EQ(whole[8], Chaine('a', 292) + "xby");
}

// Searching tried the whole pattern again from every place of the text.
TEST(Wildcard, SearchingALongTextTriesTheRestOnce) {
  const Chaine letters('a', 300000);
  EXPECT_EQ(letters.FindPatternPosition("a*b"), -1);
  EXPECT_EQ(letters.FindPatternPosition("*a*b"), -1);
  PTableau<Chaine> captures;
  int position = 0;
  EXPECT_STREQ((letters + "xab").FindPatternCaptures("x*b", position, captures), "xab");
  EXPECT_EQ(position, 300000);
  ASSERT_EQ(captures.GetSize(), 1);
  EXPECT_STREQ(captures[0], "a");
  // A NUL ends the text a place sees: the search goes on after it.
  const char withNul[] = "ab\0ab";
  EXPECT_EQ(Chaine(withNul, 5).FindPatternPosition("a*b"), 0);
  EXPECT_EQ(Chaine(withNul, 5).FindPatternPosition("b*b"), -1);
  EXPECT_EQ(Chaine(withNul, 5).FindPatternPosition("a*b", 1), 3);
}

TEST(Wildcard, EscapedTextMatchesItself) {
  Chaine text("50% [off]* `a` #1?");
  Chaine pattern(text);
  pattern.EscapeWildcards();
  EXPECT_STREQ(pattern, "50% `[off]`* ``a`` `#1`?");
  EXPECT_TRUE(text.Like(pattern));
  EXPECT_FALSE(Chaine("50% [off]x `a` #1?").Like(pattern));
}

}  // namespace
