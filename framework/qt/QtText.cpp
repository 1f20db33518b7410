#include "framework/qt/QtText.h"

#include <algorithm>
#include <string>

#include <QCoreApplication>

#include "base/CodePage.h"
#include "base/EResources.h"
#include "framework/qt/QtTranslations.h"

namespace {

// Every program showing text through Qt links this file: Qt's own texts
// follow the language of the program's texts from the application's start.
void InstallTranslationsAtStart() {
  InstallQtTranslations(QCoreApplication::instance(), GetResourceUILanguage());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallTranslationsAtStart)

QString ToQString(const Chaine& text) {
  return Cp1252BytesToQString(std::string_view(text.GetString(), static_cast<size_t>(std::max(text.GetLength(), 0))));
}

QString Cp1252BytesToQString(std::string_view bytes) {
  // One character per byte, written straight into the text.
  const qsizetype length = static_cast<qsizetype>(bytes.size());
  // An empty text as fromUtf16 gives it (empty, not null).
  if (length <= 0) return QString::fromUtf16(u"", 0);
  QString wide(length, Qt::Uninitialized);
  QChar* out = wide.data();
  for (qsizetype i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[size_t(i)]);
    // The code page's first half is ASCII.
    out[i] = QChar(c < 0x80 ? char16_t(c) : Cp1252ToUnicode(c));
  }
  return wide;
}

Chaine FromQString(const QString& text) {
  const std::string narrow = WideToCp1252(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<int>(text.size()));
  return Chaine(narrow.data(), static_cast<int>(narrow.size()));
}
