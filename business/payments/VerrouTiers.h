#pragma once
// VerrouTiers: the record lock of a customer or a supplier, taken for a
// command that changes its payments and due dates, waited for at most a
// given time (another station may hold it for long), released at the end.
#include <memory>

#include "base/Chaine.h"

class GDataTable;

class VerrouTiers {
 public:
  VerrouTiers(bool fournisseur, const Chaine& code);
  // Through `table`, the caller's customers' or suppliers' table kept for
  // its writes (opening one costs more than a write).
  VerrouTiers(GDataTable& table, const Chaine& code);
  ~VerrouTiers();
  VerrouTiers(const VerrouTiers&) = delete;
  VerrouTiers& operator=(const VerrouTiers&) = delete;
  // True once held, or when the party has no record to hold (payments of
  // a party deleted meanwhile stay reachable); false when another station
  // kept it for `attenteMs` milliseconds.
  bool Prendre(int attenteMs);
  // The party's record held, -1 when none.
  long Position() const { return m_position; }

 private:
  std::unique_ptr<GDataTable> m_propre;
  GDataTable* m_table = nullptr;
  Chaine m_code;
  long m_position = -1;
};

// Switches off the due dates' effect on their document's open total while
// the object lives (ignoring a due date does not pay it).
class SansMajPieces {
 public:
  SansMajPieces();
  ~SansMajPieces();
  SansMajPieces(const SansMajPieces&) = delete;
  SansMajPieces& operator=(const SansMajPieces&) = delete;

 private:
  bool m_avant = false;
};
