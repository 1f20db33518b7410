#include "base/NativePath.h"

#include <unicode/ustring.h>

#include "base/Chaine.h"
#include "base/CodePage.h"

std::string ToNativePath(const Chaine& path) {
  const int length = path.GetLength();
  if (length == 0) return std::string();
  // Most texts are plain ASCII, the same bytes in both.
  const char* text = path.GetString();
  int i = 0;
  while (i < length && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  if (i == length) return std::string(text, length);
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

namespace {

// The text when it is UTF-8 of characters Windows-1252 has, each as it is
// (no combining accent to compose), as the conversion below would give it;
// false for any other text.
bool PlainUtf8ToCp1252(const std::string& path, std::string& out) {
  out.reserve(path.size());
  const size_t length = path.size();
  for (size_t i = 0; i < length;) {
    const unsigned char c = path[i];
    char32_t u = 0;
    size_t n = 0;
    if (c < 0x80) {
      u = c, n = 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < length && (path[i + 1] & 0xC0) == 0x80) {
      u = ((c & 0x1F) << 6) | (path[i + 1] & 0x3F), n = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < length && (path[i + 1] & 0xC0) == 0x80 &&
               (path[i + 2] & 0xC0) == 0x80) {
      u = ((c & 0x0F) << 12) | ((path[i + 1] & 0x3F) << 6) | (path[i + 2] & 0x3F), n = 3;
    }
    unsigned char byte = 0;
    if (!n || (n == 2 && u < 0x80) || (n == 3 && u < 0x800) || !UnicodeToCp1252(u, &byte)) return false;
    out += static_cast<char>(byte);
    i += n;
  }
  return true;
}

}  // namespace

Chaine FromNativePath(const std::string& path) {
  if (path.empty()) return Chaine();
  std::string plain;
  if (PlainUtf8ToCp1252(path, plain)) return Chaine(plain.data(), static_cast<int>(plain.size()));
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

Chaine FromNativePath(const char* path) {
  if (!path) return Chaine();
  const char* end = path;
  while (*end && static_cast<unsigned char>(*end) < 0x80) ++end;
  if (!*end) return Chaine(path, static_cast<int>(end - path));
  return FromNativePath(std::string(path));
}
