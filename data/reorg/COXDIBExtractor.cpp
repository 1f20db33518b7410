#include "data/reorg/COXDIBExtractor.h"

#include <cstring>

namespace {

// Fields of the bitmap header.
constexpr size_t kHeaderSize = 0;
constexpr size_t kWidth = 4;
constexpr size_t kHeight = 8;
constexpr size_t kBitCount = 14;
constexpr size_t kCompression = 16;
constexpr size_t kSizeImage = 20;
constexpr size_t kClrUsed = 32;

// The palette's byte count is a 16-bit value in the header's readers.
constexpr uint64_t kMaxPaletteBytes = 0xFFFF;

template <class T>
T Read(const uint8_t* data, size_t offset) {
  T value;
  std::memcpy(&value, data + offset, sizeof value);
  return value;
}

template <class T>
void Write(std::vector<uint8_t>& out, size_t offset, T value) {
  std::memcpy(out.data() + offset, &value, sizeof value);
}

}  // namespace

bool reorg::COXDIBExtractor::Extract(const uint8_t* data, size_t size) {
  m_image.clear();
  if (!data || size < kInfoHeaderSize) return false;
  if (Read<uint32_t>(data, kHeaderSize) != kInfoHeaderSize) return false;

  const int64_t width = Read<int32_t>(data, kWidth);
  const int32_t storedHeight = Read<int32_t>(data, kHeight);
  // A negative height is a top-down bitmap of that many rows.
  const int64_t height = storedHeight < 0 ? -static_cast<int64_t>(storedHeight) : storedHeight;
  const uint64_t bitCount = Read<uint16_t>(data, kBitCount);
  const uint32_t compression = Read<uint32_t>(data, kCompression);
  const uint64_t clrUsed = Read<uint32_t>(data, kClrUsed);
  if (width < 0) return false;

  uint64_t colours = clrUsed;
  if (colours == 0) {
    if (bitCount == 1) colours = 2;
    else if (bitCount == 4) colours = 16;
    else if (bitCount == 8) colours = 256;
  }
  const uint64_t palette = colours * 4;
  if (palette > kMaxPaletteBytes) return false;

  // Run-length encoded pixels (compression 1 or 2) have the size the header
  // gives; others are rows of whole 32-bit words.
  const bool encoded = compression == 1 || compression == 2;
  uint64_t pixels = 0;
  if (encoded) {
    pixels = Read<uint32_t>(data, kSizeImage);
  } else {
    const uint64_t rowBytes = (bitCount * static_cast<uint64_t>(width) + 31) / 32 * 4;
    if (height != 0 && rowBytes > kMaxImageSize / static_cast<uint64_t>(height)) return false;
    pixels = rowBytes * static_cast<uint64_t>(height);
  }

  const uint64_t packed = kInfoHeaderSize + palette + pixels;
  const uint64_t total = kFileHeaderSize + packed;
  if (total > kMaxImageSize || packed > size) return false;

  m_image.assign(static_cast<size_t>(total), 0);
  m_image[0] = 'B';
  m_image[1] = 'M';
  Write<uint32_t>(m_image, 2, static_cast<uint32_t>(total));
  Write<uint32_t>(m_image, 10, static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + palette));
  std::memcpy(m_image.data() + kFileHeaderSize, data, static_cast<size_t>(packed));
  if (!encoded) Write<uint32_t>(m_image, kFileHeaderSize + kSizeImage, static_cast<uint32_t>(pixels));
  return true;
}
