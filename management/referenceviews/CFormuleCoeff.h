#pragma once
// CFormuleCoeff: the editing rules of a coefficient formula (an article's
// or a family's), shared by the formula pages: the evaluation of the
// formula for the three dimensions A, B and C, with the message the page
// shows, and the insertion of a text at the caret, refused when the
// formula would no longer fit its field. No window. Any thread.
#include "base/Chaine.h"

class CFormuleCoeff {
 public:
  // The characters the formula field holds.
  static constexpr int kLongueurMax = 31;
  // Message of a formula that would grow beyond its field.
  static constexpr unsigned kFormuleTropLongue = 64962;

  struct Resultat {
    Chaine message;     // the value with the coefficient decimals, or the error
    bool erreur = false;
    double valeur = 0;
    // The characters to select (0-based, end excluded); -1: caret at the end.
    int selectionDebut = -1;
    int selectionFin = -1;
  };

  // `formula` for A = `a`, B = `b`, C = `c` (X = 1, tidied first).
  static Resultat Evaluer(const Chaine& formula, double a, double b, double c, int decimals);
  // `formula` with the characters from `debut` to `fin` (0-based, end
  // excluded, in any order; clamped to the text) replaced by `texte`.
  // False, `formula` unchanged and the reason in `refus`, when the result
  // would be longer than kLongueurMax.
  static bool Inserer(Chaine& formula, int debut, int fin, const Chaine& texte, Chaine& refus);
  // False, with the reason in `refus`, when `formula` is longer than
  // kLongueurMax: a formula is refused whole, never cut.
  static bool Tient(const Chaine& formula, Chaine& refus);
};
