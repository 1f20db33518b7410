#include <gtest/gtest.h>

#include <functional>

#include "base/Chaine.h"
#include "base/ERtfStateStack.h"

namespace {

TEST(ChaineEdit, EditsByPosition) {
  struct Case { const char* before; std::function<void(Chaine&)> edit; const char* after; };
  const Case cases[] = {
      {"ab", [](Chaine& s) { s.InsertCharAt(5, 'x'); }, "ab   x"},
      {"ab", [](Chaine& s) { s.InsertCharAt(0, 'x'); }, "xab"},
      {"abc", [](Chaine& s) { s.Insert(1, "XY"); }, "aXYbc"},
      {"ab", [](Chaine& s) { s.Insert(4, "Z"); }, "ab  Z"},
      {"ab", [](Chaine& s) { s.Insert(2, "Z"); }, "abZ"},
      {"ab", [](Chaine& s) { s.Insert(1, ""); }, "ab"},
      {"ab", [](Chaine& s) { s.Insert(1, s); }, "aabb"},
      {"abc", [](Chaine& s) { s.Delete(1, 1); }, "ac"},
      {"abc", [](Chaine& s) { s.Delete(1, 10); }, "a"},
      {"abc", [](Chaine& s) { s.Delete(3, 1); }, "abc"},
      {"abc", [](Chaine& s) { s.Delete(0, 3); }, ""},
      {"abc", [](Chaine& s) { s.ReplaceAt(1, 1, "XYZ"); }, "aXYZc"},
      {"abc", [](Chaine& s) { s.ReplaceAt(0, 3, ""); }, ""},
      {"abc", [](Chaine& s) { s.ReplaceAt(2, 9, "Z"); }, "abZ"},  // range brought inside
      {"12", [](Chaine& s) { s.PadLeft(5, '0'); }, "00012"},
      {"123456", [](Chaine& s) { s.PadLeft(5, '0'); }, "123456"},
      {"ab", [](Chaine& s) { s.PadRight(4, '.'); }, "ab.."},
      {"abc", [](Chaine& s) { s.Center(7, '*'); }, "**abc**"},
      {"abc", [](Chaine& s) { s.Center(6, '*'); }, "*abc**"},
      {"abc", [](Chaine& s) { s.Center(2, '*'); }, "abc"},
      {"a\tbc\td", [](Chaine& s) { s.ExpandTabs(4); }, "a   bc  d"},
      {"\t", [](Chaine& s) { s.ExpandTabs(8); }, "        "},
      {"ab      x", [](Chaine& s) { s.CompressTabs(4); }, "ab\t\tx"},
      {"abcd    ", [](Chaine& s) { s.CompressTabs(4); }, "abcd\t"},
      {"abc x", [](Chaine& s) { s.CompressTabs(4); }, "abc\tx"},
      {"ab x", [](Chaine& s) { s.CompressTabs(4); }, "ab x"},
      {"abc", [](Chaine& s) { s.PadToColumn(10, 4); }, "abc\t\t  "},
      {"abc", [](Chaine& s) { s.PadToColumn(4, 4); }, "abc\t"},
      {"abc", [](Chaine& s) { s.PadToColumn(3, 4); }, "abc"},
      {"a\t", [](Chaine& s) { s.PadToColumn(6, 4); }, "a\t  "},
  };
  for (const Case& c : cases) {
    Chaine s(c.before);
    Chaine shared(s);
    c.edit(s);
    EXPECT_STREQ(s, c.after) << "from \"" << c.before << "\"";
    EXPECT_STREQ(shared, c.before);  // copies are never written through
  }
}

TEST(ChaineEdit, TakingCharactersOut) {
  Chaine s("abcd");
  EXPECT_EQ(s.RemoveAt(1), 'b');
  EXPECT_STREQ(s, "acd");
  EXPECT_EQ(s.RemoveAt(3), 0);
  EXPECT_EQ(s.RemoveAt(-1), 0);
  EXPECT_EQ(s.RemoveLast(), 'd');
  EXPECT_STREQ(s, "ac");
  EXPECT_EQ(Chaine().RemoveLast(), 0);

  Chaine t("abcdef");
  EXPECT_STREQ(t.Cut(1, 2), "bc");
  EXPECT_STREQ(t, "adef");
  EXPECT_STREQ(t.Cut(2, 10), "ef");
  EXPECT_STREQ(t, "ad");
  EXPECT_TRUE(t.Cut(2, 1).IsEmpty());
  EXPECT_TRUE(t.Cut(-1, 1).IsEmpty());
  EXPECT_STREQ(t, "ad");
}

TEST(ChaineEdit, DisplayWidth) {
  EXPECT_EQ(Chaine("a\tb").GetDisplayWidth(4), 5);
  EXPECT_EQ(Chaine("\t\t").GetDisplayWidth(4), 8);
  EXPECT_EQ(Chaine("abcd\t").GetDisplayWidth(4), 8);
  EXPECT_EQ(Chaine("").GetDisplayWidth(4), 0);
}

TEST(RtfStateStack, LastInFirstOut) {
  ERtfStateStack stack;
  sRtfState state;
  stack.Pop(state);
  EXPECT_EQ(state.words[0], 1);
  EXPECT_EQ(state.words[1], 1);
  EXPECT_EQ(state.flags & 3, 0u);

  sRtfState bold;
  bold.words[2] = 700;
  bold.flags = 3;
  stack.Push(sRtfState());
  stack.Push(bold);
  EXPECT_EQ(stack.GetCount(), 2);
  stack.Pop(state);
  EXPECT_EQ(state.words[2], 700);
  EXPECT_EQ(state.flags, 3u);
  stack.Push(bold);
  stack.DropHead();
  stack.Pop(state);
  EXPECT_EQ(state.flags, 0u);
  EXPECT_EQ(stack.GetCount(), 0);
  stack.Push(bold);
  stack.RemoveAll();
  EXPECT_EQ(stack.GetCount(), 0);
}

}  // namespace
