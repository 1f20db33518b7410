#pragma once
// The run of the article sleep wizard: puts to sleep the active articles
// of the choice (with "Uniquement si le stock réel est nul", only those
// without real stock in any depot), or makes active again its sleeping
// and non-billable articles. Every article of the run in one
// transaction: an article held by another station or a failed update
// leaves them all as they were. User-interface thread.
#include "base/Chaine.h"
#include "management/app/ClassementLot.h"

class QWidget;

struct SommeilArticles {
  enum { modeActivation = 0, modeSommeil = 1 };
  int mode = modeSommeil;
  // Every article, or those of the ticked criteria (all of them apply).
  bool tous = true;
  bool parArticles = false, parFamilles = false, parFournisseurs = false, parCollections = false;
  bool stockNul = true;        // sleep
  bool sommeil = true;         // activation: the sleeping articles
  bool nonFacturables = true;  // activation: the non-billable articles
  Chaine articleDe, articleA, familleDe, familleA, fournDe, fournA, collectionDe, collectionA;

  // The run; its count is that of the articles changed, 0 unless kept.
  classement::Result Traiter(QWidget* parent) const;
  // Whether the article record `r` is one the run changes.
  bool Retenu(const uint8_t* r) const;
};
