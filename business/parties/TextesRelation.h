#pragma once
// Texts of the customer-relation features: the kinds of actions, lengths of
// time and the names of users, as the action history and the agenda show
// them.
#include <cstdint>

#include "base/Chaine.h"

class QComboBox;

namespace relation {

// Kinds of actions of the history.
enum : uint16_t {
  actionAppel = 1,
  actionRendezVous = 2,
  actionNote = 3,
  actionEmailSortant = 4,
  actionEmailEntrant = 5,
  actionCourrier = 6,
  actionVente = 7,
  actionLigneVente = 8,
  actionSmsSortant = 9,
  actionSmsEntrant = 10,
};

// The text of an action kind: "Appel téléphonique" ... "SMS Entrant" for
// kinds 1 to 10, "Toutes" for any other value.
Chaine TexteTypeAction(int type);
// A length in minutes as days, hours and minutes, each part only when not
// 0 ("1 Jour 2 Heures 5 Minutes"); empty for 0.
Chaine TexteDuree(int32_t minutes);
// The same texts read once each, for a report that shows them on every
// row: an object per run (the texts of the language of that run).
class TextesActions {
 public:
  const Chaine& Type(int type);
  Chaine Duree(int32_t minutes);

 private:
  const Chaine& Unite(int index, unsigned id);
  Chaine m_types[11];
  bool m_typesLus[11] = {};
  Chaine m_unites[6];
  bool m_unitesLues[6] = {};
};

// The name of the user of `code`: the login's name, else the code itself;
// selected in `combo` when one is given and holds it.
Chaine NomUtilisateur(const Chaine& code, QComboBox* combo = nullptr);

}  // namespace relation
