#include "framework/opos/EscPosTranslator.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <string_view>

#include "base/AsciiChars.h"
#include "framework/opos/OposControls.h"
#include "framework/qt/QtText.h"

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;
// The longest number of an escape sequence, and its letters.
constexpr int kMaxDigits = 9;
constexpr size_t kMaxLetters = 3;

void Put(std::string& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out += static_cast<char>(b);
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::max(low, std::min(high, value)); }

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// A signed decimal number of a bar code's description; false without one.
bool ReadSigned(const std::string& text, size_t& pos, int32_t& value) {
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  int digits = 0;
  int64_t number = 0;
  while (pos < text.size() && IsAsciiDigit(text[pos]) && digits < kMaxDigits) {
    number = number * 10 + (text[pos++] - '0');
    ++digits;
  }
  if (digits == 0) return false;
  value = static_cast<int32_t>(negative ? -number : number);
  return true;
}

}  // namespace

int32_t EscPosTranslator::ToDots(int32_t length, int32_t mapMode) {
  const int64_t value = length;
  switch (mapMode) {
    case PTR_MM_TWIPS: return static_cast<int32_t>(value * 203 / 1440);
    case PTR_MM_ENGLISH: return static_cast<int32_t>(value * 203 / 1000);
    case PTR_MM_METRIC: return static_cast<int32_t>(value * 8 / 100);
    default: return length;
  }
}

void EscPosTranslator::Size(std::string& out) const { Put(out, {GS, '!', ((m_wide - 1) << 4) | (m_high - 1)}); }

std::string EscPosTranslator::Translate(const Chaine& text, const Bitmaps& bitmaps) {
  const char* data = text.GetString();
  const size_t size = static_cast<size_t>(text.GetLength());
  std::string out;
  out.reserve(size + 16);
  size_t pos = 0;
  while (pos < size) {
    const char c = data[pos];
    if (c == ESC && pos + 1 < size && data[pos + 1] == '|') {
      size_t i = pos + 2;
      const bool negate = i < size && data[i] == '!';
      if (negate) ++i;
      int32_t number = 0;
      int digits = 0;
      while (i < size && IsAsciiDigit(data[i]) && digits < kMaxDigits) {
        number = number * 10 + (data[i++] - '0');
        ++digits;
      }
      std::string letters;
      while (i < size && IsLower(data[i]) && letters.size() < kMaxLetters) letters += data[i++];
      if (i < size && IsUpper(data[i])) {
        const char final = data[i++];
        pos = i;
        Sequence(out, negate, digits > 0, number, letters, final, data, pos, size, bitmaps);
      } else {
        pos += 2;  // not a sequence: the marker goes, what follows is text
      }
      continue;
    }
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == LF || byte >= 0x20) out += c;
    ++pos;
  }
  return out;
}

void EscPosTranslator::Sequence(std::string& out, bool negate, bool hasNumber, int32_t number,
                                const std::string& letters, char final, const char* data, size_t& pos, size_t size,
                                const Bitmaps& bitmaps) {
  if (final == 'R') {
    // The number is the length of the bar code's description that follows.
    const size_t length = std::min(static_cast<size_t>(hasNumber ? number : 0), size - pos);
    BarCode(out, std::string(data + pos, length));
    pos += length;
    return;
  }
  const std::string code = letters + final;
  if (code == "fT") {
    Put(out, {ESC, 'M', number == 1 ? 1 : 0});
  } else if (code == "bC") {
    Put(out, {ESC, 'E', negate ? 0 : 1});
  } else if (code == "N") {
    m_wide = m_high = 1;
    Put(out, {ESC, '!', 0, ESC, 'E', 0, ESC, '-', 0, GS, 'B', 0, ESC, 'r', 0, ESC, 'M', 0});
    Size(out);
  } else if (code == "P") {
    // A feed to the cutter, then a full cut at 100 percent, else a partial one.
    Put(out, {GS, 'V', (!hasNumber || number >= 100) ? 65 : 66, 0});
  } else if (code == "lF" || code == "rF") {
    Put(out, {ESC, code == "lF" ? 'd' : 'e', Clamp(hasNumber ? number : 1, 0, 255)});
  } else if (code == "uC") {
    Put(out, {ESC, '-', (negate || (hasNumber && number == 0)) ? 0 : (hasNumber && number >= 2 ? 2 : 1)});
  } else if (code == "rC") {
    Put(out, {ESC, 'r', (hasNumber && number <= 1) ? 0 : 1});
  } else if (code == "rvC") {
    Put(out, {GS, 'B', negate ? 0 : 1});
  } else if (code == "C" && hasNumber && number >= 1 && number <= 4) {
    m_wide = (number == 2 || number == 4) ? 2 : 1;
    m_high = (number == 3 || number == 4) ? 2 : 1;
    Size(out);
  } else if (code == "hC" || code == "vC") {
    (code == "hC" ? m_wide : m_high) = Clamp(hasNumber ? number : 1, 1, 8);
    Size(out);
  } else if (code == "cA" || code == "rA" || code == "lA") {
    m_alignment = code == "cA" ? 1 : code == "rA" ? 2 : 0;
    Put(out, {ESC, 'a', m_alignment});
  } else if (code == "B") {
    const int32_t n = hasNumber ? number : 1;
    if (n < 1 || n > kMaxBitmaps) return;
    const SEscPosBitmap& bitmap = bitmaps[static_cast<size_t>(n - 1)];
    if (bitmap.raster.empty()) return;
    const int32_t rowBytes = bitmap.widthDots / 8;
    Put(out, {ESC, 'a', bitmap.alignment});
    if (bitmap.alignment == 0 && bitmap.leftDots > 0)
      Put(out, {GS, 'L', bitmap.leftDots & 0xFF, (bitmap.leftDots >> 8) & 0xFF});
    Put(out, {GS, 'v', '0', 0, rowBytes & 0xFF, (rowBytes >> 8) & 0xFF, bitmap.heightDots & 0xFF,
              (bitmap.heightDots >> 8) & 0xFF});
    out.append(reinterpret_cast<const char*>(bitmap.raster.data()), bitmap.raster.size());
    if (bitmap.alignment == 0 && bitmap.leftDots > 0) Put(out, {GS, 'L', 0, 0});
    Put(out, {ESC, 'a', m_alignment});
  }
  // Italic, shading, subscript and superscript: ESC/POS has none.
}

