#pragma once
// The run of the family VAT update: in the chosen families (all, or a
// range of codes), replaces one VAT rate (or every rate) by another in the
// chosen sale tariffs (all five or one), and, when asked, carries the
// families' new rates over to their articles, recalculating the prices
// before tax (the prices with tax kept) or the prices with tax. Every
// family and article of the run in one transaction: a record held by
// another station or a failed write leaves them all as they were, and
// the counts are those of the records written. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"

class QWidget;

struct MajFamillesTVA {
  int tarif = 0;             // 0: the five tariffs; 1 to 5: that tariff only
  bool tousTaux = true;      // every rate is replaced...
  uint8_t ancienTaux = 0;    // ...or only this VAT code
  uint8_t nouveauTaux = 0;   // the VAT code put in its place
  bool toutesFamilles = true;
  Chaine familleDe, familleA;  // the range of family codes otherwise
  bool articles = true;        // the articles of the changed families too
  bool prixHT = true;          // true: the prices before tax are recalculated

  struct Resultat {
    long familles = 0, articles = 0;  // written; 0 unless kept
    bool echec = false;
    bool occupe = false;  // failed on a record held elsewhere, named to the user
  };
  // The run; a held record or a failure is told over `parent`.
  Resultat Traiter(QWidget* parent) const;
  // Writes the new code into the slots of the family record `famille` the
  // run changes: whether one changed.
  bool Changer(uint8_t* famille) const;
};
