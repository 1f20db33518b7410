#pragma once
// CDemoDossier: the demonstration dossier that the program opens on its
// first run: "Demonstration" in the program's data folder, made from the
// program's dictionary with its company record.
#include "base/Chaine.h"

class ESchema;

class CDemoDossier {
 public:
  // The dossier's parameter file, made first when it does not exist: in a
  // folder beside it, then moved into place whole, so that a failed run
  // leaves no half-made dossier. Empty, and a message said, when it cannot
  // be made.
  static Chaine Ensure();
  // Where the dossier lies: "<folder 0>/Demonstration/Demonstration.fenk".
  static Chaine GetPath();
  // True when `path` is the parameter file of the demonstration dossier.
  static bool IsDemo(const Chaine& path);

  // Writes the company record of the new dossier.
  static bool InitCompany(ESchema& schema);
};
