#pragma once
// The command "Re&copier...": the wizard, the copy under its progress
// window, the recalculation of the open dossier's figures and the report.
// The application checks the command's right before it comes here.
// User-interface thread.
#include <functional>

#include "base/Chaine.h"

class CTralonApp;
class CopieDossierOptions;
class DDicoHandler;

namespace copie_dossier {

// What follows the wizard's Finish: the source dictionary loaded from the
// source folder, the copy run, then, when it went through and copied
// anything, `recalculer` and the report; the open dossier given back to
// other programs (the wizard's Finish held it) in every case. False when
// nothing was run or the copy failed (told).
bool Executer(CTralonApp& app, CopieDossierOptions& options, const std::function<void()>& recalculer);

// Whether the report of a run whose counters `options` holds is worth the
// recalculation: the trade declarations asked, or anything copied or
// deleted besides departments and countries.
bool ARecalculer(const CopieDossierOptions& options);

// The whole command, from the check that another dossier exists.
void Recopier(CTralonApp& app);

}  // namespace copie_dossier
