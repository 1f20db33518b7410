#pragma once
// CMAJTarifsView: the price update window, a sub-window of the main
// window showing one editable grid over the work table of its document
// (CMAJTarifsDoc). A corrected value recomputes its row; "Valider" (or
// closing) asks whether to apply the proposals; the sort commands reorder
// the grid. User-interface thread.
#include <QWidget>
#include <memory>

#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "management/app/prices/CMAJTarifsDoc.h"
#include "ui/layout/GLayoutSettings.h"

class GGridWnd;
class QMenu;
class QMdiArea;

class CMAJTarifsView : public QWidget {
 public:
  enum { IDD = 4174, IDC_GRILLE = 27207 };
  // Commands: the four orders, "Valider".
  enum {
    ID_TRI_CODE = 20120,
    ID_TRI_FAMILLE = 20121,
    ID_TRI_DESIGNATION = 20122,
    ID_TRI_FOURNISSEUR = 20123,
    ID_VALIDER = 20172,
    ID_VALIDER_DOC = 57603,
    ID_PROPRIETES = 5584
  };
  // The grid's menus: on the column titles, on the rows.
  enum { IDM_TITRES = 4466, IDM_LIGNES = 4917 };

  class EGridMsgMAJTarifs : public EGridMsg {
   public:
    explicit EGridMsgMAJTarifs(CMAJTarifsView& vue) : m_vue(vue) {}
    int IsEditCol(uint32_t column) override;
    // The proposals' column titles, named after the company's tariffs.
    Chaine GetTitleCol(uint32_t column) override;
    // The VAT code columns choose among the company's rates.
    EControl* GetControl(uint32_t column, QWidget* parent) override;
    void OnModifyControl(uint32_t column, long value) override;
    void OnMenu(int zone, QPoint point) override;
    void AfterWriteLine() override {}
    void OnCancel(int) override {}

   private:
    CMAJTarifsView& m_vue;
  };

  // Shows `document` (owned from now on) in `area` (null: a window of its
  // own over `parent`).
  CMAJTarifsView(std::unique_ptr<CMAJTarifsDoc> document, QWidget* parent = nullptr);
  ~CMAJTarifsView() override;

  // Opens the window of a prepared run in `area`, the document taking over
  // `preparation`; returns the view.
  static CMAJTarifsView* Ouvrir(std::unique_ptr<CPreparationMAJTarifs> preparation, QMdiArea* area);

  CMAJTarifsDoc& GetDocument() { return *m_document; }
  EGrid& GetGrid() { return m_grid; }
  // The order of the grid: key 0 code, 1 designation, 2 family, 3 supplier.
  void Trier(int cle);
  // "Valider": asks, applies, then the window closes; the window stays
  // when the user cancels or the update could not be written.
  void Valider();
  // "Propriétés": the grid's display properties.
  void OnProprietes();
  // The menu of the grid's titles (`titres`) or of its rows, as shown at
  // `point` of the grid window; its commands' object names are "cmd<id>".
  QMenu* CreerMenu(bool titres);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ChargerGrille();
  // Record windows of articles without changes of their own show the
  // prices as stored now.
  static void RelireFichesArticles();
  CMAJTarifsDoc::FabriqueProgression Progression();

  std::unique_ptr<CMAJTarifsDoc> m_document;
  EGridMsgMAJTarifs m_msg{*this};
  EGrid m_grid;
  GLayoutSettings m_layout;
  GGridWnd* m_fenetre = nullptr;
  int m_cle = 0;
  bool m_ferme = false;
};
