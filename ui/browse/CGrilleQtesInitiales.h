#pragma once
// CGrilleQtesInitiales: the grid of a new article's initial quantities,
// one line per depot of the depot cache (from entry 1 on) titled with the
// depot's name: the quantity, with the dossier's quantity decimals, and
// the date of its stock entry. Its layout (column widths, line-title
// width, heights and styles) is kept under the key it is given. The lines
// are the caller's; the article's record view and the duplication of an
// article both show it.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CLigne.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/layout/GLayoutSettings.h"

class EGrid;
class EGridWnd;

// Line titles: the name of depot cache entry `line` + 1; none beyond the
// cache.
class CGridQtesInitialesMsg : public EGridMsg {
 public:
  Chaine GetTitleLine(long line) override;
};

class CGrilleQtesInitiales {
 public:
  // Column ids: the quantity and the date.
  enum { COL_QUANTITE = 7241, COL_DATE = 6539 };
  static constexpr int kLargeurTitres = 140;
  static constexpr int kLargeurColonne = 90;

  CGrilleQtesInitiales();
  ~CGrilleQtesInitiales();

  // Binds the grid to `window` over `lignes` (one per depot: sized by the
  // caller), with the layout kept under `cleLayout`: each column at its
  // stored width, the line titles 140 wide when none is stored.
  void Init(EGridWnd* window, EGridMsg* msg, std::vector<CLigne::QteInitialeDepot>& lignes, const Chaine& cleLayout);
  // Writes back the cell being edited, then keeps the layout.
  void Fermer();
  // Writes back the cell being edited; false when its value was refused.
  bool Valider();

  EGrid& GetGrid() { return *m_grid; }
  GLayoutSettings& GetLayout() { return m_layout; }

 private:
  std::unique_ptr<EGrid> m_grid;
  GLayoutSettings m_layout;
};
