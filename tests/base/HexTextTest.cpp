#include "base/HexText.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/Chaine.h"

namespace {

TEST(HexText, BytesToTextAndBack) {
  const unsigned char bytes[] = {0x00, 0x0A, 0xFF, 0x7B};
  Chaine text;
  text.SetHexBytes(bytes, 4);
  EXPECT_STREQ(text, "000AFF7B");
  unsigned char back[4] = {};
  EXPECT_EQ(text.GetHexBytes(back, 4), 4);
  EXPECT_EQ(0, memcmp(back, bytes, 4));

  unsigned char buffer[4] = {9, 9, 9, 9};
  EXPECT_EQ(Chaine("0A1b").GetHexBytes(buffer, 4), 2);  // fewer pairs: cleared first
  const unsigned char expected[4] = {0x0A, 0x1B, 0, 0};
  EXPECT_EQ(0, memcmp(buffer, expected, 4));

  unsigned char one[1] = {0};
  EXPECT_EQ(Chaine("C3D4E5").GetHexBytes(one, 1), 1);  // more pairs than room
  EXPECT_EQ(one[0], 0xC3);
  EXPECT_EQ(Chaine("C3D4E5").GetHexBytes(nullptr, 10), 3);  // size query
  EXPECT_EQ(Chaine("abc").GetHexBytes(nullptr, 10), 1);
  unsigned char bad[1];
  EXPECT_EQ(Chaine("G1").GetHexBytes(bad, 1), 1);
  EXPECT_EQ(bad[0], static_cast<unsigned char>(16 * -1 + 1));  // a non-digit counts as -1
  unsigned char untouched[2] = {5, 5};
  EXPECT_EQ(Chaine().GetHexBytes(untouched, 2), 0);
  EXPECT_EQ(untouched[0], 0);
}

TEST(HexText, ThirtyTwoBitNumbers) {
  Chaine text;
  text.SetHex32(1036);
  EXPECT_STREQ(text, "0000040C");
  text.SetHex32(0xFFFFFFFFu);
  EXPECT_STREQ(text, "FFFFFFFF");
  struct Case {
    const char* text;
    uint32_t expected;
  } const cases[] = {
      {"1aZ", 26}, {"", 0}, {"zz", 0}, {"0000040c", 1036}, {"123456789", 0x12345678}, {"fF", 255},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHex32(c.text), c.expected) << c.text;
  EXPECT_STREQ(GetHexDigits(), "0123456789ABCDEF");
}

}  // namespace
