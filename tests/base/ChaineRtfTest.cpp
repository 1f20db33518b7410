#include <gtest/gtest.h>

#include "base/Chaine.h"

namespace {

const char kHeader[] =
    "\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman Arial;}}\\f0\\fs20 ";

Chaine Plain(const char* rtf) {
  Chaine s(rtf);
  s.RtfToPlainText();
  return s;
}

TEST(ChaineRtf, PlainTextToRtf) {
  Chaine s("A\r\nB {é}\tx\\");
  s.PlainTextToRtf();
  EXPECT_EQ(s, Chaine("{\\rtf1") + kHeader + "A\\par B \\{\\'e9\\}\\tab x\\\\\\par }");
  Chaine custom("z");
  custom.PlainTextToRtf("\\ansi ");
  EXPECT_STREQ(custom, "{\\rtf1\\ansi z\\par }");
}

TEST(ChaineRtf, RoundTripThroughPlainText) {
  const char* texts[] = {"Dépôt principal", "Ligne 1\r\nLigne 2\r\n\r\nLigne 4", "{accolades} et \\",
                         "Prix : 12 €", ""};
  for (const char* text : texts) {
    Chaine s(text);
    s.PlainTextToRtf().RtfToPlainText();
    EXPECT_STREQ(s, text);
  }
}

TEST(ChaineRtf, DocumentsToText) {
  struct Case { const char* rtf; const char* text; };
  const Case cases[] = {
      {"{\\rtf1 Hello\\par World\\par }", "Hello\r\nWorld"},
      {"{\\rtf1 A\\par\\par B}", "A\r\n\r\nB"},
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}{\\stylesheet{x}}{\\*\\generator W;}Text}", "Text"},
      {"{\\rtf1 a\\'20b\\~c}", "ab c"},
      {"{\\rtf1 \\'e9t\\'e9}", "été"},
      {"{\\rtf1 x\\tab y\\line z\\endash\\bullet\\lquote\\ldblquote}", "x\ty\r\nz-*'\""},
      {"{\\rtf1 \\caps abc\\plain d}", "ABCd"},
      {"{\\rtf1 a\\bin3 xyzb}", "ab"},
      {"not rtf at all", ""},
      {"{\\rtf1 unbalanced}}} end", "unbalanced"},  // text after the outer group is dropped
      {"{\\rtf1 cut at \\", "cut at "},
      {"{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt click}} now}",
       "see https://example.org now"},
      {"{\\rtf1 p {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}} q}", "p 3 q"},
      {"{\\rtf1 {\\header Top}Body{\\footer Bottom}}", "Top\r\n\r\nBody\r\n\r\nBottom"},
  };
  for (const Case& c : cases) EXPECT_STREQ(Plain(c.rtf), c.text) << c.rtf;
}

TEST(ChaineRtf, Footnotes) {
  EXPECT_STREQ(Plain("{\\rtf1 Text{\\footnote Source}.}"),
               "Text (cf note n°1) .\r\n\r\nNotes :\r\n1.__  Source\r\n\r\n");
}

TEST(ChaineRtf, TableRowsBecomeColumns) {
  // Cells of 1440 and 2880 twips: 16 characters each, 15 of text and '|'.
  EXPECT_STREQ(Plain("{\\rtf1 \\trowd\\cellx1440\\cellx2880\\intbl ab\\cell cd\\cell\\row after}"),
               "|ab             |cd             |\r\nafter");
  // A text longer than its cell is wrapped on several lines.
  EXPECT_STREQ(Plain("{\\rtf1 \\trowd\\cellx450\\intbl one two\\cell\\row}"), "|one |\r\n|two |\r\n");
}

// Cells and boundaries out of place or out of measure: a cell ended before
// the document read past the cells' array, a boundary of two billion twips
// made every cell 23.8 million characters wide.
TEST(ChaineRtf, TablesOutOfMeasureAreLaidOutWithinARow) {
  EXPECT_STREQ(Plain("\\cell{\\cell}"), "");
  EXPECT_STREQ(Plain("\\cell{\\intbl x\\cell\\row}"), "|         |x        |\r\n");
  // A refused boundary leaves the cell the width of a cell without one.
  const struct {
    const char* boundary;
    const char* plain;
  } boundaries[] = {
      {"\\cellx2147483647", "|a        |\r\n"},
      {"\\cellx99999999999", "|a        |\r\n"},
      {"\\cellx-90", "|a        |\r\n"},
      {"\\cellx31681", "|a        |\r\n"},
      {"\\cellx270", "|a |\r\n"},
  };
  for (const auto& b : boundaries)
    EXPECT_STREQ(Plain((Chaine("{\\rtf1 \\trowd") + b.boundary + "\\intbl a\\cell\\row}").GetString()), b.plain)
        << b.boundary;
  // The widest row: 31,680 twips, 352 characters, which cells past it do not widen.
  EXPECT_EQ(Plain("{\\rtf1 \\trowd\\cellx31680\\intbl a\\cell\\row}"), "|a" + Chaine(' ', 350) + "|\r\n");
  EXPECT_EQ(Plain("{\\rtf1 \\trowd\\cellx31680\\cellx0\\cellx31680\\intbl a\\cell b\\cell c\\cell\\row}"),
            "|a" + Chaine(' ', 350) + "|b|c|\r\n");

  // A row holds 63 cells; the text of further cells is dropped. Cells of
  // 10 characters fill the 352 of the widest row by the 36th: the others
  // show their text alone.
  Chaine cells("{\\rtf1 \\trowd\\intbl ");
  for (int i = 0; i < 100; ++i) cells += "x\\cell ";
  Chaine expected("|");
  for (int i = 0; i < 63; ++i) expected += i < 35 ? "x        |" : "x|";
  EXPECT_EQ(Plain((cells + "\\row}").GetString()), expected + "\r\n");
}

// Lines were taken off the front of the rest of a cell one by one, which
// cost the square of the cell's length: most of a minute for a megabyte in
// a column of one character, over an hour for ten.
TEST(ChaineRtf, ALongCellInANarrowColumnIsLaidOutInOnePass) {
  Chaine rtf("{\\rtf1 \\trowd\\cellx180\\intbl ");
  for (int i = 0; i < 250000; ++i) rtf += "abcd";
  rtf += "\\line ab\\cell\\row}";
  const Chaine plain = Plain(rtf.GetString());
  ASSERT_EQ(plain.GetLength(), 1000002 * 5);
  EXPECT_STREQ(plain.Left(10), "|a|\r\n|b|\r\n");
  EXPECT_STREQ(plain.Right(10), "|a|\r\n|b|\r\n");
}

TEST(ChaineRtf, Fragments) {
  Chaine s("Nom \\'e9l\\'e8ve");
  s.RtfFragmentToPlainText();
  EXPECT_STREQ(s, "Nom élève");
}

TEST(ChaineRtf, IsRtf) {
  EXPECT_TRUE(Chaine("  {\\rtf1\\ansi x}").IsRtf());
  EXPECT_TRUE(Chaine("\r\n\t{\\rtf1").IsRtf());
  EXPECT_FALSE(Chaine("  {\\RTF1\\ansi x}").IsRtf());
  EXPECT_FALSE(Chaine("{\\rtf").IsRtf());
  EXPECT_FALSE(Chaine().IsRtf());
}

}  // namespace
