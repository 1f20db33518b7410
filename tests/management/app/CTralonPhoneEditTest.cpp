#include "management/app/CTralonPhoneEdit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/fixtures/QtWindows.h"


TEST(CTralonPhoneEdit, ShowsTheFieldAndWritesAtMostItsSizeLessOne) {
  EnsureQt();
  char record[24];
  std::memset(record, 0, sizeof record);
  std::memcpy(record, "0123456789", 10);
  record[20] = 'X';  // the next field
  CTralonPhoneEdit edit;
  edit.AttachField(record, 20);
  EXPECT_EQ(edit.text(), QString("0123456789"));
  EXPECT_EQ(edit.maxLength(), 19);

  EXPECT_TRUE(edit.Validate("0102030405060708091011121"));
  EXPECT_EQ(std::string(record, 19), "0102030405060708091");
  EXPECT_EQ(record[19], '\0');
  EXPECT_EQ(record[20], 'X');
  EXPECT_TRUE(edit.Validate("01"));
  EXPECT_EQ(std::string(record), "01");
  EXPECT_EQ(record[5], '\0');
}

TEST(CTralonPhoneEdit, AnUnboundFieldIsLeftAlone) {
  EnsureQt();
  char record[8] = "123";
  CTralonPhoneEdit edit;
  edit.setText("avant");
  edit.AttachField(record, 0);
  EXPECT_EQ(edit.GetField(), record);
  EXPECT_EQ(edit.text(), QString("avant"));
  EXPECT_TRUE(edit.Validate("9999"));
  EXPECT_STREQ(record, "123");
}
