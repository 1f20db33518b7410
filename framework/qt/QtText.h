#pragma once
// The one crossing between Chaine (Windows-1252) and Qt's strings.
#include <string_view>

#include <QString>

#include "base/Chaine.h"

QString ToQString(const Chaine& text);
// Windows-1252 bytes as a text.
QString Cp1252BytesToQString(std::string_view bytes);
Chaine FromQString(const QString& text);

// The text of string `id` in the program's string tables, for Qt.
inline QString QTexte(unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  return ToQString(texte);
}
