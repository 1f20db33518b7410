#pragma once
// Access to the doubles of a document header's totals block and the
// roundings of the totals, shared by the files of the document totals.
#include <cstdint>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

namespace totaux {

// The double at `offset`, or the i-th of the array that starts there.
inline double Lire(const uint8_t* r, int offset, int i = 0) { return RecordGet<double>(r, offset + 8 * i); }
inline void Ecrire(uint8_t* r, int offset, double valeur) { RecordPut<double>(r, offset, valeur); }
inline void Ecrire(uint8_t* r, int offset, int i, double valeur) { RecordPut<double>(r, offset + 8 * i, valeur); }
inline void Ajouter(uint8_t* r, int offset, double valeur) { Ecrire(r, offset, Lire(r, offset) + valeur); }

inline double Arrondi(double valeur, int decimales) {
  RoundToDecimals(valeur, decimales);
  return valeur;
}
inline int DecimalesMontant() { return EAppServices::CurrentDecimals().amounts; }
inline int DecimalesPrix() { return EAppServices::CurrentDecimals().unitPrices; }
inline double ArrondiMontant(double valeur) { return Arrondi(valeur, DecimalesMontant()); }
// Rounded to the amount decimals unless `brut` (tax-inclusive documents
// keep their unrounded sums).
inline double ArrondiSauf(bool brut, double valeur) { return brut ? valeur : ArrondiMontant(valeur); }

}  // namespace totaux
