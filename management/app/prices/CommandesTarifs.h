#pragma once
// The commands of the mass price changes: the price update wizard (5591),
// whose prepared run opens the price update window, and the price-grid
// update wizard (20282). Each checks the
// user's right itself. User-interface thread.
class CTralonApp;

namespace commandes_tarifs {

enum { ID_MAJ_TARIFS = 5591, ID_MAJ_GRILLES = 20282 };
// "La mise à jour des tarifs est une opération irréversible !...".
enum : unsigned { kAvertissement = 64435 };

// True when `id` is one of these commands.
bool IsCommande(int id);
// Runs command `id`; false when it is not one of these.
bool Executer(CTralonApp& app, int id);

}  // namespace commandes_tarifs
