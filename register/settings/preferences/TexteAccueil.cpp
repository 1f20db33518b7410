#include "register/settings/preferences/TexteAccueil.h"

#include <stdio.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <string>

#include "base/StringText.h"
#include "framework/qt/QtText.h"

namespace caisse_prefs {

namespace {

constexpr unsigned kAccueilDefaut = 5535;

}  // namespace

bool LireAccueil(const Chaine& chemin, Chaine& texte, qint64 maxTaille) {
  texte = Chaine();
  QFile fichier(ToQString(chemin));
  if (!fichier.exists()) {
    texte = Texte(kAccueilDefaut);
    EcrireAccueil(chemin, texte);
    return true;
  }
  if (fichier.size() > maxTaille || !fichier.open(QIODevice::ReadOnly)) return false;
  QByteArray octets = fichier.read(maxTaille + 1);
  if (octets.size() > maxTaille) return false;
  octets.replace("\r\n", "\n");
  octets.replace('\0', ' ');
  texte = Chaine(octets.constData());
  return true;
}

bool EcrireAccueil(const Chaine& chemin, const Chaine& texte) {
  // Each line end of the text, "\n" as the reader gives it, becomes
  // "\r\n"; a carriage return of its own stays, so that reading the file
  // gives the text back.
  QByteArray octets(texte.GetString(), static_cast<int>(texte.GetLength()));
  octets.replace("\n", "\r\n");
  return EcrireFichierEntier(chemin, Chaine(octets.constData()));
}

bool EcrireFichierEntier(const Chaine& cible, const Chaine& contenu) {
  const std::string nouveau = std::string(cible.GetString()) + ".new";
  Chaine temporaire(nouveau.c_str());
  if (!contenu.SaveToFile(temporaire)) {
    ::unlink(nouveau.c_str());
    return false;
  }
  if (::rename(nouveau.c_str(), cible.GetString()) != 0) {
    ::unlink(nouveau.c_str());
    return false;
  }
  return true;
}

}  // namespace caisse_prefs
