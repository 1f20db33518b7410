#include <gtest/gtest.h>

#include <cstring>

#include "BufferTesting.h"
#include "base/Guid.h"

namespace {

TEST(ErBufferRaw, TypedValuesInMachineForm) {
  OwnedBuffer two(-1, 2);
  two->SetInt64(258);
  EXPECT_EQ(two.bytes()[0], 2);
  EXPECT_EQ(two.bytes()[1], 1);
  EXPECT_EQ(two->GetInt16(), 258);
  // Reads of values wider than the field see only its bytes.
  EXPECT_EQ(two->GetInt64(), 258);

  OwnedBuffer eight(-1, 8);
  eight->SetDouble(-1234.5);
  EXPECT_EQ(eight->GetDouble(), -1234.5);
  int32_t low;
  const double value = -1234.5;
  std::memcpy(&low, &value, 4);
  EXPECT_EQ(eight->GetInt64(), low);
  eight->SetDate(sDate(14, 7, 2021));
  EXPECT_EQ(eight->GetDate(), sDate(14, 7, 2021));

  OwnedBuffer empty(-1, 0);
  empty->SetInt64(5);
  EXPECT_EQ(empty->GetInt64(), 0);
  EXPECT_TRUE(empty->GetDate().IsEmpty());
  EXPECT_STREQ(TextOf(*empty), "");
  EXPECT_TRUE(empty->IsEmpty());
}

TEST(ErBufferRaw, TextOverTheBytes) {
  OwnedBuffer raw(-1, 4);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  raw->SetBytes(bytes);
  raw->SetText("AB");
  const uint8_t expected[4] = {'A', 'B', 3, 4};
  EXPECT_EQ(std::memcmp(raw.bytes(), expected, 4), 0);
  raw->ZeroBytes();
  raw->SetText("xy");
  const Chaine text = raw->GetText();
  ASSERT_EQ(text.GetLength(), 4);  // zero bytes included
  EXPECT_EQ(std::memcmp(text.GetString(), "xy\0\0", 4), 0);
  EXPECT_EQ(SampleOf(*raw, 0), Chaine("ZZZZ"));
  EXPECT_EQ(SampleOf(*raw, 2), Chaine("ZZ"));
  EXPECT_EQ(FormatOf(*raw, 1, 0, 0), Chaine("x"));
  raw->SetMax();
  EXPECT_EQ(raw->GetInt64(), -1);
  raw->Clear();
  EXPECT_TRUE(raw->IsEmpty());
}

TEST(ErBufferRaw, CombineAndCompare) {
  OwnedBuffer a(-1, 3), b(-1, 2, 1);
  const uint8_t abc[3] = {1, 2, 3}, de[2] = {4, 5};
  a->SetBytes(abc);
  b->SetBytes(de);
  OwnedBuffer sum(a->Combine('+', *b));
  ASSERT_NE(sum.get(), nullptr);
  EXPECT_EQ(sum->GetType(), -1);
  EXPECT_EQ(sum->GetWidth(), 5);
  EXPECT_EQ(sum->GetFlag(), 0);
  const uint8_t all[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(std::memcmp(sum.bytes(), all, 5), 0);
  EXPECT_EQ(a->Combine('-', *b), nullptr);

  OwnedBuffer four(-1, 4), six(-1, 6);
  const uint8_t same[6] = {9, 9, 9, 9, 0, 0};
  four->SetBytes(same);
  six->SetBytes(same);
  EXPECT_FALSE(four->IsEqual(*six));
  EXPECT_TRUE(four->IsLess(*six));  // common bytes equal: the narrower first
  OwnedBuffer other(-1, 4);
  const uint8_t higher[4] = {9, 9, 9, 0x80};
  other->SetBytes(higher);
  EXPECT_TRUE(four->IsLess(*other));
  EXPECT_TRUE(other->IsGreaterOrEqual(*four));
  EXPECT_TRUE(four->IsEqual(*four));
}

TEST(ErBufferRaw, AssignCopiesTheOthersBytes) {
  OwnedBuffer raw(-1, 8), n(15);
  n->SetInt64(-2);
  std::memset(raw.bytes(), 0x11, 8);
  raw->Assign(*n);
  EXPECT_EQ(raw->GetInt16(), -2);
  EXPECT_EQ(raw.bytes()[2], 0x11);
}

TEST(ErBufferGuid, HoldsSixteenBytes) {
  OwnedBuffer a(30), b(30);
  a->Clear();
  EXPECT_STREQ(TextOf(*a), "{00000000-0000-0000-0000-000000000000}");
  EXPECT_TRUE(a->IsEmpty());
  Guid guid;
  guid.FromString("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
  a->SetGuid(guid);
  EXPECT_FALSE(a->IsEmpty());
  b->Assign(*a);
  EXPECT_STREQ(TextOf(*b), "{6B29FC40-CA47-1067-B31D-00DD010662DA}");
  EXPECT_TRUE(a->IsEqual(*b));
  EXPECT_FALSE(a->IsLessOrEqual(*b));
  EXPECT_FALSE(a->IsGreaterOrEqual(*b));
  EXPECT_TRUE(a->IsLess(*b));
  int width = 0;
  EXPECT_EQ(a->GetResultType('+', *b, width), -2);
  // Numbers and texts do not enter a GUID.
  a->SetInt64(5);
  a->SetText("{00000000-0000-0000-0000-000000000001}");
  EXPECT_TRUE(a->IsEqual(*b));
  EXPECT_EQ(a->GetInt64(), 0);
  Guid out;
  a->GetBytes(&out);
  EXPECT_EQ(out, guid);
}

TEST(ErBufferGuid, AssignFromANarrowFieldReadsOnlyItsBytes) {
  uint8_t record[6] = {1, 2, 3, 4, 0xEE, 0xEE};
  std::unique_ptr<ErBuffer> narrow(CreateErBuffer(-1, 4, 0));
  narrow->SetDataPtr(record);
  OwnedBuffer guid(30);
  guid->Assign(*narrow);
  uint8_t bytes[16];
  guid->GetBytes(bytes);
  const uint8_t expected[16] = {1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(bytes, expected, 16), 0);
  // A GUID written into a narrower raw field stops at its width.
  Guid full;
  full.FromString("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}");
  guid->SetGuid(full);
  narrow->Assign(*guid);
  EXPECT_EQ(record[3], 0xFF);
  EXPECT_EQ(record[4], 0xEE);
}

}  // namespace
