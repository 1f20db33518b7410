// Display-format files: the bytes read as a user's format file, then the
// formats written back and read again.
#include <QByteArray>
#include <vector>

#include "framework/fonsar/CListFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  std::vector<CFormat> formats;
  std::vector<std::pair<int, Chaine>> defaults;
  if (!CListFormat::ParseXml(bytes, false, formats, defaults)) return 0;
  for (const CFormat& format : formats) {
    format.FormatDouble(-1234.5);
    format.FormatInteger(-1234567);
  }
  std::vector<CFormat> again;
  std::vector<std::pair<int, Chaine>> againDefaults;
  if (!CListFormat::ParseXml(CListFormat::WriteXml(formats, defaults), false, again, againDefaults) ||
      again.size() != formats.size())
    __builtin_trap();
  return 0;
}
