#include "business/catalogue/pictures/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <vector>

namespace PictureDecoder {

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool TailleAdmise(int64_t largeur, int64_t hauteur) {
  return largeur > 0 && hauteur > 0 && largeur <= kCoteMax && hauteur <= kCoteMax && largeur * hauteur <= kPixelsMax;
}

bool DecoderPCX(const uint8_t* d, size_t size, QImage* image) {
  if (size < 128 || d[0] != 0x0A || d[2] != 1) return false;
  const int bpp = d[3], plans = d[65];
  const int64_t largeur = int64_t(U16(d + 8)) - U16(d + 4) + 1, hauteur = int64_t(U16(d + 10)) - U16(d + 6) + 1;
  const int parLigne = U16(d + 66);
  const bool mono = bpp == 1 && plans == 1, palette = bpp == 8 && plans == 1, rvb = bpp == 8 && plans == 3;
  if (!(mono || palette || rvb) || !TailleAdmise(largeur, hauteur)) return false;
  if (parLigne < (largeur * bpp + 7) / 8 || parLigne % 2) return false;
  const size_t ligne = static_cast<size_t>(parLigne) * plans;
  // Every decoded byte takes at least one input byte out of 63: a picture
  // that claims more than its data could give is refused before decoding.
  if (ligne * hauteur > (size - 128) * 63) return false;
  const uint8_t* fin = d + size;
  if (palette) {
    if (size < 128 + 769 || fin[-769] != 0x0C) return false;
    fin -= 769;
  }
  std::vector<uint8_t> pixels(ligne * hauteur);
  const uint8_t* p = d + 128;
  size_t n = 0;
  while (n < pixels.size()) {
    if (p >= fin) return false;
    uint8_t octet = *p++;
    size_t compte = 1;
    if ((octet & 0xC0) == 0xC0) {
      compte = octet & 0x3F;
      if (p >= fin) return false;
      octet = *p++;
    }
    for (; compte && n < pixels.size(); --compte) pixels[n++] = octet;
  }
  if (!image) return true;
  QImage img(static_cast<int>(largeur), static_cast<int>(hauteur), QImage::Format_RGB32);
  if (img.isNull()) return false;
  const uint8_t* pal = palette ? fin + 1 : d + 16;
  for (int y = 0; y < hauteur; ++y) {
    const uint8_t* l = pixels.data() + ligne * y;
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < largeur; ++x) {
      if (mono) out[x] = (l[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
      else if (palette) out[x] = qRgb(pal[3 * l[x]], pal[3 * l[x] + 1], pal[3 * l[x] + 2]);
      else out[x] = qRgb(l[x], l[parLigne + x], l[2 * parLigne + x]);
    }
  }
  *image = img;
  return true;
}

bool DecoderTGA(const uint8_t* d, size_t size, QImage* image) {
  if (size < 18) return false;
  const int type = d[2], profondeur = d[16];
  if (d[1] != 0 || !(type == 2 || type == 3 || type == 10 || type == 11)) return false;
  const bool gris = type == 3 || type == 11, rle = type >= 10;
  if (gris ? profondeur != 8 : (profondeur != 24 && profondeur != 32)) return false;
  const int64_t largeur = U16(d + 12), hauteur = U16(d + 14);
  if (!TailleAdmise(largeur, hauteur) || (d[17] & 0xC0)) return false;
  const size_t octets = profondeur / 8, total = static_cast<size_t>(largeur * hauteur);
  const uint8_t* p = d + 18 + d[0];
  const uint8_t* fin = d + size;
  if (p > fin) return false;
  // A run packet gives at most 128 pixels for 1 + octets bytes.
  if (rle ? total > static_cast<size_t>(fin - p) * 128 : total * octets > static_cast<size_t>(fin - p)) return false;
  std::vector<QRgb> pixels(total);
  auto lire = [&](const uint8_t* s) {
    return gris ? qRgb(s[0], s[0], s[0]) : qRgba(s[2], s[1], s[0], octets == 4 ? s[3] : 255);
  };
  size_t n = 0;
  while (n < total) {
    if (!rle) {
      pixels[n++] = lire(p);
      p += octets;
      continue;
    }
    if (p >= fin) return false;
    const uint8_t entete = *p++;
    const size_t compte = (entete & 0x7F) + 1;
    if (entete & 0x80) {
      if (static_cast<size_t>(fin - p) < octets) return false;
      const QRgb c = lire(p);
      p += octets;
      for (size_t i = 0; i < compte && n < total; ++i) pixels[n++] = c;
    } else {
      for (size_t i = 0; i < compte && n < total; ++i) {
        if (static_cast<size_t>(fin - p) < octets) return false;
        pixels[n++] = lire(p);
        p += octets;
      }
    }
  }
  if (!image) return true;
  QImage img(static_cast<int>(largeur), static_cast<int>(hauteur),
             octets == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (img.isNull()) return false;
  const bool hautEnBas = d[17] & 0x20;
  for (int y = 0; y < hauteur; ++y) {
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(hautEnBas ? y : static_cast<int>(hauteur) - 1 - y));
    std::copy(pixels.begin() + largeur * y, pixels.begin() + largeur * (y + 1), out);
  }
  *image = img;
  return true;
}

int Decoder(const void* data, size_t size, QImage* image) {
  if (!data || size == 0 || size > kTailleMax) return -1;
  const auto* d = static_cast<const uint8_t*>(data);
  {
    QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(static_cast<int>(kPixelsMax * 4 >> 20) + 1);
    const QSize declared = reader.size();
    if (reader.canRead() && (!declared.isValid() || TailleAdmise(declared.width(), declared.height()))) {
      const QByteArray format = reader.format();
      QImage img;
      if (reader.read(&img) && !img.isNull() && TailleAdmise(img.width(), img.height())) {
        if (image) *image = img;
        return format == "bmp" ? formatBMP : format == "jpeg" || format == "jpg" ? formatJPEG : formatInconnu;
      }
    }
  }
  if (DecoderPCX(d, size, image)) return formatPCX;
  if (DecoderTGA(d, size, image)) return formatTGA;
  return -1;
}

}  // namespace PictureDecoder
