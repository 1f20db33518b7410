#pragma once
// CVueListePieces: what the lists of documents have in common, the back
// office's and the register's ticket list: the tabs above the grid, the red
// warning line under them, the grid filling the rest, its layout, and the
// document strategy that fills it beside the search pane. The table the
// list reads is the derived view's: it must outlive the strategy, so each
// derived view lets the strategy go (ReleaseMethod) before its table goes.
// The rows, of the derived view's class, are the grid's from the start.
// User-interface thread.
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "ui/browse/IListePieces.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"
#include "ui/views/EFormView.h"

class CBrowseGridPiecesMethod;
class CCliSearchPanel;
class CGridData;
class EDataTable;
class ETabCtrl;
class QLabel;

class CVueListePieces : public EFormView, public IGridOwner, public IListePieces {
 public:
  enum { IDD = 4023, IDC_TABS = 26752, IDC_WARNING = 26860, IDC_GRID = 27207 };
  ~CVueListePieces() override;

  CBrowseGridPiecesMethod* GetMethod() const override { return m_method.get(); }
  CGridCtrl* GetGrid() const { return m_grid; }
  ETabCtrl* GetTabs() const { return m_tabs; }
  QLabel* GetWarning() const { return m_warning; }
  CGridLayout& GetGridLayout() { return m_gridLayout; }

 protected:
  // `rows`, the derived view's row source, is the grid's from the start.
  CVueListePieces(QWidget* parent, std::unique_ptr<CGridData> rows);
  // The tabs, the warning and the grid laid out in the view.
  void PlaceControls();
  // The search pane set up for the list named `titre` of `table` (its
  // groups made by `creerGroupes`) and bound to the strategy; without a
  // pane the strategy shows its messages on the warning line alone.
  void PreparePanel(CCliSearchPanel* panel, const Chaine& titre, EDataTable& table, uint8_t type,
                    const std::function<void()>& creerGroupes);
  // A search on an index the file lacks shows nothing.
  static void ClearRows(CGridData& rows);
  void ReleaseMethod();

  std::unique_ptr<CGridData> m_lignes;
  ETabCtrl* m_tabs;
  QLabel* m_warning;
  CGridCtrl* m_grid;
  CGridLayout m_gridLayout;
  std::unique_ptr<CBrowseGridPiecesMethod> m_method;
};