void EscPosTranslator::BarCode(std::string& out, const std::string& sequence) {
  // "s<symbology>h<height>w<width>a<alignment>t<text position>d<data>e"
  int32_t symbology = 0, height = 0, width = 0, alignment = PTR_BM_LEFT, textPosition = -11;
  std::string content;
  size_t pos = 0;
  while (pos < sequence.size()) {
    const char key = sequence[pos++];
    if (key == 'd') {
      const size_t end = sequence.rfind('e');
      if (end == std::string::npos || end < pos) return;
      content = sequence.substr(pos, end - pos);
      break;
    }
    int32_t value = 0;
    if (!ReadSigned(sequence, pos, value)) return;
    switch (key) {
      case 's': symbology = value; break;
      case 'h': height = value; break;
      case 'w': width = value; break;
      case 'a': alignment = value; break;
      case 't': textPosition = value; break;
      default: return;
    }
  }
  // Code 39 alone: its characters are digits, capitals, blank and -.$/+%.
  if (symbology != 108) return;
  std::string code39;
  for (char c : content) {
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (IsAsciiDigit(upper) || IsUpper(upper) || std::string_view(" -.$/+%").find(upper) != std::string_view::npos)
      code39 += upper;
  }
  if (code39.empty() || code39.size() > 255) return;
  const int32_t heightDots = Clamp(ToDots(height, m_mapMode), 1, 255);
  // Each character with its gap takes 16 narrow modules at a 3 to 1 ratio.
  const int32_t modules = static_cast<int32_t>(code39.size() + 2) * 16;
  const int32_t module = Clamp(ToDots(width, m_mapMode) / modules, 2, 6);
  const int32_t align = alignment == PTR_BM_CENTER ? 1 : alignment == PTR_BM_RIGHT ? 2 : 0;
  const int32_t hri = textPosition == -12 ? 1 : textPosition == -13 ? 2 : 0;
  Put(out, {ESC, 'a', align, GS, 'h', heightDots, GS, 'w', module, GS, 'H', hri, GS, 'k', 69,
            static_cast<int>(code39.size())});
  out += code39;
  Put(out, {ESC, 'a', m_alignment});
}

int32_t DecodeEscPosBitmap(const QByteArray& bytes, int32_t widthDots, int32_t maxWidthDots, SEscPosBitmap& bitmap,
                           int32_t& extended) {
  extended = 0;
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(static_cast<int>(int64_t{kEscPosMaxBitmapSide} * kEscPosMaxBitmapSide * 4 >> 20));
  const QSize declared = reader.size();
  if (!reader.canRead()) {
    extended = OPOS_EPTR_BADFORMAT;
    return OPOS_E_EXTENDED;
  }
  if (declared.isValid() && (declared.width() > kEscPosMaxBitmapSide || declared.height() > kEscPosMaxBitmapSide)) {
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
  }
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    extended = reader.error() == QImageReader::InvalidDataError || reader.error() == QImageReader::UnsupportedFormatError
                   ? OPOS_EPTR_BADFORMAT
                   : OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
  }
  if (image.width() > kEscPosMaxBitmapSide || image.height() > kEscPosMaxBitmapSide) {
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
  }
  int32_t width = widthDots == PTR_BM_ASIS ? image.width() : widthDots;
  if (width <= 0 || width > maxWidthDots) {
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
  }
  const int64_t height64 = int64_t{image.height()} * width / image.width();
  if (height64 < 1 || height64 > kEscPosMaxBitmapHeightDots) {
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
  }
  const int32_t height = static_cast<int32_t>(height64);
  if (width != image.width() || height != image.height())
    image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image = image.convertToFormat(QImage::Format_ARGB32);
  const int32_t rowBytes = (width + 7) / 8;
  bitmap.widthDots = rowBytes * 8;
  bitmap.heightDots = height;
  bitmap.raster.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = line[x];
      // Transparent counts as paper.
      if (qAlpha(pixel) >= 128 && qGray(pixel) < 128)
        bitmap.raster[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return OPOS_SUCCESS;
}

int32_t LoadEscPosBitmap(const Chaine& path, int32_t widthDots, int32_t maxWidthDots, SEscPosBitmap& bitmap,
                         int32_t& extended) {
  extended = 0;
  QFile file(ToQString(path));
  if (!file.open(QIODevice::ReadOnly)) return OPOS_E_NOEXIST;
  if (file.size() > kEscPosMaxBitmapFile) {
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
  }
  const QByteArray bytes = file.read(kEscPosMaxBitmapFile + 1);
  if (bytes.size() > kEscPosMaxBitmapFile) {
    extended = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
  }
  return DecodeEscPosBitmap(bytes, widthDots, maxWidthDots, bitmap, extended);
}
