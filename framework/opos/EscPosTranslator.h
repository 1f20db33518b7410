#pragma once
// Turns the data of a POS printer's PrintNormal (text with the standard's
// "ESC|" escape sequences) into ESC/POS printer bytes, and a bitmap file
// into the raster image that the printer prints for "ESC|#B".
//
// Text bytes pass as they are (they are already in the printer's code
// page), line feeds end the lines, carriage returns and other control
// bytes are dropped so that no text can carry a printer command of its
// own. An escape sequence that is malformed or that ESC/POS cannot do is
// left out.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Chaine.h"

class QByteArray;

// A bitmap held by the service object, ready to print.
struct SEscPosBitmap {
  int32_t widthDots = 0;   // a multiple of 8
  int32_t heightDots = 0;
  int32_t alignment = 0;   // 0 left, 1 centred, 2 right (ESC a)
  int32_t leftDots = 0;    // blank dots before the image when left aligned
  std::vector<uint8_t> raster;  // rows of widthDots / 8 bytes, 1 = black
};

class EscPosTranslator {
 public:
  // The most bitmaps a printer holds (numbers 1 to 20).
  static constexpr int kMaxBitmaps = 20;
  using Bitmaps = std::array<SEscPosBitmap, kMaxBitmaps>;

  // `mapMode` tells in which unit the bar codes' sizes are written.
  explicit EscPosTranslator(int32_t mapMode) : m_mapMode(mapMode) {}

  // The bytes of `data`; `bitmaps` gives the images of "ESC|#B".
  std::string Translate(const Chaine& data, const Bitmaps& bitmaps);

  // A length in the map mode's unit as printer dots (203 dots per inch).
  static int32_t ToDots(int32_t length, int32_t mapMode);

 private:
  void Sequence(std::string& out, bool negate, bool hasNumber, int32_t number, const std::string& letters,
                char final, const char* data, size_t& pos, size_t size, const Bitmaps& bitmaps);
  void BarCode(std::string& out, const std::string& sequence);
  void Size(std::string& out) const;

  int32_t m_mapMode;
  int32_t m_wide = 1;
  int32_t m_high = 1;
  int32_t m_alignment = 0;
};

// Limits of a bitmap file and of the image it gives.
constexpr int64_t kEscPosMaxBitmapFile = 4 << 20;
constexpr int32_t kEscPosMaxBitmapSide = 4096;
constexpr int32_t kEscPosMaxBitmapHeightDots = 2400;

// Reads the image of `path` (BMP, PNG, JPEG) within the limits above and
// turns it into a bitmap `widthDots` wide (PTR_BM_ASIS: its own size, one
// pixel a dot), dark pixels black. The result is the OPOS code: 0,
// OPOS_E_NOEXIST for a file that cannot be read, OPOS_E_EXTENDED with
// `extended` OPOS_EPTR_BADFORMAT for what is no image and OPOS_EPTR_TOOBIG
// for an image wider than `maxWidthDots` or too big to read.
int32_t LoadEscPosBitmap(const Chaine& path, int32_t widthDots, int32_t maxWidthDots, SEscPosBitmap& bitmap,
                         int32_t& extended);
// The same on the bytes of a file already read.
int32_t DecodeEscPosBitmap(const QByteArray& bytes, int32_t widthDots, int32_t maxWidthDots, SEscPosBitmap& bitmap,
                           int32_t& extended);
