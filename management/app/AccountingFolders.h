#pragma once
// The accounting program's dossiers this workstation knows: the most
// recent ones, kept under the key "Veduva" of the program's settings, most
// recent first. User-interface thread.
#include <vector>

#include "base/Chaine.h"

// The parameter files of the known accounting dossiers, most recent first.
std::vector<Chaine> GetAccountingFolders();
// `path` becomes the most recent accounting dossier; the oldest beyond the
// list's length is forgotten.
void AddAccountingFolder(const Chaine& path);
