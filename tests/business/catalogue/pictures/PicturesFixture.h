#pragma once
// Small pictures of every stored format, made in memory.
#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace Pictures {

// A 3 x 2 picture in a format Qt writes ("BMP", "JPG", "PNG").
inline std::string Qt(const char* format) {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(qRgb(200, 10, 30));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return std::string(bytes.constData(), bytes.size());
}

inline void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

// An 8-bit PCX of `width` x `height` (declared) whose pixels all use
// palette entry 1 (red), run-length coded, with `rows` rows of data.
inline std::string Pcx(uint16_t width, uint16_t height, int rows) {
  std::string s(128, '\0');
  s[0] = 0x0A, s[1] = 5, s[2] = 1, s[3] = 8;
  Put16(s, 8, width - 1);
  Put16(s, 10, height - 1);
  s[65] = 1;
  const uint16_t parLigne = (width + 1) & ~1;
  Put16(s, 66, parLigne);
  for (int y = 0; y < rows; ++y)
    for (int n = parLigne; n > 0; n -= 63) {
      s += static_cast<char>(0xC0 | (n > 63 ? 63 : n));
      s += '\x01';
    }
  s += '\x0C';
  std::string palette(768, '\0');
  palette[3] = static_cast<char>(255);
  return s + palette;
}

// A 24-bit run-length TGA of `width` x `height`, all green.
inline std::string Tga(uint16_t width, uint16_t height) {
  std::string s(18, '\0');
  s[2] = 10;
  Put16(s, 12, width);
  Put16(s, 14, height);
  s[16] = 24;
  for (int n = width * height; n > 0; n -= 128) {
    s += static_cast<char>(0x80 | ((n > 128 ? 128 : n) - 1));
    s += std::string("\x00\xFF\x00", 3);
  }
  return s;
}

}  // namespace Pictures
