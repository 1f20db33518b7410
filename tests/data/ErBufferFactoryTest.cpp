#include <gtest/gtest.h>

#include "BufferTesting.h"

namespace {

struct FactoryRow {
  int16_t id;
  int16_t type;  // what GetType answers; -1 for the ids served by the raw class
  int width;     // width with the default (-1) asked for
  int16_t arithmetic;
  int16_t family;
};

const FactoryRow kRows[] = {
    {-1, -1, 256, 1, -1}, {0, 0, 256, 2, 25},   {1, 1, 4, 1, 2},     {2, 2, 8, 2, 2},
    {3, -1, 8, 1, -1},    {4, 4, 4, 1, 26},     {5, 5, 4, 1, 26},    {6, 6, 4, 1, 2},      {7, 7, 256, 2, 25},  {8, -1, 4, 1, -1},
    {9, 9, 256, 2, 25},   {10, -1, 256, 1, -1}, {11, -1, 256, 1, -1}, {12, 12, 4, 20, 2},
    {13, 13, 1, 1, 2},    {14, 14, 1, 1, 2},    {15, 15, 2, 1, 2},   {16, 16, 2, 1, 2},
    {17, -1, 4, 1, -1},   {18, 18, 4, 1, 2},    {19, 19, 1, 1, 2},   {20, 20, 8, 20, 2},
    {21, 21, 1, 1, 25},   {22, 22, 4, 1, 2},    {23, 23, 4, 2, 2},   {24, -1, 256, 1, -1},
    {25, 25, 4, 2, 25},   {26, 26, 0, 26, 2},   {27, 27, 0, 27, 2},  {28, 28, 8, 1, 26},   {29, 29, 0, 20, 2},
    {30, 30, 0, 1, -1},   {31, -1, 256, 1, -1}, {32, 32, 256, 1, -1}, {33, 33, 256, 2, 25},
    {34, 34, 256, 2, 25},
    {35, 35, 256, 1, 32}, {36, 36, 256, 1, 32}, {37, 37, 256, 1, 32},
};

TEST(ErBufferFactory, EveryTypeIdGivesItsClassWithItsDefaultWidth) {
  for (const FactoryRow& row : kRows) {
    SCOPED_TRACE(row.id);
    std::unique_ptr<ErBuffer> buffer(CreateErBuffer(row.id, -1, 0));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetType(), row.type);
    EXPECT_EQ(buffer->GetWidth(), row.width);
    EXPECT_EQ(buffer->GetArithmeticType(), row.arithmetic);
    EXPECT_EQ(buffer->GetFamily(), row.family);
    EXPECT_EQ(buffer->GetDataPtr(), nullptr);
  }
}

TEST(ErBufferFactory, WidthsAndFlagAsAsked) {
  std::unique_ptr<ErBuffer> raw(CreateErBuffer(-1, 0, 0));
  EXPECT_EQ(raw->GetType(), -1);
  EXPECT_EQ(raw->GetWidth(), 0);
  std::unique_ptr<ErBuffer> text(CreateErBuffer(0, -1, 1));
  EXPECT_EQ(text->GetWidth(), 256);
  EXPECT_NE(text->GetFlag(), 0);
  std::unique_ptr<ErBuffer> unclaimed(CreateErBuffer(3, 12, 0));
  EXPECT_EQ(unclaimed->GetType(), -1);
  EXPECT_EQ(unclaimed->GetWidth(), 12);
  // A Chaine field is never narrower than 4.
  std::unique_ptr<ErBuffer> chaine(CreateErBuffer(25, 2, 0));
  EXPECT_EQ(chaine->GetWidth(), 4);
  // Ids the dictionary does not have are served as raw bytes too.
  std::unique_ptr<ErBuffer> outside(CreateErBuffer(99, -1, 0));
  EXPECT_EQ(outside->GetType(), -1);
  EXPECT_EQ(outside->GetWidth(), 256);
}

TEST(ErBufferFactory, DefaultWidthTable) {
  EXPECT_EQ(GetErBufferDefaultWidth(13), 1);
  EXPECT_EQ(GetErBufferDefaultWidth(28), 8);
  EXPECT_EQ(GetErBufferDefaultWidth(30), 0);
  // Above 30, and -1 read as an unsigned 16-bit number, take 256.
  EXPECT_EQ(GetErBufferDefaultWidth(31), 256);
  EXPECT_EQ(GetErBufferDefaultWidth(32), 256);
  EXPECT_EQ(GetErBufferDefaultWidth(-1), 256);
}

TEST(ErBufferFactory, WidthZeroGetsNoStorage) {
  OwnedBuffer int64(26);
  EXPECT_EQ(int64->GetDataPtr(), nullptr);
  // Without storage a value reads as zero and a write goes nowhere.
  int64->SetInt64(5);
  EXPECT_EQ(int64->GetInt64(), 0);
  OwnedBuffer wide(26, 8);
  wide->SetInt64(5000000000LL);
  EXPECT_EQ(wide->GetInt64(), 5000000000LL);
}

}  // namespace
