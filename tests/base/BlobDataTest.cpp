#include "base/BlobData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/Chaine.h"

namespace {

std::string Bytes(const BlobData& blob) {
  return blob.GetData() ? std::string(reinterpret_cast<const char*>(blob.GetData()), blob.GetLength())
                        : std::string();
}

TEST(BlobData, SetDataRecordsLengthAndFlags) {
  BlobData blob;
  blob.m_flagsLength = 0x30 | 0x03;  // kind bits and two low flags
  ASSERT_TRUE(blob.SetData("abc\0d", 5));
  EXPECT_EQ(blob.GetLength(), 5u);
  EXPECT_TRUE(blob.IsModified());
  EXPECT_EQ(blob.m_flagsLength & 0xFF, 0xB3u);
  EXPECT_EQ(Bytes(blob), std::string("abc\0d", 5));

  ASSERT_TRUE(blob.SetData(nullptr, 0));
  EXPECT_EQ(blob.GetLength(), 0u);
  EXPECT_EQ(blob.GetData(), nullptr);
  EXPECT_TRUE(blob.m_block.IsNull());
}

TEST(BlobData, CopiesShareTheBlockAndTheFlags) {
  BlobData a;
  a.SetData("memo", 4);
  BlobData b = a;
  EXPECT_EQ(b.m_flagsLength, a.m_flagsLength);
  EXPECT_TRUE(b.m_block.SharesBlockWith(a.m_block));
  EXPECT_EQ(a.m_block.GetRefCount(), 2);
  b.GetWritableData()[0] = 'M';
  EXPECT_EQ(Bytes(a), "memo");
  EXPECT_EQ(Bytes(b), "Memo");
}

TEST(BlobData, ShorteningKeepsTheBlockDownToHalfItsRoom) {
  BlobData blob;
  std::string text(200, 0);
  for (int i = 0; i < 200; ++i) text[i] = static_cast<char>('A' + i % 26);
  blob.SetData(text.data(), 200);
  ASSERT_EQ(blob.m_block.GetCapacity(), 244u);
  const uint8_t* block = blob.GetData();

  blob.m_flagsLength &= ~BlobData::kModified;
  ASSERT_TRUE(blob.SetLength(130));
  EXPECT_EQ(blob.GetData(), block);
  EXPECT_TRUE(blob.IsModified());
  EXPECT_EQ(Bytes(blob), text.substr(0, 130));

  ASSERT_TRUE(blob.SetLength(100));
  EXPECT_NE(blob.GetData(), block);
  EXPECT_EQ(Bytes(blob), text.substr(0, 100));

  blob.m_flagsLength &= ~BlobData::kModified;
  blob.SetLength(100);  // the same length changes nothing
  EXPECT_FALSE(blob.IsModified());
}

TEST(BlobData, LengthsBeyondTheFieldAreRefused) {
  BlobData blob;
  blob.SetData("keep", 4);
  const uint32_t flags = blob.m_flagsLength;
  EXPECT_FALSE(blob.SetLength(BlobData::kMaxLength + 1));
  EXPECT_FALSE(blob.SetData("x", BlobData::kMaxLength + 1));
  EXPECT_EQ(blob.m_flagsLength, flags);
  EXPECT_EQ(Bytes(blob), "keep");
}

TEST(BlobData, SetDataFromItsOwnBytes) {
  BlobData blob;
  std::string text(300, 0);
  for (int i = 0; i < 300; ++i) text[i] = static_cast<char>(i);
  blob.SetData(text.data(), 300);
  // A smaller part of itself moves the value to a new block.
  blob.SetData(blob.GetData() + 150, 100);
  EXPECT_EQ(Bytes(blob), text.substr(150, 100));
}

TEST(BlobData, ClearForgetsWithoutReleasing) {
  BlobData owner;
  owner.SetData("abc", 3);
  BlobData record;  // as in a record buffer copied byte for byte
  std::memcpy(static_cast<void*>(&record), &owner, sizeof record);
  record.m_flagsLength |= 0x50;
  record.Clear();
  EXPECT_EQ(record.m_flagsLength, 0x50u);
  EXPECT_TRUE(record.m_block.IsNull());
  EXPECT_EQ(owner.m_block.GetRefCount(), 1);
  EXPECT_EQ(Bytes(owner), "abc");
}

TEST(BlobData, AllocateForTheRecordedLength) {
  BlobData blob;
  blob.m_flagsLength = (6u << 8) | BlobData::kModified | 0x20;
  blob.AllocateForLength();
  EXPECT_NE(blob.GetData(), nullptr);
  EXPECT_EQ(blob.m_block.GetLength(), 6u);
  EXPECT_EQ(blob.m_flagsLength, (6u << 8) | 0x20);
  std::memcpy(blob.GetWritableData(), "abcdef", 6);
  EXPECT_TRUE(blob.IsModified());
  EXPECT_STREQ(Chaine(blob), "abcdef");
}

TEST(BlobData, AsChaine) {
  BlobData blob;
  EXPECT_TRUE(Chaine(blob).IsEmpty());
  EXPECT_TRUE(Chaine(static_cast<const BlobData*>(nullptr)).IsEmpty());
  blob.SetData("a\0b", 3);
  EXPECT_EQ(Chaine(&blob).GetLength(), 3);
  Chaine s("old");
  s = &blob;
  EXPECT_TRUE(s == Chaine("a\0b", 3));
  s = static_cast<const BlobData*>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
