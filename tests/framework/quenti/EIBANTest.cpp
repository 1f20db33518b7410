#include "framework/quenti/EIBAN.h"

#include <gtest/gtest.h>

TEST(EIBAN, SetRIBGivesTheIbanOfAFrenchBankIdentity) {
  struct Case {
    const char *bank, *branch, *account, *key;
    const char* iban;
  } cases[] = {
      {"30006", "00001", "12345678901", "89", "FR7630006000011234567890189"},
      {"20041", "01005", "0500013M026", "06", "FR1420041010050500013M02606"},
      {"20041", "01005", "0500013m026", "06", "FR1420041010050500013M02606"},  // letters upper-cased
      {"3000 6", "1", "12345678901", "89", "FR7630006000011234567890189"},      // spaces, leading zeros
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iban);
    EIBAN iban;
    ASSERT_TRUE(iban.SetRIB(c.bank, c.branch, c.account, c.key));
    EXPECT_EQ(iban.GetText(), c.iban);
    EXPECT_TRUE(iban.IsValid());
  }
}

TEST(EIBAN, SetRIBLeavesTheIbanAsItWasWhenAPartDoesNotFit) {
  struct Case {
    const char *what, *bank, *branch, *account, *key;
  } cases[] = {
      {"empty", "", "", "", ""},
      {"bank too long", "300061", "00001", "12345678901", "89"},
      {"account too long", "30006", "00001", "123456789012", "89"},
      {"letter in the bank code", "3000A", "00001", "12345678901", "89"},
      {"sign in the account", "30006", "00001", "1234-678901", "89"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EIBAN iban(Chaine("DE89370400440532013000"));
    EXPECT_FALSE(iban.SetRIB(c.bank, c.branch, c.account, c.key));
    EXPECT_EQ(iban.GetText(), "DE89370400440532013000");
  }
}
