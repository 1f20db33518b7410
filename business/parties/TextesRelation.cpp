#include "business/parties/TextesRelation.h"

#include <QComboBox>

#include "framework/qt/QtText.h"

namespace relation {

namespace {

constexpr unsigned kTextesTypes[] = {4992, 4994, 4993, 5408, 5409, 4878, 5213, 7202, 7289, 7190};
constexpr unsigned kToutes = 4635;

// The units of the three parts of a length: singular, then plural.
constexpr unsigned kUnitesDuree[6] = {4693, 5359, 5372, 5971, 6429, 6430};

void AjouterPartie(Chaine& texte, long n, const Chaine& unite) {
  if (n == 0) return;
  Chaine partie;
  partie.Format("%ld %s", n, unite.GetString());
  if (!texte.IsEmpty()) texte += " ";
  texte += partie;
}

// The length in days, hours and minutes, each unit given by `unite`
// (its index in kUnitesDuree).
template <class Unite>
Chaine FormaterDuree(int32_t minutes, Unite&& unite) {
  Chaine texte;
  const long total = minutes;
  const long parties[3] = {total / 1440, total % 1440 / 60, total % 60};
  for (int i = 0; i < 3; ++i)
    if (parties[i] != 0) AjouterPartie(texte, parties[i], unite(parties[i] == 1 ? 2 * i : 2 * i + 1));
  return texte;
}

}  // namespace

Chaine TexteTypeAction(int type) {
  Chaine texte;
  texte.LoadString(type >= 1 && type <= 10 ? kTextesTypes[type - 1] : kToutes);
  return texte;
}

Chaine TexteDuree(int32_t minutes) {
  return FormaterDuree(minutes, [](int index) {
    Chaine unite;
    unite.LoadString(kUnitesDuree[index]);
    return unite;
  });
}

const Chaine& TextesActions::Type(int type) {
  const int index = type >= 1 && type <= 10 ? type : 0;
  if (!m_typesLus[index]) {
    m_types[index] = TexteTypeAction(type);
    m_typesLus[index] = true;
  }
  return m_types[index];
}

const Chaine& TextesActions::Unite(int index, unsigned id) {
  if (!m_unitesLues[index]) {
    m_unites[index].LoadString(id);
    m_unitesLues[index] = true;
  }
  return m_unites[index];
}

Chaine TextesActions::Duree(int32_t minutes) {
  return FormaterDuree(minutes, [this](int index) { return Unite(index, kUnitesDuree[index]); });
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
