#pragma once
// CArtQteInitiale: the page "Quantité initiale" of a new stock article
// when the dossier has several depots: the initial quantity and its date
// in each depot, one row per depot titled with its name. The rows are the
// record view's (CArticleFiche::GetQtesInitiales).
#include "ui/browse/CGrilleQtesInitiales.h"
#include "ui/views/GResizablePage.h"

class CArticleFiche;
class EGrid;
class EGridWnd;

class CArtQteInitiale : public GResizablePage {
 public:
  enum { IDD = 4640, IDC_GRILLE = 25141 };
  CArtQteInitiale(CArticleFiche& fiche, QWidget* parent = nullptr);
  ~CArtQteInitiale() override;

  // Quantity 0 and today's date in every row.
  void ResetRows();
  EGrid& GetGrid() { return m_grille.GetGrid(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  CArticleFiche& m_fiche;
  CGridQtesInitialesMsg m_msg;
  CGrilleQtesInitiales m_grille;
  EGridWnd* m_window = nullptr;
};
