// The pads' grid and paging, without any window.
#include <gtest/gtest.h>

#include "register/screen/pads/PadGrid.h"

namespace PadGridTest {

TEST(PadGrid, ColumnsRowsAndMargins) {
  struct Cas {
    int cx, cy, largeur, hauteur;
    int colonnes, lignes, margeGauche, margeHaut, largeurCellule, hauteurCellule;
  };
  const Cas cas[] = {
      // The top margin is the smaller of half the spare height and a third
      // of a cell.
      {650, 300, 70, 40, 9, 7, 10, 10, 70, 40},
      {650, 350, 70, 40, 9, 8, 10, 13, 70, 40},
      // Narrower than a cell: one column of the whole width; 10 pixels or
      // less: none.
      {60, 300, 70, 40, 1, 7, 0, 10, 60, 40},
      {11, 30, 70, 40, 1, 1, 0, 0, 11, 30},
      {10, 300, 70, 40, 0, 7, 5, 10, 10, 40},
      {8, 300, 70, 40, 0, 7, 4, 10, 8, 40},
      {0, 0, 70, 40, 0, 0, 0, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    const pad_grid::Disposition d = pad_grid::Calculer(c.cx, c.cy, c.largeur, c.hauteur);
    EXPECT_EQ(d.colonnes, c.colonnes) << c.cx << "x" << c.cy;
    EXPECT_EQ(d.lignes, c.lignes) << c.cx << "x" << c.cy;
    EXPECT_EQ(d.margeGauche, c.margeGauche) << c.cx << "x" << c.cy;
    EXPECT_EQ(d.margeHaut, c.margeHaut) << c.cx << "x" << c.cy;
    EXPECT_EQ(d.largeur, c.largeurCellule) << c.cx << "x" << c.cy;
    EXPECT_EQ(d.hauteur, c.hauteurCellule) << c.cx << "x" << c.cy;
  }
}

TEST(PadGrid, ButtonsLieThreePixelsInsideTheirCells) {
  const pad_grid::Disposition d = pad_grid::Calculer(650, 300, 70, 40);
  EXPECT_EQ(pad_grid::Cellule(d, 0, 0), QRect(13, 13, 64, 34));
  EXPECT_EQ(pad_grid::Cellule(d, 8, 6), QRect(10 + 8 * 70 + 3, 10 + 6 * 40 + 3, 64, 34));
  // Neighbours 6 pixels apart.
  EXPECT_EQ(pad_grid::Cellule(d, 1, 0).left() - pad_grid::Cellule(d, 0, 0).right() - 1, 6);
}

TEST(PadPaging, StatesAlongThePages) {
  CPaginationPad p;
  p.Reinitialiser(100);
  EXPECT_EQ(p.Etat(), CPaginationPad::kInconnu);
  EXPECT_FALSE(p.Precedente());
  // Page 0 of three: ">>" only.
  p.Commencer();
  p.Terminer(200);
  EXPECT_EQ(p.Etat(), CPaginationPad::kPremiere);
  EXPECT_FALSE(p.PrecedentActif());
  EXPECT_TRUE(p.SuivantActif());
  ASSERT_TRUE(p.Suivante());
  EXPECT_EQ(p.DebutCourant(), 200);
  p.Commencer();
  p.Terminer(300);
  EXPECT_EQ(p.Etat(), CPaginationPad::kMilieu);
  ASSERT_TRUE(p.Suivante());
  p.Commencer();
  p.Terminer(-1);
  EXPECT_EQ(p.Etat(), CPaginationPad::kDerniere);
  EXPECT_TRUE(p.PrecedentActif());
  EXPECT_FALSE(p.SuivantActif());
  EXPECT_FALSE(p.Suivante());
  // Back: the starts recorded on the way forward, never changed.
  ASSERT_TRUE(p.Precedente());
  p.Commencer();
  p.Terminer(999);
  EXPECT_EQ(p.DebutCourant(), 200);
  EXPECT_EQ(p.Debuts(), (std::vector<long>{100, 200, 300, -1}));
  // One page only: both off.
  p.Reinitialiser(100);
  p.Commencer();
  p.Terminer(-1);
  EXPECT_EQ(p.Etat(), CPaginationPad::kSeule);
  EXPECT_FALSE(p.SuivantActif());
  EXPECT_FALSE(p.Suivante());
}

}  // namespace PadGridTest
