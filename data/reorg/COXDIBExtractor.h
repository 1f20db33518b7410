#pragma once
// COXDIBExtractor: turns a packed device-independent bitmap (the 40-byte
// bitmap header, the palette and the pixels, as old dossiers stored their
// pictures) into a complete bitmap file image.
#include <cstddef>
#include <cstdint>
#include <vector>

// The reorganisation's own reader, apart from the pictures library's class
// of the same name.
namespace reorg {

class COXDIBExtractor {
 public:
  // Sizes of the headers of a bitmap file.
  static constexpr uint32_t kFileHeaderSize = 14;
  static constexpr uint32_t kInfoHeaderSize = 40;
  // The largest file image made: what a record's blob can hold.
  static constexpr uint64_t kMaxImageSize = 0xFFFFFF;

  // Reads the packed bitmap of `size` bytes at `data`. False, and no image,
  // when its header is not a 40-byte header, when its sizes are out of
  // bounds, or when the data is shorter than header, palette and pixels.
  // Nothing is read outside the data.
  bool Extract(const uint8_t* data, size_t size);
  // The file image: the 14-byte file header ("BM", total size, two zero
  // words, offset of the pixels), then the bitmap header with its image
  // size, the palette and the pixels.
  const std::vector<uint8_t>& GetFileImage() const { return m_image; }

 private:
  std::vector<uint8_t> m_image;
};

}  // namespace reorg
