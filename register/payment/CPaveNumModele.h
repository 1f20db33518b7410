#pragma once
// CPaveNumModele: what the sales screen's numeric pad holds, without any
// window. The text is kept exactly as keyed (from the pad's keys or the
// keyboard) and read as a number only when asked: an empty or all-blank
// text, or a lone sign or decimal mark, reads 0; a text that is no number
// (letters, "-.-") reads 0 and has no decimals. The pad's "," always adds "."; a "," of the text can only
// come from the keyboard. The text is never limited in length.
//
// It also remembers one pending line operation with a memorised number,
// which the screen applies to the next article it adds.
#include "base/Chaine.h"

class CPaveNumModele {
 public:
  // Pending line operations; kAucune: none.
  enum : int { kAucune = -1, kQuantite = 29, kPrixUnitaire = 30, kTauxRemise = 31, kMontantRemise = 32 };

  // The text as keyed; the display shows "0" after Effacer, the text
  // itself otherwise (an empty text after "+/-" twice shows empty).
  const Chaine& GetTexte() const { return m_texte; }
  const Chaine& GetAffichage() const { return m_affichage; }
  // A number as the base library reads one, or its mere start: a sign, a
  // decimal mark or both ("-", ".", "-."), worth 0.
  bool IsNombre() const;
  double GetValeur() const;
  // -1 when the text is no number; else the characters after its first
  // "." or, without one, after its first ","; 0 without either.
  int GetNbDecimales() const;

  // The text written from `valeur` with no fixed number of decimals.
  double SetValeur(double valeur);
  void Effacer();
  void AjouterCaractere(char c);
  // Digit keys 0 to 9.
  void Chiffre(int chiffre) { AjouterCaractere(static_cast<char>('0' + chiffre)); }
  // The "," key: appends "." to a number that has no decimal mark yet.
  // False, nothing changed, otherwise.
  bool Virgule();
  // The "+/-" key on a number: takes away a leading "-" or puts one in
  // front. False, nothing changed, on a text that is no number.
  bool ChangerSigne();
  // A number rounded to `decimales` and written again as SetValeur does;
  // false, nothing changed, on a text that is no number.
  bool Arrondir(int decimales);

  void MemoriserValeur() { m_memoire = GetValeur(); }
  void RestaurerValeur() { SetValeur(m_memoire); }
  double GetValeurMemorisee() const { return m_memoire; }
  // A code of 29 to 32, or kAucune.
  void SetOperationEnAttente(int operation) { m_operation = operation; }
  int GetOperationEnAttente() const { return m_operation; }
  bool HasOperationEnAttente() const;
  void AnnulerOperationEnAttente() {
    m_operation = kAucune;
    m_memoire = 0;
  }

 private:
  Chaine m_texte;
  Chaine m_affichage = "0";
  double m_memoire = 0;
  int m_operation = kAucune;
};
