#pragma once
// The program's private output folder: a folder of the running program in
// the system's temporary folder, mode 0700 and the user's own, made at its
// first use and removed with everything in it when the program ends.
// Files are written there as new files only (O_CREAT | O_EXCL |
// O_NOFOLLOW, mode 0600), so that no other user reads them and no link
// planted in advance is followed. User-interface thread.
#include <string>

#include "base/Chaine.h"

namespace PrivateOutputFolder {

// The folder, ending without a separator; empty when it cannot be made.
Chaine Path();
// A new sub-folder of the folder (mode 0700) for one run's files; empty
// when it cannot be made.
Chaine NewRunFolder();
// Whether `path` lies inside the folder (compared once made canonical).
bool Contains(const Chaine& path);
// Writes `bytes` as the new file `path`, which must lie inside the
// folder; a file of that path that this process wrote before is replaced.
// False, nothing left, when the file cannot be written.
bool WriteNew(const Chaine& path, const std::string& bytes);
// Removes the folder and everything in it now (the next use makes a new
// one); for the end of the program and the tests.
void RemoveNow();

}  // namespace PrivateOutputFolder
