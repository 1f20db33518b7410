#pragma once
// IStatistiquesFiche: the statistics table of one kind of record (articles,
// collections, article families, customers, customer and supplier
// families) as the statistics and stock-state pages of the record views
// use it: the figures of a record are computed into the table's
// statistics record, then read from it. The record views are given one;
// tests give one that holds figures of their own.
#include <cstdint>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

// A quantity and its value.
struct SStatQteVal {
  double qte = 0;
  double val = 0;
};

// The figures of one month, of what precedes the first month shown, or
// the totals of both.
struct SStatPeriode {
  SStatQteVal entrees, sorties, cmdClient, cmdFourn;
  double qteVendue = 0;
  double ca = 0;
  double marge = 0;
  double nombre = 0;
  int32_t passages = 0;  // customers and customer families: visits
};

// The statistics record: twelve months (0 the first), the carried-forward
// block, the totals, the stock at the last inventory and the weighted
// average cost.
struct SStatFiche {
  SStatPeriode mois[12];
  SStatPeriode report;
  SStatPeriode total;
  SStatQteVal inventaire;
  double pmp = 0;
};

// Adds the figures of `figures` to `somme` (the weighted average cost
// aside: it is computed from the sums).
void Cumuler(SStatFiche& somme, const SStatFiche& figures);

class IStatistiquesFiche {
 public:
  virtual ~IStatistiquesFiche() = default;
  // Clears the statistics record (every figure 0).
  virtual void InitBuffer() = 0;
  // The figures of the record `record` (its bytes) in depot `depot` (empty:
  // none, or the kind has no depots) from `start` to `end` (both empty:
  // up to today). False when there are none; the record is then not to be
  // read.
  virtual bool CalcStats(const uint8_t* record, const Chaine& depot, const EDate& start, const EDate& end) = 0;
  // The same over every depot together.
  virtual bool CalcStatsAllDepots(const uint8_t* record, const EDate& start, const EDate& end) = 0;
  // The weighted average cost of the figures computed last.
  virtual void CalcPMP() = 0;
  virtual const SStatFiche& GetRecord() const = 0;
};
