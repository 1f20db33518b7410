#pragma once
// The figures of the HTML dashboard: the rankings of the last twelve
// months (customers, customer families, articles, article families,
// article masters) from the statistics tables, the turnover of today and
// of the previous sales day from the invoices and tickets themselves, and
// the customer due totals of the day table, which RecalculStatEch builds
// again from the invoices, tickets and due dates. User-interface thread.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

namespace dashboard {

enum Family { kClients, kFamCli, kArticles, kFamArt, kArtMaster, kFamilyCount };

struct RankRow {
  Chaine code;
  double ca = 0, qte = 0, marge = 0;
};
// The rows of one family, each list with the largest values first (equal
// values in code order), at most `top` rows.
struct Ranking {
  std::vector<RankRow> byCa, byQte, byMarge;
  // Customers only: the turnover of the twelve months and of the current
  // year's months up to today's, rounded to whole units.
  double caAnnee = 0, caAnneeEnCours = 0;
};

// The twelve months that end with today's month: months M+1 to 12 of last
// year and 1 to M of this year. A month counts when its test figure (the
// turnover excluding tax for customers and customer families, the quantity
// for the article kinds) is not zero; its turnover is the one including
// tax with `ttc`, else excluding tax. Each item's turnover is rounded to
// whole units.
Ranking RankFamily(Family family, const EDate& today, bool ttc, size_t top = 5);

// Whether the company's dashboard amounts include tax (company record).
bool DashboardAmountsTTC();

struct DayTurnover {
  double ht = 0, ttc = 0;
};
// The turnover of the invoices and tickets dated `day`, each document once
// (a ticket carried into an invoice counts with the invoice), in the
// company currency.
DayTurnover DayDocumentsTurnover(const EDate& day);
// The last day before `today` with an invoice or a ticket; invalid when
// there is none.
EDate PreviousSalesDay(const EDate& today);

struct DayFigures {
  double caJour = 0, caPrecedent = 0;
  EDate datePrecedent;  // yesterday when no document was dated before today
};
// "CAJour" and "CAPrecedent", both excluding tax or both including tax
// (`ttc`), rounded to whole units.
DayFigures CalcDayFigures(const EDate& today, bool ttc);

// Steps of a long run: the text of the step (empty: the same step goes
// on); false to stop.
using Progress = std::function<bool(const Chaine& text)>;

// Builds the day table again from the due dates of invoices and tickets
// (their remaining amount in the company currency, on their due day) and
// from the invoices and tickets (turnover excluding and including tax on
// their day), in one transaction: false, the table as it was, when it
// could not be written or the progress stopped it.
bool RecalculStatEch(const Progress& progress = {});

struct DueTotals {
  double retard = 0, aVenir = 0;
  bool rebuilt = false;  // the day table was empty and was built again
};
// The customer due totals before `today` and from it on; an empty day
// table is first built again when the dossier has invoices, tickets or
// due dates.
DueTotals CalcRetardAVenir(const EDate& today, const Progress& progress = {});

}  // namespace dashboard
