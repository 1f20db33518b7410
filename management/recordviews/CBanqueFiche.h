#pragma once
// CBanqueFiche: the rules of a bank account held in a record, without
// windows: the French bank identity (RIB) and the IBAN kept in step, and
// the BIC taken from its text at the save. The RIB only stands for the
// IBAN while the IBAN is French or empty: a foreign IBAN is never rebuilt
// from the RIB fields. The bank record view and the customer's bank page
// (four accounts in one record) share them. User-interface thread.
#include <cstdint>

class CBanqueFiche {
 public:
  // The RIB fields, by their place in the record.
  enum Rib { ribBanque, ribGuichet, ribCompte, ribCle, kNbRib };
  // What the BIC text gave.
  enum Bic { bicVide, bicValide, bicRefuse };
  // Where an account lies in its record.
  struct Compte {
    int iban;
    int bic;
    int texteBic;
    int tailleTexteBic;
    int rib[kNbRib];
  };
  // The account of a bank record.
  static const Compte kBanque;

  // The IBAN's country is "FR" or the IBAN is empty.
  static bool IsRibVisible(const uint8_t* record, const Compte& compte = kBanque);
  // The IBAN built from the four RIB fields, when the RIB stands for it
  // and the fields make one; whether the IBAN changed.
  static bool RibVersIban(uint8_t* record, const Compte& compte = kBanque);
  // A French IBAN gives the four RIB fields, then is built back from them;
  // any other clears them. Whether the IBAN changed.
  static bool IbanVersRib(uint8_t* record, const Compte& compte = kBanque);
  // A RIB field not empty and shorter than its width is padded on the left
  // with "0".
  static void CompleterRib(uint8_t* record, Rib field, const Compte& compte = kBanque);
  static int LargeurRib(Rib field);
  // The BIC taken from its text; a text that is no valid BIC is cleared
  // with the BIC (bicRefuse).
  static Bic PrendreBic(uint8_t* record, const Compte& compte = kBanque);
};
