#pragma once
// The outside programs that the register's links start on this workstation:
// the weighing-scale program and the cash machine's program. Each is the
// path of a program kept in the workstation's own settings (machine root,
// key "Caisse\Programmes"), never in the dossier: the dossier's folders
// tell where the links exchange their data, not what is run. Only an
// administrator changes them. User-interface thread.
#include <QString>

#include "base/Chaine.h"

namespace programmes_poste {

enum class Lien { kBalance, kCashDro };

// The path stored for `lien`, as written; empty when none.
Chaine Get(Lien lien);
// Whether the current user may change the programs.
bool PeutModifier();
// Stores `chemin` (blanks around it dropped; empty removes it). False, and
// nothing changed, for a user who is no administrator or when the store
// cannot be written.
bool Set(Lien lien, const Chaine& chemin);
// Whether `chemin` may be started: an absolute path to a regular file that
// its owner may run and that neither its group nor the others may write.
bool Acceptable(const QString& chemin);
// The program to start for `lien`: the stored path when it is acceptable,
// else empty (nothing is started).
QString Executable(Lien lien);

}  // namespace programmes_poste
