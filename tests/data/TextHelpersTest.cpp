// Small texts: hours, durations, number marks, fixed-width field repairs,
// blanks, addresses.
#include "data/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/SystemHelpers.h"

namespace {

TEST(FormatHoursMinutes, HoursInSixCharactersMinutesAsTwoDigits) {
  const struct {
    double hours;
    const char* expected;
  } cases[] = {
      {-1.5, "    -1h30"},  {2.25, "     2h15"},   {0, ""},           {-0.5, "    -0h30"},
      {100.75, "   100h45"}, {999999, ""},        {-999999.5, ""},   {999998.5, "999998h30"},
      // Minutes that round to 60 make the next hour.
      {1.9999, "     2h00"}, {-1.9999, "    -2h00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatHoursMinutes(c.hours), c.expected) << c.hours;
}

TEST(DurationText, FromMillisecondsToDays) {
  const struct {
    double seconds;
    const char* expected;
  } cases[] = {{90, "01:30"}, {25 * 3600, "1j 01:00:00"}, {2 * 3600 + 5, "02:00:05"}, {59 * 60 + 59.9, "59:59"}};
  for (const auto& c : cases) {
    int64_t start;
    PerfCounterSeconds(start, true);
    start -= static_cast<int64_t>(c.seconds * 1e9);
    EXPECT_EQ(DurationText(start), c.expected) << c.seconds;
  }
  int64_t start;
  PerfCounterSeconds(start, true);
  const Chaine shortOne = DurationText(start - 12'000'000);
  EXPECT_TRUE(shortOne.Like("12.*ms")) << shortOne.GetString();
  const Chaine seconds = DurationText(start - 4'500'000'000);
  EXPECT_TRUE(seconds.Like("4.5*s")) << seconds.GetString();
  EXPECT_EQ(DurationText(start + 1'000'000'000'000), "-");  // not yet begun
}

TEST(DecimalPointToComma, TrailingZerosGoOnlyInModeMinusOne) {
  const struct {
    const char* text;
    int mode;
    const char* expected;
  } cases[] = {{"12.500", -1, "12,5"}, {"12.000", -1, "12"}, {"12.500", 0, "12,500"},
               {"1500", -1, "1500"},   {"0.05", -1, "0,05"}, {"1.2.3", 0, "1,2.3"}};
  for (const auto& c : cases) {
    Chaine text(c.text);
    DecimalPointToComma(text, c.mode);
    EXPECT_EQ(text, c.expected) << c.text << " " << c.mode;
  }
}

TEST(FixedWidthFields, AsterisksZerosPaddingAndCapitals) {
  char amount[] = "    -12.50 EUR";
  FillWithAsterisks(amount, 14);
  EXPECT_STREQ(amount, "****-12.50****");

  char code[] = "AB-12 x.y/\xE9";
  ZeroNonAlnum(code, static_cast<int>(std::strlen(code)));
  EXPECT_STREQ(code, "AB012 x.y00");

  char number[8] = "123";
  PadLeftWithZeros(number, 6);
  EXPECT_STREQ(number, "000123");
  char longer[8] = "1234567";
  PadLeftWithZeros(longer, 6);
  EXPECT_STREQ(longer, "1234567");

  char name[8] = "\xe9t\xe9 ab";
  UppercaseBuffer(name, 8);
  EXPECT_STREQ(name, "\xc9T\xc9 AB");
  char cut[] = "abcdef";
  UppercaseBuffer(cut, 4);
  EXPECT_STREQ(cut, "ABC");
  char whole[] = "abcdef";
  UppercaseBuffer(whole, -1);
  EXPECT_STREQ(whole, "ABCDEF");
}

TEST(NormalizeBlanks, TabsRunsAndEnds) {
  Chaine text("\t  Rue   de la\tPaix  ");
  EXPECT_FALSE(NormalizeBlanks(text));
  EXPECT_EQ(text, "Rue de la Paix");
  EXPECT_TRUE(NormalizeBlanks(text));

  char buffer[] = " a  b ";
  EXPECT_FALSE(NormalizeBlanksInPlace(buffer));
  EXPECT_STREQ(buffer, "a b");
  EXPECT_EQ(std::memcmp(buffer, "a b\0\0\0", 7), 0);  // the old length zero-filled
  char clean[] = "a b";
  EXPECT_TRUE(NormalizeBlanksInPlace(clean));
}

TEST(IsUrl, KnownBeginningsIgnoringCase) {
  for (const char* url : {"http://a", "HTTPS://b", "WWW.exemple.fr", "ftp:x", "www"}) EXPECT_TRUE(IsUrl(url)) << url;
  for (const char* other : {"mailto:a@b", "file:///x", " www.a", "ww.a"}) EXPECT_FALSE(IsUrl(other)) << other;
}

TEST(SplitAddressLines, OwnLinesOrWrappedText) {
  char l1[39], l2[39], l3[39];
  SplitAddressLines("12 rue des Lilas\r\nBatiment B\r\nEscalier 3", l1, l2, l3);
  EXPECT_STREQ(l1, "12 rue des Lilas");
  EXPECT_STREQ(l2, "Batiment B");
  EXPECT_STREQ(l3, "Escalier 3");

  const std::string words = "Residence des Grands Chenes, batiment principal, escalier nord, porte 12, code 4567";
  ASSERT_GT(words.size(), 38u);
  SplitAddressLines(words.c_str(), l1, l2, l3);
  for (const char* line : {l1, l2, l3}) {
    EXPECT_LE(std::strlen(line), 38u);
    EXPECT_GT(std::strlen(line), 0u);
  }
  EXPECT_EQ(std::string(l1) + " " + l2 + " " + l3, words);

  // Four lines are joined and wrapped again, whatever ends them.
  for (const char* four : {"A\r\nB\r\nC\r\nD", "A\nB\nC\nD", "A\rB\rC\rD", "A\r\nB\nC\rD"}) {
    SplitAddressLines(four, l1, l2, l3);
    EXPECT_STREQ(l1, "A B C D") << four;
    EXPECT_STREQ(l2, "") << four;
  }
  SplitAddressLines("Rue A\nRue B\nVille C\nPays D", l1, l2, l3);
  EXPECT_STREQ(l1, "Rue A Rue B Ville C Pays D");
  // Three lines ended by LF or CR alone stay three lines.
  for (const char* three : {"Rue A\nVille B\nPays C", "Rue A\rVille B\rPays C"}) {
    SplitAddressLines(three, l1, l2, l3);
    EXPECT_STREQ(l1, "Rue A") << three;
    EXPECT_STREQ(l2, "Ville B") << three;
    EXPECT_STREQ(l3, "Pays C") << three;
  }

  // One line that fits, as it is.
  const std::string full(38, 'x');
  for (const std::string& one : {std::string("  8 place du Marche "), full}) {
    SplitAddressLines("A\nB\nC", l1, l2, l3);
    SplitAddressLines(one.c_str(), l1, l2, l3);
    EXPECT_EQ(std::string(l1), one);
    EXPECT_STREQ(l2, "");
    EXPECT_STREQ(l3, "");
  }
  // A shorter address leaves no line of the previous one behind.
  SplitAddressLines("", l1, l2, l3);
  EXPECT_STREQ(l1, "");
  EXPECT_STREQ(l2, "");
  EXPECT_STREQ(l3, "");
}

}  // namespace
