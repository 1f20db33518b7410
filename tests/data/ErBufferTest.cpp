#include <gtest/gtest.h>

#include <cstring>

#include "BufferTesting.h"
#include "base/BlobData.h"

namespace {

TEST(ErBuffer, CopyFromCopiesTheNarrowerWidth) {
  OwnedBuffer wide(-1, 10), narrow(-1, 4);
  std::memset(wide.bytes(), 0xAA, 10);
  const uint8_t four[4] = {1, 2, 3, 4};
  narrow->SetBytes(four);
  wide->CopyFrom(*narrow);
  const uint8_t expected[10] = {1, 2, 3, 4, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_EQ(std::memcmp(wide.bytes(), expected, 10), 0);
  std::memset(wide.bytes(), 0x55, 10);
  narrow->CopyFrom(*wide);
  EXPECT_EQ(narrow.bytes()[3], 0x55);
}

TEST(ErBuffer, CopyTextTo) {
  OwnedBuffer text(-1, 5);
  text->SetText("ABCDE");
  struct Case {
    int16_t size;
    bool keep;
    const char* bytes;
    int byteCount;
    int copied;
  } const cases[] = {
      {3, false, "ABC", 3, 3},
      {3, true, "AB\0", 3, 2},
      {10, false, "ABCDE\0\0\0\0\0", 10, 6},
      {-1, false, "ABCDE\0", 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    char out[12];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(text->CopyTextTo(out, c.size, c.keep), c.copied);
    EXPECT_EQ(std::memcmp(out, c.bytes, c.byteCount), 0);
    EXPECT_EQ(out[c.byteCount], '#');
  }
}

TEST(ErBuffer, GetCharacterReadsHexadecimalCodes) {
  const struct {
    const char* text;
    char c;
  } cases[] = {{"0x41", 'A'}, {"0x", 0}, {"0x7e!", '~'}, {"Hello", 'H'}, {"0X41", '0'}, {"", 0}};
  for (const auto& c : cases) {
    OwnedBuffer text(-1, static_cast<int>(std::strlen(c.text)));
    text->SetText(c.text);
    EXPECT_EQ(text->GetCharacter(), c.c) << c.text;
  }
}

TEST(ErBuffer, ConversionChainThroughIntegers) {
  OwnedBuffer n(1);
  n->SetDate(sDate(29, 2, 2024));
  EXPECT_EQ(n->GetInt64(), 2460370);
  EXPECT_EQ(n->GetDate(), sDate(29, 2, 2024));
  n->SetInt64(0);
  EXPECT_TRUE(n->GetDate().IsEmpty());
  n->SetInt64(3661);
  EXPECT_EQ(n->GetTime(), sTime(1, 1, 1));
  n->SetDouble(-2.9);
  EXPECT_EQ(n->GetInt64(), -2);
  n->SetChar('\xE9');
  EXPECT_EQ(n->GetInt64(), -23);
  n->SetBool(true);
  EXPECT_EQ(n->GetInt64(), 1);
  n->SetCurrency(ECurrency(12.75));
  EXPECT_EQ(n->GetInt64(), 12);
  // A double beyond the integers saturates rather than being undefined.
  OwnedBuffer wide(26, 8);
  wide->SetDouble(1e30);
  EXPECT_EQ(wide->GetInt64(), INT64_MAX);
}

TEST(ErBuffer, BlobsOfTheBase) {
  OwnedBuffer n(1);
  n->SetInt64(42);
  BlobData blob;
  n->GetTextBlob(blob);
  ASSERT_EQ(blob.GetLength(), 3u);
  EXPECT_EQ(std::memcmp(blob.GetData(), "42", 3), 0);
  EXPECT_TRUE(blob.IsModified());
  n->GetBlob(blob);
  ASSERT_EQ(blob.GetLength(), 4u);
  EXPECT_EQ(blob.GetData()[0], 42);
  n->GetImage(blob);
  EXPECT_EQ(blob.GetLength(), 0u);
  // A text blob is read up to its first zero byte.
  blob.SetData("17\0xx", 5);
  n->SetTextBlob(blob);
  EXPECT_EQ(n->GetInt64(), 17);
  blob.SetLength(0);
  n->SetTextBlob(blob);
  EXPECT_EQ(n->GetInt64(), 17);
  blob.SetLength(0);
}

TEST(ErBuffer, CombineRefusedGivesNothing) {
  OwnedBuffer guid(30), other(30);
  EXPECT_EQ(guid->Combine('+', *other), nullptr);
  OwnedBuffer n(1);
  EXPECT_EQ(n->Combine('%', *n), nullptr);
}

TEST(ErBuffer, WritesStayInsideANarrowField) {
  // Fields narrower than their value's size: the bytes after them are the
  // next field of the record and must not change.
  uint8_t record[12];
  const struct {
    int16_t type;
    int width;
  } fields[] = {{1, 2}, {26, 3}, {2, 4}, {20, 1}, {29, 5}, {-1, 2}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.type);
    std::memset(record, 0xEE, sizeof record);
    std::unique_ptr<ErBuffer> buffer(CreateErBuffer(f.type, f.width, 0));
    buffer->SetDataPtr(record);
    buffer->SetInt64(-1);
    buffer->SetDouble(-1.5);
    buffer->SetMax();
    buffer->SetText("123456789012");
    for (int i = f.width; i < 12; ++i) EXPECT_EQ(record[i], 0xEE) << i;
    (void)buffer->GetInt64();
    (void)buffer->GetDouble();
  }
}

}  // namespace
