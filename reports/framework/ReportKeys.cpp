#include "reports/framework/ReportKeys.h"

#include <QSettings>

#include "framework/qt/QtText.h"

Chaine EscapeKeyName(const Chaine& name) {
  Chaine escaped;
  for (int i = 0; i < name.GetLength(); ++i) {
    const char c = name[i];
    if (c == '%')
      escaped += "%25";
    else if (c == '/')
      escaped += "%2F";
    else if (c == '\\')
      escaped += "%5C";
    else
      escaped += c;
  }
  return escaped;
}

ERegKey ReportKey(const Chaine& name) { return ERegKey(EscapeKeyName(name)); }

bool DeleteReportKey(const Chaine& name) {
  const ERegKey key = ReportKey(name);
  QSettings settings(ToQString(key.GetStoreFile()), QSettings::IniFormat);
  settings.remove(ToQString(key.GetStorePath()));
  settings.sync();
  return settings.status() == QSettings::NoError;
}

bool ReportKeyExists(const Chaine& name) {
  const ERegKey key = ReportKey(name);
  QSettings settings(ToQString(key.GetStoreFile()), QSettings::IniFormat);
  settings.beginGroup(ToQString(key.GetStorePath()));
  return !settings.allKeys().isEmpty();
}

bool IsReportSavingEnabled() {
  return ERegKey("Settings")["Sauvegarder les paramètres des impressions"].Get(0u) != 0;
}
