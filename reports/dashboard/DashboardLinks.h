#pragma once
// The links of the dashboard page. A link is decoded (URL escapes), then
// split into fields at ':' whose names are compared without regard to
// case: "Fiche:Piece:<kind>:<prefix>:<number>", "Fiche:Client:<code>",
// "Fiche:Representant:<code>", "Fiche:Article:<code>", "Fiche:Famille:
// <code>", "Fiche:ArtMaster:<code>", "Fiche:FamCli:<code>",
// "Fiche:RelanceDevis", "Fiche:Agenda", "Relances", "Echeances" and
// "TableauBord" open the program's documents, records, prints and
// windows. The page comes from a template the user may edit, so no other
// link runs anything: http and https addresses go to the desktop's opener
// once the user agreed, a relative link to another page of the work
// folder is shown in place, and every other link (file:, javascript:, any
// other scheme) is refused. User-interface thread.
#include <QString>
#include <QUrl>
#include <cstdint>

#include "base/Chaine.h"

namespace dashboard {

enum class LinkAction {
  refused,       // followed nowhere
  web,           // an http or https address: asked, then the desktop
  page,          // another page of the work folder, shown in place
  piece,         // a stored document opened in its window
  record,        // a record window, on the record of the code (or none)
  quoteFollowUp, // the print of the quote follow-up letters
  agenda,        // the agenda (nothing while the program has none)
  nothing,       // another "Fiche" link: handled, does nothing
  reminders,     // the print of the customer dunning letters
  schedule,      // the customers' payment schedule
  dossiers,      // the dashboard of several dossiers
};

struct DashboardLink {
  LinkAction action = LinkAction::refused;
  // piece: type, prefix (three characters at most) and number.
  uint8_t type = 0;
  Chaine prefix;
  int32_t number = 0;
  // record: the table's dictionary id and the code looked up.
  uint32_t table = 0;
  Chaine code;
  // web and page: where to go.
  QUrl url;
};

// The commands the links run.
enum {
  kCommandQuoteFollowUp = 20576,
  kCommandReminders = 6265,
  kCommandSchedule = 20099,
  kCommandDossiers = 20088,
};

// The longest link read; a longer one is refused.
constexpr int kMaxLinkLength = 2048;

// What `link` (as the page holds it) does on the page `page` shown from
// `workFolder`. With `registerProgram` only the "Fiche" links of documents,
// customers, sales representatives, articles and families are the
// program's (the register's dashboard).
DashboardLink ParseDashboardLink(const QUrl& link, const QUrl& page, const QString& workFolder,
                                 bool registerProgram);

// Runs a program link (piece, record, prints, windows) through the
// application's services: looks the document or the record up, then opens
// it (a record window on no record when the code is not found). False when
// nothing was opened or run.
bool RunDashboardLink(const DashboardLink& link);

// Writes the company's setting for amounts including tax as "CATTC" under
// "Tableau Bord", which the dashboard of several dossiers reads.
bool WriteDossiersAmountsTTC(bool ttc);

}  // namespace dashboard
