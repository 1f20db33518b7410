// Bank identifiers compared and written also when their checks refuse them.
#include "data/BankText.h"

#include <gtest/gtest.h>

#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"

namespace {

TEST(BankText, ValidNumbersByTheirChecksOthersByTheirParts) {
  EXPECT_TRUE(SameIban(EIBAN("FR76 3000 6000 0112 3456 7890 189"), EIBAN("FR7630006000011234567890189")));
  EXPECT_FALSE(SameIban(EIBAN("FR7630006000011234567890189"), EIBAN("DE89370400440532013000")));
  EXPECT_TRUE(SameIban(EIBAN("XX00 abc"), EIBAN("XX00ABC")));
  EXPECT_FALSE(SameIban(EIBAN("XX00 ABC"), EIBAN("XX01ABC")));
  EXPECT_TRUE(SameIban(EIBAN(), EIBAN("")));

  EXPECT_EQ(IbanText(EIBAN("FR7630006000011234567890189")), "FR76 3000 6000 0112 3456 7890 189");
  EXPECT_EQ(IbanText(EIBAN("XX00 1234 5678 9")), "XX00123456789");

  EXPECT_TRUE(SameBic(EBIC("BNPAFRPP"), EBIC("BNPAFRPPXXX")));
  EXPECT_FALSE(SameBic(EBIC("BNPAFRPP"), EBIC("BNPAFRPPLYO")));
  EXPECT_TRUE(SameBic(EBIC("1234FRPP"), EBIC("1234frpp")));
  EXPECT_EQ(BicText(EBIC("deutdeff500")), "DEUTDEFF500");
  EXPECT_EQ(BicText(EBIC("12")), "12");
}

}  // namespace
