// IBAN and BIC: their parts, their checks and their texts.
#include <gtest/gtest.h>

#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"

namespace {

TEST(EIBAN, PartsChecksAndPrintableForm) {
  const EIBAN iban(" fr76 3000 6000 0112 3456 7890 189 ");
  EXPECT_EQ(iban.GetCountry(), "FR");
  EXPECT_EQ(iban.GetCheckDigits(), "76");
  EXPECT_EQ(iban.Content(), "30006000011234567890189");
  EXPECT_TRUE(iban.IsValid());
  EXPECT_EQ(iban.GetPrintable(), "FR76 3000 6000 0112 3456 7890 189");
  EXPECT_EQ(iban, EIBAN("FR7630006000011234567890189"));

  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"DE89 3704 0044 0532 0130 00", true}, {"GB82 WEST 1234 5698 7654 32", true},
      {"CH93 0076 2011 6238 5295 7", true},  {"BE68 5390 0754 7034", true},
      {"FR77 3000 6000 0112 3456 7890 189", false},  // check digits
      {"FR76 3000 6000 0112 3456 7890 198", false},  // two digits swapped
      {"F176 3000", false}, {"FR7A 3000", false}, {"FR76", false}, {"FR76 3000-6000", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EIBAN(c.text).IsValid(), c.valid) << c.text;

  EXPECT_TRUE(EIBAN().IsEmpty());
  EXPECT_TRUE(EIBAN("").IsEmpty());
  EXPECT_FALSE(iban.IsEmpty());
}

TEST(EBIC, PartsChecksAndTheMainOffice) {
  const EBIC bic("bnpa fr pp xxx");
  EXPECT_EQ(bic.GetBank(), "BNPA");
  EXPECT_EQ(bic.GetCountry(), "FR");
  EXPECT_EQ(bic.GetLocation(), "PP");
  EXPECT_EQ(bic.GetBranch(), "XXX");
  EXPECT_EQ(bic.GetText(), "BNPAFRPPXXX");
  EXPECT_TRUE(bic.IsValid());
  // No branch is the main office.
  EXPECT_EQ(bic, EBIC("BNPAFRPP"));
  EXPECT_NE(bic, EBIC("BNPAFRPPLYO"));

  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"DEUTDEFF", true},      {"DEUTDEFF500", true}, {"DEU1DEFF", false},
               {"DEUTD3FF", false},     {"DEUTDEFF50", false}, {"DEUT", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(EBIC(c.text).IsValid(), c.valid) << c.text;
}

}  // namespace
