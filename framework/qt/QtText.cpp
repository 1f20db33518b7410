#include "framework/qt/QtText.h"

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
  // One character per byte, written straight into the text.
  const int length = text.GetLength();
  // An empty text as fromUtf16 gives it (empty, not null).
  if (length <= 0) return QString::fromUtf16(u"", 0);
  const char* bytes = text.GetString();
  QString wide(length, Qt::Uninitialized);
  QChar* out = wide.data();
  for (int i = 0; i < length; ++i) out[i] = QChar(Cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
  return wide;
}

Chaine FromQString(const QString& text) {
  const std::string narrow = WideToCp1252(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<int>(text.size()));
  return Chaine(narrow.data(), static_cast<int>(narrow.size()));
}
