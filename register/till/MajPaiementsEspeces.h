#pragma once
// The one-time update of the register's cash and credit-note payments:
// every such payment whose tickets are all closed is marked remitted by
// this register. Asked for from outside the programs through the switch
// "Paiements Caisse" of the program's machine-wide "Settings" key, run at
// the opening of a dossier and switched off once it went through every
// payment. User-interface thread.
class QWidget;

namespace till {

// Runs the update when the switch is on, then switches it off. True when
// it ran.
bool MajPaiementsEspecesSiDemandee(QWidget* parent);
// The update itself, under a progress window over `parent`. Each payment is
// saved by itself: one that cannot be saved stays as it was and the run
// goes on, and a run cut short touches nothing twice when it runs again.
// The number of payments updated.
int MajPaiementsEspeces(QWidget* parent);

}  // namespace till
