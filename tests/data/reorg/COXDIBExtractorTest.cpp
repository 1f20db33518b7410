#include "data/reorg/COXDIBExtractor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

template <class T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}
template <class T>
T Get(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

struct Header {
  uint32_t size = 40;
  int32_t width = 2;
  int32_t height = 2;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  uint32_t clrUsed = 0;
};

// The header followed by `rest` bytes counting up.
std::vector<uint8_t> Packed(const Header& h, size_t rest) {
  std::vector<uint8_t> dib(40 + rest);
  Put(dib, 0, h.size);
  Put(dib, 4, h.width);
  Put(dib, 8, h.height);
  Put<uint16_t>(dib, 12, 1);
  Put(dib, 14, h.bits);
  Put(dib, 16, h.compression);
  Put(dib, 20, h.sizeImage);
  Put(dib, 32, h.clrUsed);
  for (size_t i = 40; i < dib.size(); ++i) dib[i] = static_cast<uint8_t>(i * 7);
  return dib;
}

}  // namespace

TEST(COXDIBExtractor, MakesTheFileImageOfAPackedBitmap) {
  struct Case {
    const char* what;
    Header header;
    size_t rest;
    uint32_t palette, pixels;
  };
  const Case cases[] = {
      {"24 bits, rows of whole words", {40, 2, 2, 24}, 16, 0, 16},
      {"1 bit, two colours", {40, 8, 1, 1}, 8 + 4, 8, 4},
      {"4 bits, sixteen colours", {40, 3, 2, 4}, 64 + 8, 64, 8},
      {"8 bits, the colours used", {40, 4, 1, 8, 0, 0, 3}, 12 + 4, 12, 4},
      {"top-down rows", {40, 2, -2, 24}, 16, 0, 16},
      {"run-length encoded", {40, 100, 100, 8, 1, 10, 2}, 8 + 10, 8, 10},
      {"extra bytes after the pixels", {40, 2, 2, 24}, 30, 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> dib = Packed(c.header, c.rest);
    reorg::COXDIBExtractor extractor;
    ASSERT_TRUE(extractor.Extract(dib.data(), dib.size()));
    const std::vector<uint8_t>& image = extractor.GetFileImage();
    const uint32_t total = 14 + 40 + c.palette + c.pixels;
    ASSERT_EQ(image.size(), total);
    EXPECT_EQ(image[0], 'B');
    EXPECT_EQ(image[1], 'M');
    EXPECT_EQ(Get<uint32_t>(image, 2), total);
    EXPECT_EQ(Get<uint32_t>(image, 6), 0u);
    EXPECT_EQ(Get<uint32_t>(image, 10), 14 + 40 + c.palette);
    EXPECT_EQ(Get<uint32_t>(image, 14 + 20), c.pixels);
    EXPECT_EQ(std::memcmp(image.data() + 14 + 40, dib.data() + 40, c.palette + c.pixels), 0);
  }
}

TEST(COXDIBExtractor, RefusesWhatDoesNotFitWithoutReadingBeyondTheData) {
  struct Case {
    const char* what;
    Header header;
    size_t rest;
  };
  const Case cases[] = {
      {"core header", {12}, 16},
      {"larger header", {124}, 200},
      {"pixels cut short", {40, 2, 2, 24}, 15},
      {"palette cut short", {40, 8, 1, 8}, 100},
      {"rows overflowing 32 bits", {40, 0x7FFFFFFF, 0x7FFFFFFF, 32}, 64},
      {"rows of one huge line", {40, 0x7FFFFFFF, 1, 32}, 64},
      {"negative width", {40, -4, 2, 24}, 64},
      {"colour count overflowing", {40, 2, 2, 8, 0, 0, 0x40000001}, 64},
      {"encoded size beyond the data", {40, 2, 2, 8, 2, 0xFFFFFFF0}, 1100},
      {"lowest height", {40, 2, static_cast<int32_t>(0x80000000), 24}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bytes sit at the end of their block, so a read beyond them would
    // be caught by the address checks of a sanitised build.
    const std::vector<uint8_t> dib = Packed(c.header, c.rest);
    reorg::COXDIBExtractor extractor;
    EXPECT_FALSE(extractor.Extract(dib.data(), dib.size()));
    EXPECT_TRUE(extractor.GetFileImage().empty());
  }
  reorg::COXDIBExtractor extractor;
  const std::vector<uint8_t> header = Packed(Header{}, 0);
  EXPECT_FALSE(extractor.Extract(header.data(), 39));
  EXPECT_FALSE(extractor.Extract(nullptr, 100));
}
