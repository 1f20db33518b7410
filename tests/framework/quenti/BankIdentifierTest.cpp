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

// Each country's IBANs have one length; the check digits of the wrong ones
// below are recomputed, so only the length tells them apart.
TEST(EIBAN, TheLengthIsTheCountrys) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"NO9386011117947", true},                     // the shortest, 15
      {"NO698601111794", false},                     // 14
      {"NO37860111179470", false},                   // 16
      {"LC55HEMM000100010012001200023015", true},    // 32
      {"LC44HEMM0001000100120012000230150", false},  // 33
      {"RU0304452522540817810538091310419", true},   // the longest, 33
      {"FR133000600001123456789018", false},         // 26
      {"FR76300060000112345678901890", false},       // 28
      {"GB88WEST1234569876543", false},              // 21
      {"DE813704004405320130000", false},            // 23
      {"XX9030006000011234567890189", false},        // no such country
      {"FR41300060000112345678901891234567", false}, // 34, the most a text holds
  };
  for (const auto& c : cases) EXPECT_EQ(EIBAN(c.text).IsValid(), c.valid) << c.text;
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
               {"DEUTD3FF", false},     {"DEUTDEFF50", false}, {"DEUT", false}, {"", false},
               {"DEUTDEFF5", false},    {"BNPAFRPPXXXZ", false}, {"BNPA FRPP XXX Z", false},
               {"DEUTDEFF500DEUTDEFF500", false}};
  for (const auto& c : cases) EXPECT_EQ(EBIC(c.text).IsValid(), c.valid) << c.text;
  EXPECT_FALSE(EBIC(Chaine('A', 300)).IsValid());
}

TEST(EBIC, ATextLongerThanABicLeavesItEmpty) {
  EBIC bic("DEUTDEFF500");
  bic.SetText("BNPAFRPPXXXZ");
  EXPECT_TRUE(bic.IsEmpty());
  EXPECT_EQ(bic.GetText(), "");
}

}  // namespace
