#pragma once
// The data recalculation: every figure the program keeps up as documents
// are saved (statistics, stocks, parties' running figures and balances),
// rebuilt from the documents, lines, payments and due dates of the open
// dossier, repairing on the way what the walk finds broken. The whole run
// is one transaction: a refusal, a failed write or a stop asked through
// the progress leaves every figure as it was. User-interface thread.
#include <functional>
#include <vector>

class QWidget;

#include "base/Chaine.h"
#include "management/repair/RecalculSummary.h"

// What the run tells of its progress, and how it is asked to stop.
class RecalculProgress {
 public:
  virtual ~RecalculProgress() = default;
  // Step `step` (0 for the first of the sixteen) begins.
  virtual void Etape(int step) { (void)step; }
  // The records of the current step: their number, then one per record.
  virtual void Etendue(long count) { (void)count; }
  virtual void Pas() {}
  // What the current record is, in two texts.
  virtual void Texte(const Chaine& action, const Chaine& detail) {
    (void)action;
    (void)detail;
  }
  // True when the user asked the run to stop.
  virtual bool Arreter() { return false; }
};

struct RecalculResultat {
  enum Issue {
    issueFait,     // the figures were rebuilt and put in place
    issueRefuse,   // another program holds the lines: nothing done
    issueArrete,   // stopped on request: nothing changed
    issueEchec,    // a write failed: nothing changed
  };
  Issue issue = issueEchec;
  RecalculSummary summary;  // the run's figures (elapsed time included)
  Chaine message;           // what failed, for the user
};

// The run over the open dossier. The summary is not written: the caller
// writes it (WriteRecalculSummary) once the run went through.
RecalculResultat RecalculerDonnees(RecalculProgress* progress);

// The run in its step window over `parent`: the sixteen steps shown as
// they go, the records of each counted on the bar, Cancel asking the run
// to stop.
RecalculResultat RecalculerDonneesFenetre(QWidget* parent);

// The right the command needs.
constexpr int kDroitRecalculDonnees = 6191;
