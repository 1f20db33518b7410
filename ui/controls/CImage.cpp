#include "ui/controls/CImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include "business/catalogue/pictures/PictureDecoder.h"
#include "framework/qt/QtText.h"

namespace {

bool TailleAdmise(QSize s) { return PictureDecoder::TailleAdmise(s.width(), s.height()); }

// One attempt with Qt's reader of `format`, the declared size checked
// before the picture is read.
bool LireAvecQt(QIODevice& file, const char* format, QImage* image) {
  if (!QImageReader::supportedImageFormats().contains(format)) return false;
  QImageReader reader(&file, format);
  reader.setDecideFormatFromContent(false);
  reader.setAllocationLimit(static_cast<int>(PictureDecoder::kPixelsMax * 4 >> 20) + 1);
  if (!reader.canRead()) return false;
  const QSize declared = reader.size();
  if (declared.isValid() && !TailleAdmise(declared)) return false;
  QImage img;
  if (!reader.read(&img) || img.isNull() || !TailleAdmise(img.size())) return false;
  if (image) *image = img;
  return true;
}

// The device's bytes, at most the largest picture; false beyond it.
bool LireTout(QIODevice& file, QByteArray& bytes) {
  bytes = file.read(static_cast<qint64>(PictureDecoder::kTailleMax) + 1);
  return !bytes.isEmpty() && static_cast<size_t>(bytes.size()) <= PictureDecoder::kTailleMax;
}

}  // namespace

int CImage::LoadImage(QIODevice& file, QImage* image, std::vector<int>* tried) {
  for (int format : {formatBMP, formatJPEG, formatPCX, formatTGA}) {
    if (tried) tried->push_back(format);
    if (!file.seek(0)) return 0;
    bool ok = false;
    switch (format) {
      case formatBMP: ok = LireAvecQt(file, "bmp", image); break;
      case formatJPEG: ok = LireAvecQt(file, "jpeg", image); break;
      case formatPCX: {
        QByteArray bytes;
        ok = LireTout(file, bytes) &&
             PictureDecoder::DecoderPCX(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), image);
        break;
      }
      case formatTGA:
        if (QImageReader::supportedImageFormats().contains("tga")) {
          ok = LireAvecQt(file, "tga", image);
        } else {
          QByteArray bytes;
          ok = LireTout(file, bytes) &&
               PictureDecoder::DecoderTGA(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), image);
        }
        break;
    }
    if (ok) return format;
  }
  return 0;
}

int CImage::LoadImage(const Chaine& path, QImage* image, std::vector<int>* tried) {
  QFile file(ToQString(path));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return LoadImage(file, image, tried);
}

QImage CImage::LoadBitmapFile(const Chaine& path) {
  QImage image;
  if (!LoadImage(path, &image)) return QImage();
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage CImage::TransparentImage(const QImage& bitmap) {
  if (bitmap.isNull()) return QImage();
  QImage out = bitmap.convertToFormat(QImage::Format_ARGB32);
  const QRgb transparent = out.pixel(0, 0) | 0xFF000000u;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      if ((line[x] | 0xFF000000u) == transparent) line[x] = 0;
    }
  }
  return out;
}

QIcon CImage::IconFromBitmap(const QImage& bitmap) {
  if (bitmap.isNull()) return QIcon();
  return QIcon(QPixmap::fromImage(TransparentImage(bitmap)));
}

QSize CImage::GetBitmapSize(const QImage& bitmap) { return bitmap.isNull() ? QSize(0, 0) : bitmap.size(); }

QImage CImage::ReplaceTransparentColour(const QImage& bitmap, QColor background) {
  if (bitmap.isNull()) return QImage();
  QImage out(bitmap.size(), QImage::Format_RGB32);
  out.fill(background);
  QPainter painter(&out);
  painter.drawImage(0, 0, TransparentImage(bitmap));
  return out;
}

QImage CImage::BitmapFromIcon(const QIcon& icon, QColor background) {
  const QList<QSize> sizes = icon.availableSizes();
  if (sizes.isEmpty()) return QImage();
  QSize size = sizes.front();
  for (const QSize& s : sizes) {
    if (s.width() * s.height() > size.width() * size.height()) size = s;
  }
  QImage out(size, QImage::Format_RGB32);
  out.fill(background);
  QPainter painter(&out);
  painter.drawPixmap(0, 0, icon.pixmap(size));
  return out;
}
