// The touch button grid of the register's choice dialogs: its layout in
// the grid area and its two ways of paging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/ticket/dialogs/CGrilleTactile.h"

namespace grille_tactile_test {

namespace {

// The page as text: element numbers, "<" and ">" for the page cells, "."
// for an empty cell.
std::string Page(const CGrilleTactile& grille) {
  std::string page;
  for (const auto& c : grille.GetCellules()) {
    if (!page.empty()) page += ' ';
    switch (c.genre) {
      case CGrilleTactile::kElement: page += std::to_string(c.element); break;
      case CGrilleTactile::kPrecedent: page += '<'; break;
      case CGrilleTactile::kSuivant: page += '>'; break;
      default: page += '.'; break;
    }
  }
  return page;
}

}  // namespace

TEST(GrilleTactile, LayoutInTheArea) {
  const struct {
    bool existe;
    QRect zone;
    int colonnes, lignes, largeur, hauteur;
    QPoint origine;
  } cas[] = {
      // 3 × 2 buttons of 150 × 60 centred across, a third of a button down.
      {true, QRect(10, 20, 470, 200), 3, 3, 150, 60, QPoint(10 + 10, 20 + 10)},
      {true, QRect(0, 0, 460, 300), 3, 5, 150, 60, QPoint(5, 0)},
      {true, QRect(0, 0, 300, 170), 2, 2, 150, 60, QPoint(0, 20)},
      // Narrower than one button: one column of the area's width.
      {true, QRect(5, 5, 100, 60), 1, 1, 100, 60, QPoint(5, 5)},
      // No area, or an area of no size: no cell.
      {true, QRect(5, 5, 0, 0), 0, 0, 0, 0, QPoint(5, 5)},
      {false, QRect(5, 5, 400, 400), 0, 0, 150, 60, QPoint(0, 0)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.zone.width());
    CGrilleTactile grille(150, 60);
    grille.CalculerGrille(c.existe, c.zone);
    EXPECT_EQ(grille.GetColonnes(), c.colonnes);
    EXPECT_EQ(grille.GetLignes(), c.lignes);
    EXPECT_EQ(grille.GetLargeur(), c.largeur);
    EXPECT_EQ(grille.GetHauteur(), c.hauteur);
    EXPECT_EQ(grille.GetOrigine(), c.origine);
  }
  CGrilleTactile grille(85, 45);
  grille.CalculerGrille(true, QRect(0, 0, 340, 90));
  EXPECT_EQ(grille.GetRectCellule(5), QRect(85, 45, 85, 45));
}

// Page keys beside the grid: 11 values in 4 × 2 cells.
TEST(GrilleTactile, PagingWithKeysBesideTheGrid) {
  CGrilleTactile grille(85, 45);
  grille.CalculerGrille(true, QRect(0, 0, 340, 90));
  grille.RemplirPage(11);
  EXPECT_EQ(Page(grille), "0 1 2 3 4 5 6 7");
  EXPECT_FALSE(grille.HasPrecedente());
  EXPECT_TRUE(grille.HasSuivante());
  ASSERT_TRUE(grille.PageSuivante());
  grille.RemplirPage(11);
  EXPECT_EQ(Page(grille), "8 9 10 . . . . .");
  EXPECT_TRUE(grille.HasPrecedente());
  EXPECT_FALSE(grille.HasSuivante());
  EXPECT_FALSE(grille.PageSuivante());
  // A full page with nothing after it is the last one.
  grille.PremierePage();
  grille.RemplirPage(8);
  EXPECT_EQ(grille.GetEtat(), CGrilleTactile::kSeulePage);
}

// Page cells: 7 and 6 salespersons in 3 × 2 cells.
TEST(GrilleTactile, PagingWithPageCells) {
  CGrilleTactile grille(150, 60);
  grille.CalculerGrille(true, QRect(0, 0, 450, 120));
  grille.RemplirPageAvecCellules(7);
  EXPECT_EQ(Page(grille), "0 1 2 3 4 >");
  ASSERT_TRUE(grille.PageSuivante());
  grille.RemplirPageAvecCellules(7);
  EXPECT_EQ(Page(grille), "< 5 6 . . .");
  EXPECT_EQ(grille.GetEtat(), CGrilleTactile::kDernierePage);
  EXPECT_FALSE(grille.PageSuivante());
  ASSERT_TRUE(grille.PagePrecedente());
  grille.RemplirPageAvecCellules(7);
  EXPECT_EQ(Page(grille), "0 1 2 3 4 >");

  grille.PremierePage();
  grille.RemplirPageAvecCellules(6);
  EXPECT_EQ(Page(grille), "0 1 2 3 4 5");
  EXPECT_EQ(grille.GetEtat(), CGrilleTactile::kSeulePage);
  // Three pages: the middle one has both page cells.
  grille.PremierePage();
  grille.RemplirPageAvecCellules(12);
  ASSERT_TRUE(grille.PageSuivante());
  grille.RemplirPageAvecCellules(12);
  EXPECT_EQ(Page(grille), "< 5 6 7 8 >");
  ASSERT_TRUE(grille.PageSuivante());
  grille.RemplirPageAvecCellules(12);
  EXPECT_EQ(Page(grille), "< 9 10 11 . .");
  // No cell, or nothing to show: an empty page.
  CGrilleTactile vide(150, 60);
  vide.CalculerGrille(true, QRect());
  vide.RemplirPageAvecCellules(7);
  EXPECT_TRUE(vide.GetCellules().empty());
  grille.PremierePage();
  grille.RemplirPageAvecCellules(0);
  EXPECT_EQ(Page(grille), ". . . . . .");
}

}  // namespace grille_tactile_test
