#pragma once
// CEtatAffaire: the states a deal can be in. An empty table gets the three
// states "En cours", "Gagnée" and "Perdue" when the deal view first opens;
// a state inserted with number 0 is numbered by the table. State 0 is no
// state ("Aucun"). User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/EtatAffaire.h"

class QComboBox;
class QWidget;

class CEtatAffaire : public GDataTable {
 public:
  static constexpr int kTableId = dict::EtatAffaire::kTableId;
  static constexpr int kNumEtat = dict::EtatAffaire::NumEtat.offset;   // uint16, key 0
  static constexpr int kLibelle = dict::EtatAffaire::Libelle.offset;   // key 1
  static constexpr int kLibelleSize = dict::EtatAffaire::Libelle.width;
  static constexpr unsigned kTexteAucun = 4662;
  enum { cleNumero = 0, cleLibelle = 1 };

  CEtatAffaire();

  // The three states, in that order, when the table holds none; stops at
  // the first that cannot be inserted.
  void CreerEtatsDefaut();
  // A number of 0 becomes the highest stored + 1.
  long Insert() override;
  // The position of the state labelled `libelle`, inserted when missing
  // (-1 when the insertion fails).
  long GetOuCreer(const Chaine& libelle);
  // The text of state `numero`: "Aucun" for 0 (or a state that no longer
  // exists), else its label.
  Chaine TexteEtat(uint16_t numero);
  // Shows TexteEtat as the text of `fenetre` (a label or an edit).
  void AfficherEtat(QWidget* fenetre, uint16_t numero);
  // "Aucun" (0), selected, then every state in label order, each with its
  // number as item data.
  void RemplirCombo(QComboBox* combo);
};
