#pragma once
// SStatistiquesCroiseesFourn: what the general page of the supplier crossed
// statistics (COptionStatCroiseesFourn) chooses for its report: the period,
// monthly or daily figures, the kinds of purchase documents counted, the
// levels that print a total and the nesting order of the five levels.
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class SStatistiquesCroiseesFourn : public SPrintOption {
 public:
  enum { kLevelCount = 5 };
  EDate DateDebut;
  EDate DateFin;
  bool TotalAnnee = false;
  bool TotalMois = false;
  bool TotalTiers = false;
  bool TotalFamilles = false;
  bool TotalArticles = false;
  bool PieceAchats = false;
  bool PieceReceptions = false;
  bool PieceCommandes = false;
  bool Mensuelle = false;
  // The level codes, outermost first.
  int OrdreNiveaux[kLevelCount] = {0, 1, 2, 3, 4};
};
