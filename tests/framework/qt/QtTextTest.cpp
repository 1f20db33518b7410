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
