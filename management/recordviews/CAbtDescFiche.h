#pragma once
// CAbtDescFiche: the figures and checks of the subscription-description
// record view without its windows. A description sells a number of uses
// of its lines' articles: its real value is the uses times the sum of the
// lines' unit price times quantity, its total quantity the uses times the
// sum of the lines' quantities. User-interface thread.
#include <cstdint>

class CAbtDescFiche {
 public:
  // What the save refuses first; ok: nothing.
  enum Refus { ok, codeVide, libelleVide, passagesNuls, validiteNulle, prixNul, aucunArticle };

  struct Totaux {
    double totalTTC = 0;
    double quantite = 0;
  };
  // The totals of the description in `record` over its stored lines.
  static Totaux Calculer(const uint8_t* record);
  // The first thing that keeps the description in `record` from being
  // saved, given its totals.
  static Refus Verifier(const uint8_t* record, const Totaux& totaux);
  // The message of a refusal.
  static unsigned Message(Refus refus);
};
