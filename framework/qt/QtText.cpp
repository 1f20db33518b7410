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
  const std::u16string wide = Cp1252ToWide(text.GetString(), text.GetLength());
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

Chaine FromQString(const QString& text) {
  const std::string narrow = WideToCp1252(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<int>(text.size()));
  return Chaine(narrow.data(), static_cast<int>(narrow.size()));
}
