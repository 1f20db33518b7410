// Pictures stored by old versions as bare DIBs, turned into BMP files by
// the reorganisation, and picture files chosen by the user, decoded in
// each stored format in turn (the PCX reader among them).
#include <QBuffer>
#include <QImage>
#include <vector>

#include "business/catalogue/pictures/COXDIBExtractor.h"
#include "tests/fuzz/FuzzInput.h"
#include "ui/controls/CImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  COXDIBExtractor dib(std::vector<uint8_t>(data, data + size));
  std::vector<uint8_t> file;
  if (dib.GetBmpFileImage(file) && (file.size() < 14 || file[0] != 'B')) __builtin_trap();
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImage image;
  CImage::LoadImage(buffer, &image);
  return 0;
}
