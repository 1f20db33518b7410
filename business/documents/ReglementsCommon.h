#pragma once
// Small reads and writes shared by the payment and due-date tables.
#include <cstdint>

#include "base/Chaine.h"

namespace Reglements {

// The zero-ended text of a field of `taille` bytes.
Chaine Texte(const uint8_t* r, int offset, int taille);
// Writes `texte` into a field of `taille` bytes, cut and zero-filled.
void Ecrire(uint8_t* r, int offset, int taille, const Chaine& texte);
// The amount decimals of the open dossier.
int Decimales();
// The company's currency code; empty without a company record.
Chaine DeviseSociete();

}  // namespace Reglements
