// Our ESC/POS printer's readers: the data of a print (text with the
// standard's escape sequences, from the ticket templates and the records
// they show) and a logo's picture file. The input's first byte picks the
// map mode and the logo's width; then, up to the first zero byte, the
// picture, decoded into bitmap 1; after it, the data printed with it.
#include <QByteArray>

#include "framework/opos/EscPosTranslator.h"
#include "framework/opos/OposControls.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t mapMode = 1 + data[0] % 4;
  const int32_t width = (data[0] & 0x80) ? PTR_BM_ASIS : (data[0] & 0x7F) * 8;
  const auto [picture, text] = InputTexts(data + 1, size - 1);
  EscPosTranslator::Bitmaps bitmaps;
  int32_t extended = 0;
  DecodeEscPosBitmap(QByteArray(picture.data(), static_cast<qsizetype>(picture.size())), width, 576, bitmaps[0],
                     extended);
  EscPosTranslator translator(mapMode);
  translator.Translate(Chaine(text.data(), static_cast<int>(text.size())), bitmaps);
  return 0;
}
