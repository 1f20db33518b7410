#include "business/parties/TextesRelation.h"

#include <QComboBox>

#include "framework/qt/QtText.h"

namespace relation {

namespace {

constexpr unsigned kTextesTypes[] = {4992, 4994, 4993, 5408, 5409, 4878, 5213, 7202, 7289, 7190};
constexpr unsigned kToutes = 4635;

void AjouterPartie(Chaine& texte, long n, unsigned singulier, unsigned pluriel) {
  if (n == 0) return;
  Chaine unite, partie;
  unite.LoadString(n == 1 ? singulier : pluriel);
  partie.Format("%ld %s", n, unite.GetString());
  if (!texte.IsEmpty()) texte += " ";
  texte += partie;
}

}  // namespace

Chaine TexteTypeAction(int type) {
  Chaine texte;
  texte.LoadString(type >= 1 && type <= 10 ? kTextesTypes[type - 1] : kToutes);
  return texte;
}

Chaine TexteDuree(int32_t minutes) {
  Chaine texte;
  const long total = minutes;
  AjouterPartie(texte, total / 1440, 4693, 5359);
  AjouterPartie(texte, total % 1440 / 60, 5372, 5971);
  AjouterPartie(texte, total % 60, 6429, 6430);
  return texte;
}

Chaine NomUtilisateur(const Chaine& code, QComboBox* combo) {
  // The users of a dossier have a code and no other name.
  const Chaine nom = code;
  if (combo) {
    const int index = combo->findText(ToQString(nom));
    if (index >= 0) combo->setCurrentIndex(index);
  }
  return nom;
}

}  // namespace relation
