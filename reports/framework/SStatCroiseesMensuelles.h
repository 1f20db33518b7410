#pragma once
// SStatCroiseesMensuelles: what the general page of the customer crossed
// statistics (COptionStatCroiseesMensuelles) chooses for its report: the
// period, monthly or daily figures, the kinds of documents counted, the
// levels that print a total and the nesting order of the levels.
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class SStatCroiseesMensuelles : public SPrintOption {
 public:
  enum { kLevelCount = 6 };
  EDate DateDebut;
  EDate DateFin;
  bool TotalAnnee = false;
  bool TotalMois = false;
  bool TotalCommercial = false;
  bool TotalTiers = false;
  bool TotalFamilles = false;
  bool TotalArticles = false;
  bool PieceVentes = false;
  bool PieceBL = false;
  bool PieceCommandes = false;
  bool PieceTickets = false;
  bool Mensuelle = false;
  // The level codes, outermost first.
  int OrdreNiveaux[kLevelCount] = {0, 1, 2, 3, 4, 5};
};
