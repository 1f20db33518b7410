#pragma once
// CImage: operations on pictures: decoding a picture file in one of the
// four stored formats, tried in the order of their numbers, and the
// bitmap tools of the forms (icon from a bitmap and back, size, colour
// made transparent).
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <vector>

#include "base/Chaine.h"

class QIODevice;

class CImage {
 public:
  // The numbers are those stored as the picture format of the pictures table.
  enum ImageFormat { formatBMP = 1, formatJPEG = 2, formatPCX = 3, formatTGA = 4 };

  // Decodes the picture the device holds, offering it to each format in
  // order, from its start each time: the format that decoded it, 0 when
  // none did. `tried` (may be null) receives the formats offered.
  static int LoadImage(QIODevice& file, QImage* image, std::vector<int>* tried = nullptr);
  // The same from a file; 0 when it cannot be opened.
  static int LoadImage(const Chaine& path, QImage* image, std::vector<int>* tried = nullptr);
  // The picture of a file as a bitmap; a null image when it does not decode.
  static QImage LoadBitmapFile(const Chaine& path);

  // An icon of the bitmap whose pixels of the colour of its top-left pixel
  // are transparent.
  static QIcon IconFromBitmap(const QImage& bitmap);
  // Width and height; (0, 0) for a null bitmap.
  static QSize GetBitmapSize(const QImage& bitmap);
  // A bitmap of the same size filled with `background`, with the source
  // drawn on it, the colour of its top-left pixel transparent.
  static QImage ReplaceTransparentColour(const QImage& bitmap, QColor background);
  // The icon drawn over `background`, at the size of its largest image.
  static QImage BitmapFromIcon(const QIcon& icon, QColor background);

  // The icon's image with the pixels of the top-left colour transparent.
  static QImage TransparentImage(const QImage& bitmap);
};
