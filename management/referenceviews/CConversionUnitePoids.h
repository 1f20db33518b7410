#pragma once
// CConversionUnitePoids: the conversion of the sale prices after the
// weight unit of an article or of a family changed. The price update
// prepares the converted prices, asking or telling the user as the case
// requires, and the application's price update window shows them for the
// user to apply. Without that window installed nothing is prepared.
// User-interface thread.
#include <functional>
#include <memory>

#include "base/Chaine.h"

class CPreparationMAJTarifs;
class QWidget;

class CConversionUnitePoids {
 public:
  // Takes over a preparation that proposed prices and shows them.
  using Fenetre = std::function<void(std::unique_ptr<CPreparationMAJTarifs>)>;
  static void SetFenetre(Fenetre fenetre);

  // `demander`: the unit was the smaller one before (the user is asked);
  // `parArticle`: `code` names an article, else a family; `prixTTC`: the
  // prices are computed from the TTC; `recalcule`: the prices were
  // converted at the unit's previous change. The number of proposals
  // shown (0 when nothing was converted), -1 when the preparation failed.
  static long Convertir(QWidget* parent, bool demander, bool parArticle, const Chaine& code, bool prixTTC,
                        bool recalcule);
};
