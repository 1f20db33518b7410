#pragma once
// The one crossing between Chaine (Windows-1252) and Qt's strings.
#include <QString>

#include "base/Chaine.h"

QString ToQString(const Chaine& text);
Chaine FromQString(const QString& text);

// The text of string `id` in the program's string tables, for Qt.
inline QString QTexte(unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  return ToQString(texte);
}
