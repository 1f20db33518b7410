// The pictures the catalogue stores: files chosen by the user and pictures
// received from other installations, decoded by every reader.
#include <QImage>

#include "business/catalogue/pictures/PictureDecoder.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QImage image;
  PictureDecoder::Decoder(data, size, &image);
  PictureDecoder::DecoderPCX(data, size, &image);
  PictureDecoder::DecoderTGA(data, size, &image);
  return 0;
}
