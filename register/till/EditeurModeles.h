#pragma once
// Starting the ticket-template editor, the program "plemora" beside the
// register's own program, on the template folders, the data dictionary,
// the country, the dictionary macros and optionally one template. The
// editor gets each value as an argument of its own, never through a
// shell, so that no blank or quote in a value changes what it is asked.
// User-interface thread.
#include <QStringList>
#include <vector>

#include "base/Chaine.h"

class QWidget;

struct LancementEditeur {
  Chaine Dictionnaire;       // full path of the data dictionary
  Chaine Famille, Modele;    // the template to open (both, or none)
  Chaine DossierSysteme, DossierPartage, DossierAncien;
  Chaine Pays;               // the application's country code
  std::vector<Chaine> Macros;
};

// The editor's program file: "plemora" in `dossierProgramme` (empty: the
// folder of the running program).
Chaine ProgrammeEditeurModeles(const Chaine& dossierProgramme = Chaine());
// The editor's arguments, in the order it reads them.
QStringList ArgumentsEditeurModeles(const LancementEditeur& lancement);
// Starts the editor; false, after telling the user with the system's
// reason, when it could not be started.
bool LancerEditeurModeles(const LancementEditeur& lancement, QWidget* parent = nullptr,
                          const Chaine& dossierProgramme = Chaine());
// The editor on the register's template folders (system, shared and
// legacy special folders), the dictionary `dictionnaire` and the country
// `pays` (empty: none), on the template `famille`/`modele` when given.
bool EditerModeleTicket(const Chaine& dictionnaire, const Chaine& pays, const Chaine& famille = Chaine(),
                        const Chaine& modele = Chaine(), QWidget* parent = nullptr);
