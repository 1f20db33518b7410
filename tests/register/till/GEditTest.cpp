// The register's value edit: the text of each type of bound value, and an
// edit that keeps the caret's selection when its value is shown again.
#include "register/till/GEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <string>

#include "base/ETimeStamp.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "framework/orvasse/EDate.h"
#include "tests/fixtures/QtWindows.h"

namespace gedit_test {

template <class T>
std::string Texte(int16_t type, T valeur, int decimales = 2, int format = 0) {
  Chaine texte("inchangé");
  EXPECT_TRUE(GEdit::ValueInString(type, &valeur, sizeof valeur, decimales, format, texte));
  return texte.GetString();
}

TEST(GEdit, EachTypeOfValueHasItsText) {
  EXPECT_EQ(Texte<uint32_t>(6, 0), "");
  EXPECT_EQ(Texte<uint32_t>(6, 7), "7");
  EXPECT_EQ(Texte<uint32_t>(18, 4000000000u), "4000000000");
  EXPECT_EQ(Texte<int32_t>(1, 0), "");
  EXPECT_EQ(Texte<int32_t>(22, -12), "-12");
  EXPECT_EQ(Texte<int64_t>(26, -5), "-5");
  EXPECT_EQ(Texte<int64_t>(26, 0), "");
  EXPECT_EQ(Texte<uint64_t>(27, 18000000000000000000ull), "18000000000000000000");
  EXPECT_EQ(Texte<uint8_t>(14, 0), "");
  EXPECT_EQ(Texte<uint8_t>(19, 255), "255");
  EXPECT_EQ(Texte<int16_t>(15, -3), "-3");
  EXPECT_EQ(Texte<uint16_t>(16, 65535), "65535");
  EXPECT_EQ(Texte<double>(2, 12.345, 2), "12,35");
  EXPECT_EQ(Texte<double>(2, 0, 3), "0,000") << "a double shows its zero";
  EXPECT_EQ(Texte<float>(23, 1.5f, 1), "1,5");
  EXPECT_EQ(Texte<int32_t>(12, 0), "");
  EXPECT_EQ(Texte<int32_t>(12, 1250, 2), "1,25");  // thousandths
  EXPECT_EQ(Texte<int64_t>(20, 25000000, 1), "2,5");  // ten-millionths
  EXPECT_EQ(Texte<int64_t>(29, 123456, 2), "12,35");  // four decimals
  EXPECT_EQ(Texte<sTime>(5, sTime(9, 5, 30)), "09:05");
  EXPECT_EQ(Texte<ETimeStamp>(28, ETimeStamp()), "");

  const sDate date(15, 1, 2024);
  EXPECT_EQ(Texte<sDate>(4, date), EDate(date).DateToString(229).GetString()) << "without a format: 229";
  EXPECT_EQ(Texte<sDate>(4, date, 0, 1), "240115");

  char texte[8] = "abc";
  Chaine t;
  ASSERT_TRUE(GEdit::ValueInString(0, texte, sizeof texte, 0, 0, t));
  EXPECT_STREQ(t.GetString(), "abc");
  char fixe[6] = {'a', 'b', ' ', ' ', ' ', ' '};
  ASSERT_TRUE(GEdit::ValueInString(7, fixe, sizeof fixe, 0, 0, t));
  EXPECT_STREQ(t.GetString(), "ab");
  char plein[3] = {'x', 'y', 'z'};  // no terminating zero: its width bounds it
  ASSERT_TRUE(GEdit::ValueInString(9, plein, sizeof plein, 0, 0, t));
  EXPECT_STREQ(t.GetString(), "xyz");
  ASSERT_TRUE(GEdit::ValueInString(21, "Q", 1, 0, 0, t));
  EXPECT_STREQ(t.GetString(), "Q");
}

TEST(GEdit, AnUnboundControlChangesNothing) {
  Chaine texte("tel quel");
  const int32_t valeur = 7;
  EXPECT_FALSE(GEdit::ValueInString(GEdit::kNonLie, &valeur, sizeof valeur, 0, 0, texte));
  EXPECT_STREQ(texte.GetString(), "tel quel");
}

TEST(GEdit, ShowingTheValueAgainKeepsTheSelection) {
  EnsureQt();
  GEdit edit(4566, nullptr);
  edit.Bind(EFieldDesc{2, 0, 8, 2});
  double montant = 123.5;
  EControl::SetOrigin(&edit, &montant);
  EXPECT_EQ(edit.text().toStdString(), "123,50");
  edit.setSelection(1, 2);
  montant = 987.25;
  edit.UpdateFromRecord();
  EXPECT_EQ(edit.text().toStdString(), "987,25");
  EXPECT_EQ(edit.selectionStart(), 1);
  EXPECT_EQ(edit.selectedText().toStdString(), "87");
}

}  // namespace gedit_test
