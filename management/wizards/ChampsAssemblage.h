#pragma once
// The fields the batch wizards share: the depot combo filled from the
// application's depot cache (entry 0, all depots, left out), and the
// values of an assembly (the wizard's operation page and the article
// list's dialog): the depot, shown with several depots only, the quantity,
// the date (today, or the depot's last inventory when later) and the
// comment. User-interface thread.
#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace champs_lot {

// The code of entry `i` of the depot cache.
Chaine CodeDepotCache(int i);
// One entry per depot of the cache, `depot` selected.
void RemplirDepots(QComboBox& combo, const Chaine& depot);
// The depot of the entry chosen in `combo` (`depot` when none fits).
Chaine DepotChoisi(const QComboBox& combo, const Chaine& depot);

struct ChampsAssemblage {
  enum { idDepot, idLibelleDepot, idQuantite, idDate, idCommentaire };
  // Laid out from row 0 of `layout`, numbered by `ids`.
  ChampsAssemblage(QGridLayout& layout, const int (&ids)[5], const Chaine& depot);
  EDate Date() const;

  QLabel* libelleDepot;
  QComboBox* depots;
  QLineEdit* quantite;
  QDateEdit* date;
  QLineEdit* commentaire;
};

}  // namespace champs_lot
