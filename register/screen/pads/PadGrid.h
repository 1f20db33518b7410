#pragma once
// The arithmetic of the sales screen's button pads, without any window:
// the grid of equal cells that a pad of some size holds, the rectangle of
// each button, and the paging behind the pane's "<<" and ">>".
#include <QRect>
#include <vector>

namespace pad_grid {

struct Disposition {
  int colonnes = 0, lignes = 0;
  int margeGauche = 0, margeHaut = 0;
  // The cell's size: the one asked for, or the whole pad's width (height)
  // when not one cell fits across (down).
  int largeur = 0, hauteur = 0;
  int Cellules() const { return colonnes * lignes; }
};

// The grid of cells of `largeur` × `hauteur` in a pad of cx × cy pixels:
// centred across, at most a third of a cell below the top; a pad narrower
// (lower) than one cell takes one column (row) of its whole width
// (height) when it is more than 10 pixels, none otherwise.
Disposition Calculer(int cx, int cy, int largeur, int hauteur);
// The button of cell (colonne, ligne): 3 pixels in from each side of it.
QRect Cellule(const Disposition& d, int colonne, int ligne);

}  // namespace pad_grid

// Where a pad's pages begin and what its navigation buttons allow.
class CPaginationPad {
 public:
  // What "<<" and ">>" allow.
  enum Etat : int {
    kInconnu = -1,  // filter just changed, nothing built: the buttons as they are
    kSeule = 0,     // one page, nothing to show, or a customised screen: both off
    kPremiere = 1,  // first page, more follow
    kMilieu = 2,    // both on
    kDerniere = 3,  // last page
  };

  // A new filter: page 0, whose first record is at `debut` (-1: none).
  void Reinitialiser(long debut);
  int Page() const { return m_page; }
  int Etat() const { return m_etat; }
  const std::vector<long>& Debuts() const { return m_debuts; }
  // The first record of the current page; -1 when none was recorded.
  long DebutCourant() const;
  // "<<" and ">>": false, nothing moved, when the page is not there.
  bool Precedente();
  bool Suivante();
  // A build begins on the current page.
  void Commencer() { m_etat = m_page == 0 ? kPremiere : kMilieu; }
  // Nothing to show, or a customised screen: both buttons off.
  void Bloquer() { m_etat = kSeule; }
  // A build ends: `suivant` the position of the first record not shown,
  // -1 when every record was. The next page's start is recorded once.
  void Terminer(long suivant);
  bool PrecedentActif() const { return m_etat == kMilieu || m_etat == kDerniere; }
  bool SuivantActif() const { return m_etat == kPremiere || m_etat == kMilieu; }

 private:
  int m_page = 0;
  int m_etat = kInconnu;
  std::vector<long> m_debuts;
};
