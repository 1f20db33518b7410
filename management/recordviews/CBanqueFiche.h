#pragma once
// CBanqueFiche: the rules of the bank record view on the record buffer,
// without its windows: the French bank identity (RIB) and the IBAN kept
// in step, and the BIC taken from its text at the save. The RIB only
// stands for the IBAN while the IBAN is French or empty: a foreign IBAN is
// never rebuilt from the RIB fields. User-interface thread.
#include <cstdint>

class CBanqueFiche {
 public:
  // The RIB fields, by their place in the record.
  enum Rib { ribBanque, ribGuichet, ribCompte, ribCle, kNbRib };
  // What the BIC text gave.
  enum Bic { bicVide, bicValide, bicRefuse };

  // The IBAN's country is "FR" or the IBAN is empty.
  static bool IsRibVisible(const uint8_t* record);
  // The IBAN built from the four RIB fields, when the RIB stands for it
  // and the fields make one; whether the IBAN changed.
  static bool RibVersIban(uint8_t* record);
  // A French IBAN gives the four RIB fields; any other clears them.
  static void IbanVersRib(uint8_t* record);
  // A RIB field not empty and shorter than its width is padded on the left
  // with "0".
  static void CompleterRib(uint8_t* record, Rib field);
  static int OffsetRib(Rib field);
  static int LargeurRib(Rib field);
  // The BIC taken from its text; a text that is no valid BIC is cleared
  // with the BIC (bicRefuse).
  static Bic PrendreBic(uint8_t* record);
};
