#pragma once
// CArtQteInitiale: the page "Quantité initiale" of a new stock article
// when the dossier has several depots: the initial quantity and its date
// in each depot, one row per depot titled with its name. The rows are the
// record view's (CArticleFiche::GetQtesInitiales).
#include <memory>

#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/GResizablePage.h"

class CArticleFiche;
class EGrid;
class EGridWnd;

class CGridQteInitialeMsg : public EGridMsg {
 public:
  // The name of depot `line` + 1 of the depot list.
  Chaine GetTitleLine(long line) override;
};

class CArtQteInitiale : public GResizablePage {
 public:
  enum { IDD = 4640, IDC_GRILLE = 25141, COL_QUANTITE = 7241, COL_DATE = 6539 };
  CArtQteInitiale(CArticleFiche& fiche, QWidget* parent = nullptr);
  ~CArtQteInitiale() override;

  // Quantity 0 and today's date in every row.
  void ResetRows();
  EGrid& GetGrid() { return *m_grid; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  CArticleFiche& m_fiche;
  CGridQteInitialeMsg m_msg;
  std::unique_ptr<EGrid> m_grid;
  GLayoutSettings m_layout;
  EGridWnd* m_window = nullptr;
};
