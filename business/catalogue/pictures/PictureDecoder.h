#pragma once
// Decoding of the pictures the catalogue stores: BMP and JPEG through Qt's
// image readers, PCX and TGA through readers of our own. Pictures come
// from files and from other installations: every size is checked against
// the data actually there and against fixed limits before anything is
// allocated.
#include <cstddef>
#include <cstdint>

class QImage;

namespace PictureDecoder {

// Stored picture formats.
enum Format { formatInconnu = 0, formatBMP = 1, formatJPEG = 2, formatPCX = 3, formatTGA = 4 };

// Limits of a picture: its bytes and its size in pixels.
constexpr size_t kTailleMax = 64u << 20;
constexpr int kCoteMax = 16384;
constexpr int64_t kPixelsMax = 40'000'000;
// True when a picture of that size is within the limits.
bool TailleAdmise(int64_t largeur, int64_t hauteur);

// Decodes `data`: the format (formatInconnu for a picture that decodes in
// a format the catalogue does not store), or -1 when nothing decodes it
// within the limits. `image` (may be null) receives the picture.
int Decoder(const void* data, size_t size, QImage* image);

// Our readers alone; false when the bytes are not a picture of theirs.
bool DecoderPCX(const uint8_t* data, size_t size, QImage* image);
bool DecoderTGA(const uint8_t* data, size_t size, QImage* image);

}  // namespace PictureDecoder
