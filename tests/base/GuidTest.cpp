#include "base/Guid.h"

#include <gtest/gtest.h>

#include "base/Chaine.h"

namespace {

TEST(Guid, TextFormsAndReading) {
  Guid g;
  g.FromString("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
  EXPECT_FALSE(g.IsNull());
  EXPECT_EQ(g.Data1, 0x0A1B2C3Du);
  EXPECT_EQ(g.Data2, 0x4E5F);
  EXPECT_EQ(g.Data4[0], 0x82);
  EXPECT_EQ(g.Data4[7], 0xF9);
  EXPECT_STREQ(g.ToString(), "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
  EXPECT_STREQ(g.ToCompactString(), "0A1B2C3D4E5F60718293A4B5C6D7E8F9");

  Guid bare;
  bare.FromString(Chaine("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9"));
  EXPECT_EQ(bare, g);
}

TEST(Guid, UnreadableTextGivesTheNullGuid) {
  const char* const unreadable[] = {
      "",
      "pas un guid",
      "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}",   // one digit short
      "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG}",  // not a digit
      "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}x",
      "{0A1B2C3D 4E5F-6071-8293-A4B5C6D7E8F9}",
  };
  for (const char* text : unreadable) {
    Guid g;
    g.Create();
    g.FromString(text);
    EXPECT_TRUE(g.IsNull()) << text;
  }
  Guid g;
  g.Create();
  g.FromString(static_cast<const char*>(nullptr));
  EXPECT_TRUE(g.IsNull());
  EXPECT_STREQ(g.ToCompactString(), "00000000000000000000000000000000");
}

TEST(Guid, CreatedValuesDifferAndRoundTrip) {
  Guid a, b;
  a.Create();
  b.Create();
  EXPECT_NE(a, b);
  Guid back;
  back.FromString(a.ToString());
  EXPECT_EQ(back, a);
  EXPECT_EQ(a.Data3 >> 12, 4);
}

}  // namespace
