#pragma once
// CStatAnnee: the base of the statistics tables kept by year. One record
// per code, depot and calendar year: key 0 is the start of the record, the
// code (zero-terminated, of the table's width), the depot code (5 bytes)
// and the year (unsigned 16-bit); after it come the figure families, each
// of twelve monthly buckets, January first, a bucket being a quantity and
// its value (two doubles) or a single amount. Only that stored part is
// written; what follows it in the buffer is computed after the reads.
//
// A booking positions its record (SeekAnnee), locks it, adds its figures
// into the buffer's buckets, then writes it (UpdateStat).
// User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DLayout.h"

class CStatAnnee : public GDataTable {
 public:
  static constexpr int kMois = 12;

  // The table `id` whose key fields are `code`, `depot` and `annee`, and
  // whose first `tailleStockee` bytes are stored; its figure families lie
  // side by side from `entrees`, the amounts including tax at `ttc` (-1:
  // not kept).
  CStatAnnee(int id, const DFieldLayout& code, const DFieldLayout& depot, const DFieldLayout& annee,
             int tailleStockee, int entrees, int ttc);

  // Positions the record of (`code`, `depot`, `annee`), read, or, when it
  // is missing and `create`, inserted with every figure at zero. Whether a
  // record is positioned; without one the position is -1.
  bool SeekAnnee(const Chaine& code, const Chaine& depot, int annee, bool create);
  // The record positioned last (-1: none).
  long GetPositionStat() const { return m_position; }
  // The year of the record positioned.
  int GetAnneeStat() const;

  // Bucket operations on the buffer, month 1 to 12 (any other month books
  // nothing): the pair of the family at `famille` or its single amount,
  // added, or subtracted when `ajout` is false. Nothing is written.
  void AjouterPaire(int famille, int mois, double quantite, double valeur, bool ajout);
  void AjouterMontant(int famille, int mois, double montant, bool ajout);

  // The families' bucket operations of month `mois` on the buffer;
  // `ajout` false subtracts. Nothing is written.
  void MajEntrees(int mois, double quantite, double valeur, bool ajout);
  void MajSorties(int mois, double quantite, double valeur, bool ajout);
  void MajFacturesFourn(int mois, double quantite, double valeur, bool ajout);
  void MajVentes(int mois, double quantite, double montant, double valeur, bool ajout);
  void MajCommandesClient(int mois, double quantite, double valeur, bool ajout);
  void MajCommandesFourn(int mois, double quantite, double valeur, bool ajout);
  void MajMarges(int mois, double net, double ttc, double marge, bool ajout);
  void MajVentesCaisse(int mois, double quantite, double valeur, bool ajout);
  void MajMargesCaisse(int mois, double net, double marge, bool ajout);
  // The year's inventory quantity and value, and their offsets.
  void AjouterInventaire(double quantite, double valeur, bool ajout);
  int OffsetQteInventaire() const;
  int OffsetInventaire() const { return OffsetQteInventaire() + 8; }

  // Locks the record positioned (waiting for another station) and, outside
  // a transaction, reads it again. False, nothing locked, when there is
  // none or it cannot be locked or read.
  bool VerrouillerStat();
  // Writes the buffer over the record at `position` (-1: the one
  // positioned) and releases the lock: its position, or -1 when it could
  // not be written.
  virtual long UpdateStat(long position = -1);

  int GetTailleStockee() const { return m_tailleStockee; }

  // Inside a transaction, instead of writing it: keeps the record
  // positioned as the buffer holds it, changed and not yet written, and
  // releases its lock. The next SeekAnnee of its key gives it back as it
  // is, without reading it (the booking that follows writes it once);
  // outside a transaction it is written (UpdateStat). Whether it is kept
  // or written.
  bool RetenirStat();
  // The records kept and not taken back since: each written (true when
  // every one was), or forgotten, from the `depuis`-th kept on (a
  // transaction given up after it was begun with that many kept).
  int GetNbRetenus() const { return static_cast<int>(m_retenus.size()); }
  bool EcrireRetenus();
  void OublierRetenus(int depuis = 0);

 protected:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }

 private:
  // Key 0 of (`code`, `depot`, `annee`), as a new record starts.
  std::vector<uint8_t> Cle(const char* code, const char* depot, int annee) const;

  DFieldLayout m_code, m_depot, m_annee;
  int m_tailleStockee;
  int m_entrees, m_ttc;
  long m_position = -1;
  struct Retenu {
    std::vector<uint8_t> cle;
    long position;
    std::vector<uint8_t> octets;
  };
  std::vector<Retenu> m_retenus;
};
