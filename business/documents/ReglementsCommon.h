#pragma once
// Small reads and writes shared by the payment and due-date tables.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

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
// The unit names of the currencies, each read once while nothing was
// written to the dossier (every payment read asks for its currency's).
class NomsDevises {
 public:
  // The unit and sub-unit names of `devise`, read into `devises` when not
  // kept; false when the currency is unknown.
  bool Lire(CDevises& devises, const Chaine& devise, Chaine& unite, Chaine& sousUnite);

 private:
  static constexpr size_t kGardees = 64;
  // By code; an unknown currency kept with `connue` false.
  struct Noms {
    bool connue = false;
    Chaine unite, sousUnite;
  };
  std::map<std::string, Noms> m_noms;
  std::pair<uint64_t, uint64_t> m_stamp;
};
// `montant` in words with the unit names of currency `devise` (`noms`,
// read into `devises`), and `decimales` decimals; false, `mots` untouched,
// when the currency is unknown.
bool MontantEnLettres(CDevises& devises, NomsDevises& noms, const Chaine& devise, double montant, int decimales,
                      Chaine& mots);
// The same with the names read for this amount alone.
bool MontantEnLettres(CDevises& devises, const Chaine& devise, double montant, int decimales, Chaine& mots);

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
