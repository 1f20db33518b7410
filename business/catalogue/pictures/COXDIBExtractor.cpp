#include "business/catalogue/pictures/COXDIBExtractor.h"

#include <cstring>

namespace {

uint32_t Lire32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Lire16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Ecrire32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr uint32_t kInfoHeader = 40;
constexpr uint64_t kFileHeader = 14;

}  // namespace

uint64_t COXDIBExtractor::ColourCount(uint32_t colorsUsed, int bitsPerPixel) {
  if (colorsUsed) return colorsUsed;
  switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

bool COXDIBExtractor::GetBmpFileImage(std::vector<uint8_t>& file) {
  file.clear();
  if (m_dib.size() < kInfoHeader || Lire32(m_dib.data()) != kInfoHeader) return false;
  uint8_t* h = m_dib.data();
  const int64_t width = static_cast<int32_t>(Lire32(h + 4));
  int64_t height = static_cast<int32_t>(Lire32(h + 8));
  if (height < 0) height = -height;  // a top-down picture
  const int bpp = Lire16(h + 14);
  const uint32_t compression = Lire32(h + 16);
  // Sizes are counted in 64 bits: a header may announce any of them.
  const uint64_t palette = ColourCount(Lire32(h + 32), bpp) * 4;
  uint64_t image;
  const bool rle = compression == 1 || compression == 2;
  if (rle) {
    image = Lire32(h + 20);
  } else {
    if (width <= 0 || bpp == 0 || bpp > 32) return false;
    image = static_cast<uint64_t>((bpp * width + 31) / 32) * 4 * static_cast<uint64_t>(height);
  }
  const uint64_t body = kInfoHeader + palette + image;
  if (m_dib.size() < body || body + kFileHeader > UINT32_MAX) return false;
  if (!rle) Ecrire32(h + 20, static_cast<uint32_t>(image));
  file.resize(static_cast<size_t>(kFileHeader + body));
  file[0] = 'B';
  file[1] = 'M';
  Ecrire32(file.data() + 2, static_cast<uint32_t>(body + kFileHeader));
  Ecrire32(file.data() + 10, static_cast<uint32_t>(kFileHeader + kInfoHeader + palette));
  std::memcpy(file.data() + kFileHeader, m_dib.data(), static_cast<size_t>(body));
  return true;
}
