#pragma once
// Small helpers of the catalogue's table classes: string-table texts,
// zero-terminated text fields of a record, one transaction ended by its
// outcome.
#include <cstdint>
#include <cstring>

#include "base/Chaine.h"
#include "framework/orvasse/EDataTable.h"

inline Chaine Libelle(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

// The text of a field of `size` bytes (up to its zero).
inline Chaine ChampTexte(const uint8_t* record, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(record + offset), size, true);
}

// A key text of `size` bytes: `code` cut to size - 1, zero-filled.
inline void PutCode(char* at, const Chaine& code, int size) {
  std::memset(at, 0, size);
  std::strncpy(at, code.GetString(), size - 1);
}

// Commits the transaction of `table` when `ok`, else rolls it back; the
// outcome (false also when the commit fails).
inline bool FinTransaction(EDataTable& table, bool ok) {
  if (ok && table.CloseTransaction()) return true;
  table.AbortTransaction();
  return false;
}
