#pragma once
// The statistics of suppliers, customer families and supplier families:
// one record per code and calendar year with monthly figures, and the
// figures of a period computed from them as the customer statistics do
// (before the period, in it, up to its end, and the twelve months that end
// with it, slot 11 its last month, each labelled). The supplier statistics
// are booked with each supplier invoice saved or removed, with the
// dashboard's purchases of the year and the year record of the supplier's
// family; the customer families' are booked by the customer statistics.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/StatFamCli.h"
#include "dict/StatFamFrn.h"
#include "dict/StatFrn.h"
#include "framework/orvasse/EDate.h"

class CStatTiers : public GDataTable {
 public:
  // Where a table keeps one figure: its twelve months, and its computed
  // sums at the end of the period, before it, in it, and its series.
  struct Chiffre {
    int mois;
    bool entier;  // a 32-bit count, else a double
    int fin, avant, periode, serie;
  };
  struct Disposition {
    int largeurCode, annee, stocke;
    Chiffre chiffres[3];
    int nombre;
    int libelles;
    bool arrondir;  // the amounts before the period and at its end rounded
  };

  // Restricts key 0 to the records of `code`.
  void SetRangeCode(const Chaine& code);
  // The figures of `code` from `debut` to `fin`, whole months from the
  // start's to the end's, into the computed area; the series' months before
  // the code's first year (and the start's) are left as they were. False
  // when `fin` is before `debut` or the code has no record up to the end
  // year; the figures are then left as they were (the customer families'
  // amounts rounded all the same).
  bool CalcStats(const Chaine& code, const EDate& debut, const EDate& fin);
  // Zeroes the computed figures, labels kept.
  void RazFigures();
  // Adds the computed figures of `autre` (a buffer of this table), the
  // series included, and takes its labels.
  void AjouterStats(const uint8_t* autre);
  // Whether the period or the time before it has figures.
  bool HasFigures() const;
  // Whether the period itself has figures.
  bool HasActivity() const;

  const Disposition& GetDisposition() const { return m_disposition; }

 protected:
  CStatTiers(int id, const Disposition& disposition);
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  // The record of (`code`, `annee`), inserted with zero figures when
  // missing and `create`: its position, or -1.
  long Positionner(const Chaine& code, int annee, bool create);

 private:
  Disposition m_disposition;
};

class CStatFamCli : public CStatTiers {
 public:
  static constexpr int kTableId = dict::StatFamCli::kTableId;
  CStatFamCli();
};

class CStatFamFrn : public CStatTiers {
 public:
  static constexpr int kTableId = dict::StatFamFrn::kTableId;
  CStatFamFrn();
  // Positions the family's record of the year, made when missing and
  // `create`; its position, or -1.
  long SeekStat(const Chaine& famille, int annee, bool create) { return Positionner(famille, annee, create); }
};

class CStatFrn : public CStatTiers {
 public:
  static constexpr int kTableId = dict::StatFrn::kTableId;
  CStatFrn();

  // Positions the supplier's record of `annee`, then the dashboard's
  // purchases of that year and, for a supplier of a family, the family's
  // record of the year; with `create`, each one missing is inserted.
  // Whether the supplier's record is positioned.
  bool SeekStat(const uint8_t* fournisseur, int annee, bool create);
  // Adds (or, `ajout` false, subtracts) `montant` in month `mois` (1 to 12)
  // of the records SeekStat positioned, each locked in turn (the
  // supplier's, the dashboard's, the family's). One transaction: false,
  // none changed, when the supplier's record is not positioned or one of
  // them cannot be locked or written.
  bool MajStatPiece(int mois, double montant, bool ajout);

 private:
  bool MajEnTransaction(int mois, double montant);
  GDataTable m_tableauBord;
  CStatFamFrn m_familles;
  long m_position = -1, m_positionTableauBord = -1, m_positionFamille = -1;
};
