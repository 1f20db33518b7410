#include "framework/qt/QtText.h"

#include <string>

#include "base/CodePage.h"

QString ToQString(const Chaine& text) {
  const std::u16string wide = Cp1252ToWide(text.GetString(), text.GetLength());
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

Chaine FromQString(const QString& text) {
  const std::string narrow = WideToCp1252(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<int>(text.size()));
  return Chaine(narrow.data(), static_cast<int>(narrow.size()));
}
