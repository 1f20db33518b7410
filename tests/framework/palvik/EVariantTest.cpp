#include "framework/palvik/EVariant.h"

#include <gtest/gtest.h>

namespace {

TEST(EVariantTest, EachKindReadsAsTheOthers) {
  const int64_t opos = static_cast<int64_t>(0x8000000000800000ull);
  EXPECT_EQ(EVariant(opos).GetType(), EVariant::kTypeInt64);
  EXPECT_STREQ(EVariant(opos).AsChaine(), "-9223372036846387200");
  EXPECT_EQ(EVariant(Chaine("-9223372036846387200")).AsInt64(), opos);
  EXPECT_EQ(EVariant().GetType(), EVariant::kTypeText);
  EXPECT_STREQ(EVariant().AsChaine(), "");
  EXPECT_EQ(EVariant(true).GetType(), EVariant::kTypeBool);
  EXPECT_STREQ(EVariant(false).AsChaine(), "false");
  EXPECT_EQ(EVariant(true).AsInt64(), 1);
  EXPECT_TRUE(EVariant(7).AsBool());

  struct Case { const char* text; int64_t number; bool on; } cases[] = {
      {"", 0, false}, {"12", 12, true}, {" -3 ", -3, true}, {"0", 0, false}, {"true", 0, true},
      {"TRUE", 0, true}, {"false", 0, false}, {"oui", 0, false}, {"12abc", 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EVariant(c.text).AsInt64(), c.number) << c.text;
    EXPECT_EQ(EVariant(c.text).AsBool(), c.on) << c.text;
  }
}

}  // namespace
