#pragma once
// CProgrammationsTiers: the periodic-invoicing schedule of one customer or
// one customer family while its record view edits it. The party's stored
// entries are copied into a temporary table (CFactPeriodeTemp) where lines
// are added, changed and removed; the save then writes only what changed
// (updates, inserts, deletes) with the customer's periodic-invoicing flag,
// and for a family, when asked, the family's values into each of its
// customers' entries of the same key, all in one transaction: a failure
// leaves every stored entry as it was and names the entry that failed.
// User-interface thread.
#include <cstdint>
#include <map>
#include <vector>

#include "base/Chaine.h"
#include "business/parties/CFactPeriode.h"

// A schedule table on a temporary file.
class CFactPeriodeTemp : public CFactPeriode {
 public:
  CFactPeriodeTemp() : CFactPeriode(true) {}
};

class CProgrammationsTiers {
 public:
  // The refusals of a line (their message ids).
  enum Refus : unsigned {
    ligneAcceptee = 0,
    pieceInvalide = 5912,  // "Le numéro de pièce est invalide..."
    finAvantDebut = 4763,  // "La date de fin est inférieure à celle du début de la période..."
    dejaProgrammee = 5498, // "Attention, la pièce : %s est déjà programmée pour la même fréquence !"
  };

  CProgrammationsTiers();
  virtual ~CProgrammationsTiers();

  // The party whose entries are edited, and its stored entries copied
  // into the temporary table in key order (the changes so far dropped).
  void Charger(uint8_t genre, const Chaine& code);
  uint8_t GetGenre() const { return m_genre; }
  const Chaine& GetCode() const { return m_code; }
  CFactPeriodeTemp& GetTemp() { return m_temp; }
  // The temporary table's entries in key order.
  std::vector<long> Positions();

  // Writes the form entry `record` into the temporary table: a new line
  // (`position` -1) or over the line at `position`. The refusal, nothing
  // changed, when the template document does not exist, the period ends
  // before it starts or the party already has the template at that
  // frequency.
  Refus EnregistrerLigne(uint8_t* record, long position);
  bool SupprimerLigne(long position);
  // The frequency radio `frequence` chosen on the form entry: the month of
  // the period brought within it and the dates recomputed.
  static void ChangerFrequence(uint8_t* record, uint8_t frequence, bool nouveau);

  // Whether the family edited has customers.
  bool FamilleAvecClients() const;
  // Writes the changes, with `appliquerClients` the family's entries into
  // its customers'; one transaction. False, nothing written, on a failure:
  // GetEchec() then names the entry.
  bool Enregistrer(bool appliquerClients);
  const Chaine& GetEchec() const { return m_echec; }

 protected:
  // One write of the save (tests make one fail): the insert (`position`
  // -1) or the update of the buffer of `table`, or the delete at
  // `position` when `supprimer`. False on a failure.
  virtual bool Ecrire(CFactPeriode& table, long position, bool supprimer);

 private:
  bool EcrireTiers();
  bool AppliquerAuxClients();
  bool MarquerClient(const Chaine& client, bool avec);
  Chaine Designation(const uint8_t* record) const;

  uint8_t m_genre = CFactPeriode::genreClient;
  Chaine m_code;
  CFactPeriodeTemp m_temp;
  // Position in the temporary table -> position of the stored entry.
  std::map<long, long> m_origines;
  std::vector<long> m_stockees;
  Chaine m_echec;
};
