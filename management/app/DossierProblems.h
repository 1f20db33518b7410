#pragma once
// Why a dossier cannot be opened or made, in the user's words, as far as
// its files on disk tell: each reason names the path it is about and what
// stands in the way (missing, no permission, damaged).
#include "base/Chaine.h"

// The reason the dossier of parameter file `path` cannot be opened: its
// parameter file (missing, a folder or a device, unreadable, of no dossier
// of this program), its data folder (missing, read-only), its dictionary
// (missing, damaged). Empty when its files show nothing wrong.
Chaine DossierProblem(const Chaine& path);

// Why the program cannot work in the data folder `folder`: missing, not a
// folder, or read-only; empty when it can.
Chaine DataFolderProblem(const Chaine& folder);

// Why nothing can be made in `folder`: missing, not a folder, or read-only;
// empty when new files can be made there.
Chaine FolderWriteProblem(const Chaine& folder);
