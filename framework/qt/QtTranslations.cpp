#include "framework/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

QLocale LocaleOf(uint16_t language) {
  switch (language & 0x3FF) {  // the primary language
    case 0x07: return QLocale(QLocale::German);
    case 0x0C: return QLocale(QLocale::French);
    default: return QLocale(QLocale::English);
  }
}

}  // namespace

bool InstallQtTranslations(QCoreApplication* app, uint16_t language) {
  if (!app) return false;
  // Null again once the application that owned it is gone.
  static QPointer<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  const QLocale locale = LocaleOf(language);
  if (locale.language() == QLocale::English) return false;
  auto* translator = new QTranslator(app);
  if (!translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}
