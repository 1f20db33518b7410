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
