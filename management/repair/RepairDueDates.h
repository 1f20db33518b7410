#pragma once
// The due-date repair ("Recalcul avancé"): every document's due dates
// checked against its payments and links (JugerEcheances), what the verdict
// says written in one transaction per document, two logs in the data
// folder, then the data recalculation. User-interface thread.
#include <cstdint>
#include <functional>

#include "base/Chaine.h"
#include "management/repair/RecalculateData.h"

struct ReparationCompteurs {
  long sansEcheances = 0, conservees = 0, reparees = 0, echouees = 0, regenerees = 0;
  long echRetenues = 0, echCorrigees = 0, echSupprimees = 0, echNonValidees = 0;
  long liensConserves = 0, liensSupprimes = 0, paiementsDepointes = 0;
};

struct ReparationResultat {
  enum Issue {
    issueFaite,     // documents repaired, then the recalculation ran
    issueJournal,   // a log could not be written: no document changed
    issueArretee,   // stopped on request before the recalculation
  };
  Issue issue = issueJournal;
  Chaine message;
  ReparationCompteurs compteurs;
  RecalculResultat recalcul;  // the recalculation's own result (issueFaite)
};

// The log names, in the data folder.
extern const char* const kJournalEcheances;        // "Echeancesv12.log"
extern const char* const kJournalEcheancesDetail;  // "Echeancesv12_detail.log"

// The repair over the open dossier whose data folder is `dossier`; the
// logs are written beside as temporary files and put in place of those of
// an earlier run once complete. `progress` (may be null) receives one step
// per document, then the recalculation's steps.
// `refuser` (tests) is asked before each document's writes are committed,
// with its header: true refuses them as a failed write would.
ReparationResultat ReparerEcheances(const Chaine& dossier, RecalculProgress* progress,
                                    const std::function<bool(const uint8_t* entete)>& refuser = {});

// The statistics that end the summary log.
Chaine ReparationStatistiques(const ReparationCompteurs& c);

// The same in a progress window titled "Recalcul avancé" over `parent`.
ReparationResultat ReparerEcheancesFenetre(const Chaine& dossier, QWidget* parent);

// The restricted-access key the repair asks for.
extern const char* const kCleSuppressionEcheances;  // "Tralon.SuppressionEcheances"
