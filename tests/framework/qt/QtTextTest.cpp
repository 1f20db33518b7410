#include "framework/qt/QtText.h"

#include <gtest/gtest.h>

TEST(QtText, RoundTripThroughQString) {
  const Chaine text("Dépôt « principal » – 12 €");
  const QString q = ToQString(text);
  EXPECT_EQ(q, QString::fromUtf16(u"Dépôt « principal » – 12 €"));
  EXPECT_EQ(FromQString(q), text);
  // Outside the assertion: its text is also made a narrow literal.
  const Chaine greek = FromQString(QString::fromUtf16(u"\u03A9mega"));
  EXPECT_STREQ(greek, "?mega");
}

#include "framework/qt/CsvText.h"

// A cell keeps its text unless a spreadsheet would take it for a formula
// (a quote before it) or it holds a separator, a quote or a line break
// (quotes around it, its quotes doubled); a negative number stays a number.
TEST(CsvText, CellsEscapedAsSpreadsheetsRead) {
  const struct {
    const char16_t* text;
    const char16_t* cell;
  } cases[] = {
      {u"", u""},
      {u"abc", u"abc"},
      {u"-12", u"-12"},
      {u"-3,50", u"-3,50"},
      {u"-3.5", u"-3.5"},
      {u"-3.", u"'-3."},
      {u"-", u"'-"},
      {u"-a", u"'-a"},
      {u"-1-2", u"'-1-2"},
      {u"-1,2,3", u"'-1,2,3"},
      {u"-\u0661\u0662", u"'-\u0661\u0662"},
      {u"=SUM(A1)", u"'=SUM(A1)"},
      {u"+1", u"'+1"},
      {u"@x", u"'@x"},
      {u"\tx", u"'\tx"},
      {u"a;b", u"\"a;b\""},
      {u"say \"hi\"", u"\"say \"\"hi\"\"\""},
      {u"two\nlines", u"\"two\nlines\""},
      {u"-12\n", u"\"-12\n\""},
      {u"=a;b", u"\"'=a;b\""},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(CsvCell(text), QString::fromUtf16(c.cell)) << text.toStdString();
    QString line = QStringLiteral("x");
    AppendCsvCell(line, text, false);
    EXPECT_EQ(line, QStringLiteral("x;") + QString::fromUtf16(c.cell)) << text.toStdString();
  }
  EXPECT_EQ(CsvLine({QStringLiteral("a"), QStringLiteral("-1"), QStringLiteral("b;c")}), QStringLiteral("a;-1;\"b;c\"\n"));
}
