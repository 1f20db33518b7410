#pragma once
// Small reads and writes shared by the payment and due-date tables.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDataTable.h"

class CDevises;

namespace Reglements {

// The zero-ended text of a field of `taille` bytes.
Chaine Texte(const uint8_t* r, int offset, int taille);
// Writes `texte` into a field of `taille` bytes, cut and zero-filled.
void Ecrire(uint8_t* r, int offset, int taille, const Chaine& texte);
// The amount decimals of the open dossier.
int Decimales();
// The company's currency code; empty without a company record.
Chaine DeviseSociete();
// `montant` in words with the unit names of currency `devise`, as
// `devises` keeps them (GetNomsUnites), and `decimales` decimals; false, `mots` untouched, when the
// currency is unknown.
bool MontantEnLettres(CDevises& devises, const Chaine& devise, double montant, int decimales, Chaine& mots);

// The records of `table`'s key range as stored (no computed field, no
// variable-length value, no linked record), those its filter and condition
// pass, in the order of a walk of the range's key: by key, then position;
// in about one read of the engine. False when the engine failed.
bool LireStockees(EDataTable& table, std::vector<std::vector<uint8_t>>& records);

// Linked reading switched off on a table while the object lives.
class SansLiens {
 public:
  explicit SansLiens(EDataTable& table) : m_table(table), m_avant(table.IsReadLinks()) { table.SetReadLinks(false); }
  ~SansLiens() { m_table.SetReadLinks(m_avant); }
  SansLiens(const SansLiens&) = delete;
  SansLiens& operator=(const SansLiens&) = delete;

 private:
  EDataTable& m_table;
  bool m_avant;
};

// Runs `travail` in one transaction of `table`'s database: committed when
// it answers true, rolled back otherwise. Its answer, false too when the
// transaction could not be opened or committed.
template <typename Travail>
bool EnTransaction(EDataTable& table, Travail&& travail) {
  if (!table.StartTransaction()) return false;
  if (!travail()) {
    table.AbortTransaction();
    return false;
  }
  return table.CloseTransaction();
}

}  // namespace Reglements
