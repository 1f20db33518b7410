#pragma once
// The activity of the shop by time slot: the cash-register tickets of a
// period summed, hour by hour from the opening time, per salesperson and
// day ("SHV" rows) and per day for the whole shop ("SH" rows), with each
// row's share of its day's turnover; then printed with the salesperson,
// day and recap totals and the report's three charts.
// User-interface thread.
#include "reports/statistics/ActiviteCaisse.h"

class SActiviteTrancheHoraire : public SActiviteCaisse {
 public:
  // The options block's four flags.
  enum { kParVendeur = 0, kRecapJour = 1, kTranchesVides = 2, kFiltreVendeurs = 3 };
  // Strings of the report.
  enum : unsigned {
    kTitre = 6608,        // document title and progress caption
    kTitreDialogue = 6640,
    kGraphiqueJour = 6641,
    kGraphiqueVendeur = 6642,
    kGraphiqueRecap = 6643,
    kFamille = 6644,      // "!ActivitéHeure", behind "StatCA"
    kSerieCA = 5219,
    kSerieMarge = 5961,
  };
  // Sections of the model.
  enum {
    kSectionDebutVendeurs = 0, kSectionJour = 1, kSectionVendeur = 2, kSectionTranche = 3, kSectionTotalVendeur = 4,
    kSectionTotalJour = 5, kSectionDebutRecap = 6, kSectionJourRecap = 7, kSectionTrancheRecap = 8,
    kSectionTotalJourRecap = 9
  };

  SActiviteTrancheHoraire();

  // Sums the period's tickets from the opening time (included) to the
  // closing time (excluded) into the work rows the flags ask for, polling
  // `progression` before each ticket. Rempli: rows written; Rien: no
  // ticket counted; Annule: the user stopped (no table left).
  Calcul Calculer(IProgressDlg* progression);

  // The report call-back: the table by salesperson, then the daily recap.
  static int Callback(SReport* handle);
};
