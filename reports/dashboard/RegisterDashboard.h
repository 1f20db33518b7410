#pragma once
// The register's dashboard page: the day's till activity from the
// tickets, compared with the previous sales day, and the rankings of the
// salespersons and the articles of the day, the week (from its Monday) and
// the month, merged into the template of the register's template root
// ("TableauDeBord/FO") as the back office's page is (DashboardPage.h).
// User-interface thread.
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "reports/dashboard/DashboardChart.h"
#include "reports/dashboard/DashboardPage.h"

namespace dashboard {

// The folder rule of the register's template root.
constexpr const char* kRegisterTemplateRule = "TableauDeBord/FO";

// The Monday of `day`'s week (a Sunday belongs to the week that began six
// days earlier).
EDate WeekStart(const EDate& day);

// The till figures of the tickets dated `from` to `to`.
struct TillFigures {
  double caHT = 0, caTTC = 0, margeHT = 0;
  double tickets = 0;   // the tickets with an article quantity sold or returned
  double articles = 0;  // quantities sold less quantities returned
  // The average ticket and the articles per ticket; 0 without a ticket.
  double Panier() const { return tickets ? caTTC / tickets : 0; }
  double Indice() const { return tickets ? articles / tickets : 0; }
};
TillFigures CalcTillFigures(const EDate& from, const EDate& to);
// The last day before `today` with a ticket; yesterday when none.
EDate PreviousTicketDay(const EDate& today);

// A ranked salesperson or article of a period.
struct TillRank {
  Chaine code;
  double ca = 0, qte = 0;
};
struct TillRankings {
  std::vector<TillRank> vendeursCA, vendeursQte, articlesCA, articlesQte;  // at most kMaxRows each
};
// The salespersons (the ticket's) and the articles of the tickets dated
// `from` to `to`, ranked by turnover excluding tax and by quantity.
TillRankings CalcTillRankings(const EDate& from, const EDate& to);

// The register's activity charts of the tickets: the day by hours (kind
// 1, "graphJ.bmp" and "graphJCA.bmp"), the week by days from its Monday
// (2, "graphS" and "graphSCA") and the month by weeks (3, "graphM" and
// "graphMCA"): the number of tickets, then their amount; the categories
// before the first with a ticket are left out.
enum ActivityKind { kActivityDay = 1, kActivityWeek = 2, kActivityMonth = 3 };
struct ActivitySeries {
  ChartSeries tickets, amounts;
};
ActivitySeries ActivityChartSeries(int kind, const EDate& today);
// Draws both charts of `kind` into `workFolder`, their colours and size
// from the template page; false (the user told) when a picture cannot be
// saved.
bool DrawActivityChart(int kind, const EDate& today, const Chaine& templatePage, const Chaine& workFolder);
// The six pictures the register's page shows.
extern const char* const kActivityFiles[6];

// The register's page of the template's text (its blocks "VendCAJ",
// "VendQteJ", "ArtCAJ", "ArtQteJ" and the same with S and M), written into
// the context's work folder; false, nothing written, otherwise.
bool GenerateRegisterPage(const Chaine& templateText, const PageContext& context, Chaine& pagePath);
// The same from the template page `path`, which becomes the page written.
bool FillRegisterTemplate(Chaine& path, const PageContext& context);

}  // namespace dashboard
