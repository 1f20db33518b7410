#pragma once
// The repair of the component lines of the documents: lines left under a
// simple article are removed, and those of a composed article take their
// parent line's sign, currency and quantity and, when their amounts no
// longer add up to the line's, the prices of their definition. Reports
// read the component lines as they are; only this command changes them.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

struct CorrectionComposant {
  uint8_t typePiece = 0;
  Chaine prefixe;
  int32_t numero = 0;
  int32_t groupe = 0;
  double position = 0;
  int16_t composant = 0;
  Chaine article;  // the component's article code
  Chaine champ;    // "Ligne", "Quantité", "Devise", "Prix unitaire HT"
  Chaine ancienne;
  Chaine nouvelle;
};

// Repairs every component line of the dossier in one transaction and
// lists each change in `corrections` (document, line, field, old and new
// value). False, nothing changed and the list empty, when a write failed
// (a record held by another station included).
bool ReparerLignesComposants(std::vector<CorrectionComposant>& corrections);
