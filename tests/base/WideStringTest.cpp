#include "base/WideString.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Chaine.h"

namespace {

std::u16string Text(const WideString& w) { return std::u16string(w.GetData(), w.GetLength()); }

TEST(WideString, AccentedLettersRoundTripOneCharacterPerByte) {
  const Chaine narrow("éàçÉœ");
  ASSERT_EQ(narrow.GetLength(), 5);
  const WideString wide(narrow);
  const std::u16string expected = u"éàçÉœ";
  EXPECT_EQ(wide.GetLength(), 5);
  EXPECT_EQ(Text(wide), expected);
  EXPECT_EQ(wide.ToChaine(), narrow);
}

TEST(WideString, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  const char16_t greek[] = u"a\u03A9b";
  EXPECT_STREQ(WideString(greek).ToChaine(), "a?b");
  const char16_t combining[] = u"e\u0301t\u00E9";  // e + acute accent
  EXPECT_STREQ(WideString(combining).ToChaine(), "été");
}

TEST(WideString, EmptyValuesOwnABlock) {
  WideString empty;
  WideString fromNull(static_cast<const char16_t*>(nullptr));
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(fromNull.IsEmpty());
  EXPECT_EQ(empty.GetLength(), 0);
  EXPECT_FALSE(empty.SharesBlockWith(fromNull));
  ASSERT_NE(empty.GetData(), nullptr);
  EXPECT_EQ(empty.GetData()[0], 0);
  EXPECT_EQ(empty.GetData(true), nullptr);
  const WideString text(u"x");
  EXPECT_EQ(text.GetData(true), text.GetData());
  EXPECT_TRUE(WideString(Chaine()).IsEmpty());
}

TEST(WideString, CopiesShareUntilWritten) {
  WideString a(u"partagé");
  WideString b(a);
  WideString c;
  c = a;
  EXPECT_TRUE(a.SharesBlockWith(b));
  EXPECT_TRUE(a.SharesBlockWith(c));
  char16_t* chars = b.GetBuffer(0);
  chars[0] = u'P';
  b.ReleaseBuffer();
  EXPECT_FALSE(a.SharesBlockWith(b));
  EXPECT_EQ(Text(a), u"partagé");
  EXPECT_EQ(Text(b), u"Partagé");
  EXPECT_EQ(Text(c), u"partagé");
}

TEST(WideString, BufferGrowsAndReleaseSetsTheLength) {
  WideString w(u"ab");
  char16_t* chars = w.GetBuffer(6);
  EXPECT_EQ(chars[6], 0);
  EXPECT_EQ(w.GetLength(), 6);
  chars[2] = u'c';
  chars[3] = 0;
  w.ReleaseBuffer();
  EXPECT_EQ(Text(w), u"abc");
  w.GetBuffer(0)[1] = 0;
  w.ReleaseBuffer(1);
  EXPECT_EQ(Text(w), u"a");
  w.SetLength(3);
  EXPECT_EQ(w.GetLength(), 3);
  EXPECT_EQ(w.GetAt(0), u'a');
  EXPECT_EQ(w.GetAt(3), 0);
}

TEST(WideString, AppendingCharactersAndTexts) {
  WideString w(u'-', 3);
  EXPECT_EQ(Text(w), u"---");
  w += u'x';
  w += WideString(u"yz");
  EXPECT_EQ(Text(w), u"---xyz");
  const WideString shared(w);
  const WideString joined = w + u'!';
  EXPECT_EQ(Text(joined), u"---xyz!");
  EXPECT_EQ(Text(shared + joined), u"---xyz---xyz!");
  EXPECT_EQ(Text(w), u"---xyz");
  w += w;  // its own characters
  EXPECT_EQ(Text(w), u"---xyz---xyz");
  // Long enough to leave the fixed-size blocks.
  WideString longer;
  for (int i = 0; i < 200; ++i) longer += static_cast<char16_t>(u'a' + i % 26);
  EXPECT_EQ(longer.GetLength(), 200);
  EXPECT_EQ(longer.GetAt(199), u'a' + 199 % 26);
}

TEST(WideString, AssignFromChaineLeavesOtherCopiesAlone) {
  WideString a(u"avant");
  const WideString copy(a);
  a.AssignFromChaine(Chaine("après"));
  EXPECT_EQ(Text(a), u"après");
  EXPECT_EQ(Text(copy), u"avant");
  a.AssignFromChaine(Chaine());
  EXPECT_TRUE(a.IsEmpty());
  a.Empty();
  EXPECT_TRUE(a.IsEmpty());
}

TEST(WideString, ChaineFromWideText) {
  const char16_t mixed[] = u"Zoë \u20AC \u0416";
  EXPECT_STREQ(Chaine(mixed), "Zoë € ?");
  Chaine s("old");
  s.AssignWide(nullptr);
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
