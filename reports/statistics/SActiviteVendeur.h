#pragma once
// The activity of the shop by salesperson: the cash-register tickets of a
// period summed per salesperson and day ("SHV" rows) and per salesperson
// over the period ("SV" rows), beside the same days a year earlier, gift
// vouchers sold taken out of the turnover; printed with day, week, month
// and period totals and a summary per salesperson.
// User-interface thread.
#include "reports/statistics/ActiviteCaisse.h"

class SActiviteVendeur : public SActiviteCaisse {
 public:
  // The options block's flags (the fourth unused).
  enum { kSemaine = 0, kMois = 1, kFiltreVendeurs = 2 };
  enum : unsigned { kTitre = 6718, kTitreDialogue = 6645, kFamille = 6646 };
  enum {
    kSectionMois = 0, kSectionSemaine = 1, kSectionJour = 2, kSectionVendeurJour = 3, kSectionTotalJour = 4,
    kSectionTotalSemaine = 5, kSectionTotalMois = 6, kSectionTotalPeriode = 7, kSectionDebutResume = 8,
    kSectionVendeurPeriode = 9, kSectionTotalResume = 10
  };

  SActiviteVendeur();

  // The day a previous-year date counts on: the same day a year later, 28
  // February for a 29 February.
  static EDate AnneeSuivante(const EDate& date);
  static EDate AnneePrecedente(const EDate& date);

  // The period's tickets, then the previous year's on the same days, into
  // the rows, each row's share of the period's turnover set. Rempli,
  // Rien (no row), Annule (stopped by the user: no table left).
  Calcul Calculer(IProgressDlg* progression);

  static int Callback(SReport* handle);
};
