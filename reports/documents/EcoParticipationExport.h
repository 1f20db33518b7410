#pragma once
// The files of the furniture eco-participation declaration for the two
// eco-organisations: Eco-Mobilier (5 fields) and Valdelia (12 fields).
// Text in the program's single-byte character set, one header line, ";"
// between fields, "\r\n" after every line. Texts typed by users are written
// with ';', '"', CR and LF replaced by blanks, so that no field adds a
// column or a line; the quoted article code doubles its quotes.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"

namespace eco_export {

enum Layout { kValdelia = 0, kEcoMobilier = 1 };
// The code whose line carries the unit amount of its scale.
inline constexpr const char kCodeMontantUnitaire[] = "00000000000";

// The header line of the layout (without its line end).
Chaine EnTete(int layout);
// A decimal number: up to six decimals, trailing zeros and decimal mark
// dropped, "." as decimal mark; with `virgule` the mark is ",".
Chaine Nombre(double value, bool virgule = false);
// A text field as the files write it: ';', '"', CR and LF become blanks.
Chaine Champ(const Chaine& text);

// Appends one Eco-Mobilier line of the eco record `eco` (a buffer of the
// eco-furniture table whose tonnage and units hold the sums) to `text`;
// `article` is the invoiced article of a detailed line, empty otherwise.
void AddLigneEcoMobilier(const Chaine& article, const uint8_t* eco, Chaine& text);
// Appends one Valdelia line of `eco` to `text`.
void AddLigneValdelia(const uint8_t* eco, Chaine& text);

// Writes `text` to `path` through a new file of the same folder renamed
// into place once complete: a failed write leaves the file that was there
// as it was. False with the reason in `error`.
bool EcrireFichier(const Chaine& path, const Chaine& text, Chaine& error);

}  // namespace eco_export
