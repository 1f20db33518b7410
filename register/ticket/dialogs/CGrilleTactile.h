#pragma once
// CGrilleTactile: the paged grid of touch buttons of the register's choice
// dialogs, without any window: the cells laid out in the dialog's grid
// area at the buttons' size, and which element of the caller's list, or
// which page button, each cell of the current page shows. Two ways of
// paging:
// - with page keys beside the grid (variants): page p shows the elements
//   p × cells to p × cells + cells − 1;
// - with page cells (salespersons): the first cell of a later page is "<<",
//   the last cell ">>" while more elements follow the one it would show;
//   the start of each page is remembered when the page before it is filled,
//   so that going back shows the same elements.
// The paging state: 0 first and last page, 1 first page with a following
// page, 2 later page with a following page, 3 later and last page.
#include <QRect>
#include <vector>

class CGrilleTactile {
 public:
  enum Etat { kSeulePage = 0, kPremierePage = 1, kPageMilieu = 2, kDernierePage = 3 };
  enum Genre { kVide, kElement, kPrecedent, kSuivant };
  struct Cellule {
    Genre genre = kVide;
    int element = -1;  // the element shown, for kElement
  };

  // The buttons' size, in pixels.
  CGrilleTactile(int largeur, int hauteur) : m_largeur(largeur), m_hauteur(hauteur) {}

  // Lays the grid out in `zone` (client coordinates); without an area
  // (`existe` false) the grid has no cell. The button width becomes the
  // area's width when not one button fits across (the height likewise).
  void CalculerGrille(bool existe, const QRect& zone);
  int GetColonnes() const { return m_colonnes; }
  int GetLignes() const { return m_lignes; }
  int GetNbCellules() const { return m_colonnes * m_lignes; }
  int GetLargeur() const { return m_largeur; }
  int GetHauteur() const { return m_hauteur; }
  QPoint GetOrigine() const { return {m_gauche, m_haut}; }
  // Where the cell `index` (row by row) lies.
  QRect GetRectCellule(int index) const;

  // Fills the current page over `total` elements, page keys beside the
  // grid.
  void RemplirPage(int total);
  // Fills the current page over `total` elements, with page cells.
  void RemplirPageAvecCellules(int total);
  const std::vector<Cellule>& GetCellules() const { return m_cellules; }
  const Cellule& GetCellule(int index) const { return m_cellules[static_cast<size_t>(index)]; }

  int GetPage() const { return m_page; }
  Etat GetEtat() const { return m_etat; }
  // Whether a previous / a next page exists.
  bool HasPrecedente() const { return m_etat == kPageMilieu || m_etat == kDernierePage; }
  bool HasSuivante() const { return m_etat == kPremierePage || m_etat == kPageMilieu; }
  // The page before or after the current one (nothing without one), or the
  // first page; the caller fills it again.
  bool PagePrecedente();
  bool PageSuivante();
  void PremierePage();

 private:
  int m_largeur, m_hauteur;
  int m_colonnes = 0, m_lignes = 0, m_gauche = 0, m_haut = 0;
  int m_page = 0;
  Etat m_etat = kSeulePage;
  std::vector<Cellule> m_cellules;
  std::vector<int> m_debuts{0};  // with page cells: the first element of each page reached, -1 none
};
