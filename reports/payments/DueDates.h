#pragma once
// What the payment reports read alike from a due-date record.
#include <cstdint>

#include "base/Chaine.h"
#include "business/parties/RelancesAvancees.h"
#include "dict/GEcheance.h"

// A text field of a record, without its trailing zeros.
inline Chaine ChampTexte(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

