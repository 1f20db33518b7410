#pragma once
// One complete accounting transfer without its window, and the automatic
// transfer of a dossier from its saved configuration "param.ini".
//
// A transfer takes the lock files "Achat", "Vente" and "TransCpt" of the
// dossier folder for its whole run, runs the generation pass, writes the
// export file (whole or not at all), and only then, in one transaction,
// the history record and the flags of every item transferred: a refused
// pass, a failed export or a failed recording leaves no item flagged, no
// history and no export file. Into the linked accounting dossier (type 2,
// and run mode 1) no file is written: the entries are appended to that
// dossier's transfer tables in the same transaction as the flags and the
// history. Each run that reached its pass records the
// "CPT" event, except in run mode 9. User-interface thread.
#include <functional>

#include "base/Chaine.h"
#include "business/accounting/CTransfertComptable.h"
#include "business/accounting/ParamTransfert.h"

class QWidget;
class SPrintTransfert;

namespace transfert_execution {

enum : unsigned {
  kSaisieEnCours = 5896,     // a document is being keyed: "Achat" or "Vente" held
  kTransfertEnCours = 5897,  // "TransCpt" held by another station
  kDossierComptaAbsent = 6126,
  kEnregistrementEchoue = 47972,
  kDossierLieEchoue = 47973,
};

struct Options {
  int modeExecution = 0;  // 0 interactive, 1 the "Transfer" job, 9 the automatic transfer
  Chaine fichierExport;
  Chaine fichierErreurs;  // run mode 9: the section's error file
  // Run mode 9's log, one message a call.
  std::function<void(const Chaine&)> journal;
  CTransfertComptable::RetoursPasse retours;
  QWidget* parent = nullptr;
  // The company record the run reads (a section's journals in it); null:
  // the open dossier's.
  const uint8_t* societe = nullptr;
};

struct Resultat {
  bool verrouille = false;  // a lock file was held elsewhere: nothing done
  bool passe = false;       // the pass found entries and its check passed
  bool exporte = false;     // the export file is complete
  bool enregistre = false;  // history and flags written
};

// The transfer of `param` on `provider`'s work tables.
Resultat Transferer(SPrintTransfert& provider, const ParamTransfert& param, const Options& options);

// The folder of the open dossier, which holds its parameter file,
// "param.ini" and the files of the automatic transfer (the data folder
// below it holds the lock files); empty without a dossier.
Chaine DossierDuTransfert();

// The text of the "CPT" event of a run with `param` to `chemin`.
Chaine TexteEvenement(const ParamTransfert& param, const Chaine& chemin);

// Every section of "param.ini" of `dossier`, in file order, one transfer
// each with the section's journals, into its result file, its log and its
// error file in the dossier folder. A section whose result file is refused
// or missing writes nothing but its log. The number of sections run.
int TransfertAutomatique(const Chaine& dossier);

}  // namespace transfert_execution
