#pragma once
// ListeProgression: where a long run over records tells the user what it
// is doing: a title, then one line per record handled. The windows give
// their list; a run without one passes null.
#include "base/Chaine.h"

class ListeProgression {
 public:
  virtual ~ListeProgression() = default;
  virtual void SetTitre(const Chaine& titre) = 0;
  virtual void Ajouter(const Chaine& ligne) = 0;
  // Whether the user asked the run to stop; a list without a stop button
  // never does.
  virtual bool IsArretDemande() { return false; }
};
