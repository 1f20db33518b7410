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

  // The defaults of a description shown (`nouveau`: not stored yet): the
  // dossier's subscription validity when it has none, one use at least,
  // and for a new one the dossier's sales account.
  static void Initialiser(uint8_t* record, bool nouveau);

  // The lines. A new line of the description `record` opened between the
  // lines `previous` and `next` (null when none): its code and its order.
  static void PlacerLigne(uint8_t* ligne, const uint8_t* previous, const uint8_t* next, const uint8_t* record);
  // Whether `ligne` may be written: the description has a code (for a
  // description not stored yet, one no stored description has), the line
  // a simple article; a refusal shows its message (none for a line
  // without article).
  static bool VerifierLigne(const uint8_t* ligne, bool nouvelle);
  // The line takes the article of its code: quantity 1, its label, its
  // first sale price including tax as unit price; false, the line left
  // as it was, when there is no such article.
  static bool PrendreArticle(uint8_t* ligne);
  // The line's total, its unit price times its quantity.
  static void CalculerLigne(uint8_t* ligne);
};
