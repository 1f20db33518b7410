#pragma once
// CObjet: the objects (subjects) of actions, each for one kind of action.
// Opening an empty table fills it with the default objects; an object
// inserted with number 0 is numbered by the table. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Objet.h"

class QComboBox;

class CObjet : public GDataTable {
 public:
  static constexpr int kTableId = dict::Objet::kTableId;
  static constexpr int kNumObjet = dict::Objet::NumObjet.offset;    // uint16, key 0
  static constexpr int kTypeAction = dict::Objet::TypeAction.offset;  // uint16
  static constexpr int kLibelle = dict::Objet::Libelle.offset;
  static constexpr int kLibelleSize = dict::Objet::Libelle.width;
  static constexpr int kTexteTypeAction = dict::Objet::TexteTypeAction.offset;  // computed, kinds 1 to 7
  static constexpr int kTexteTypeActionSize = dict::Objet::TexteTypeAction.width;
  enum { cleNumero = 0, cleLibelle = 1, cleTypeLibelle = 2 };

  // Opens the table and creates the default objects when it is empty.
  CObjet();

  // The seven default objects when the table holds none; stops at the
  // first that cannot be inserted.
  void CreerObjetsDefaut();
  // A number of 0 becomes the highest stored + 1.
  long Insert() override;
  // The position of the object of kind `type` labelled `libelle`, inserted
  // when missing; -1 for an empty label or a failed insertion.
  long GetOuCreer(uint16_t type, const Chaine& libelle);
  // The objects of kind `type` (every object in label order for 0), label
  // as text and number as item data; nothing selected.
  void RemplirCombo(uint16_t type, QComboBox* combo);
  void CalcExtensions() override;

 private:
  long Inserer(uint16_t type, const Chaine& libelle);
};
