#include "base/NativePath.h"

#include <unicode/ustring.h>

#include "base/Chaine.h"
#include "base/CodePage.h"

std::string ToNativePath(const Chaine& path) {
  const int length = path.GetLength();
  if (length == 0) return std::string();
  const std::u16string wide = Cp1252ToWide(path.GetString(), length);
  // Every Windows-1252 character takes at most 3 bytes in UTF-8.
  std::string out(3 * wide.size(), '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written,
              reinterpret_cast<const UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &status);
  if (U_FAILURE(status)) return std::string(path.GetString(), length);
  out.resize(written);
  return out;
}

Chaine FromNativePath(const std::string& path) {
  if (path.empty()) return Chaine();
  // UTF-8 never has more UTF-16 units than bytes.
  std::u16string wide(path.size(), u'\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &written, path.data(),
                static_cast<int32_t>(path.size()), &status);
  if (U_FAILURE(status)) return Chaine(path.data(), static_cast<int>(path.size()));
  const std::string text = WideToCp1252(wide.data(), written);
  return Chaine(text.data(), static_cast<int>(text.size()));
}

Chaine FromNativePath(const char* path) { return FromNativePath(std::string(path ? path : "")); }
