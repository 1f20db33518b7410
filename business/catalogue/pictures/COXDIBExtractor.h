#pragma once
// COXDIBExtractor: a picture stored by old versions as a bare
// device-independent bitmap (information header, colour table, bits),
// turned into the bytes of a BMP file by the database reorganisation.
#include <cstdint>
#include <vector>

class COXDIBExtractor {
 public:
  COXDIBExtractor() = default;
  explicit COXDIBExtractor(std::vector<uint8_t> dib) : m_dib(std::move(dib)) {}

  void SetDIB(std::vector<uint8_t> dib) { m_dib = std::move(dib); }
  const std::vector<uint8_t>& GetDIB() const { return m_dib; }

  // The BMP file of the held DIB: a 14-byte file header followed by the
  // DIB. False, and `file` empty, when there is no DIB, its header is not
  // the 40-byte information header, its sizes cannot be those of a
  // picture, or the held bytes are fewer than the header announces. For
  // an uncompressed picture the image size is computed and written back
  // into the held header.
  bool GetBmpFileImage(std::vector<uint8_t>& file);

  // Colours of the colour table: the header's count of colours in use,
  // else 2, 16 or 256 for 1, 4 or 8 bits per pixel, else 0.
  static uint64_t ColourCount(uint32_t colorsUsed, int bitsPerPixel);

 private:
  std::vector<uint8_t> m_dib;
};
