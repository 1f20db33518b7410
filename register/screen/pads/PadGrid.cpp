#include "register/screen/pads/PadGrid.h"

#include <algorithm>

namespace pad_grid {

Disposition Calculer(int cx, int cy, int largeur, int hauteur) {
  Disposition d;
  d.largeur = std::max(largeur, 1);
  d.hauteur = std::max(hauteur, 1);
  cx = std::max(cx, 0);
  cy = std::max(cy, 0);
  d.colonnes = cx / d.largeur;
  d.lignes = cy / d.hauteur;
  if (d.colonnes == 0) {
    d.largeur = cx;
    d.colonnes = cx > 10 ? 1 : 0;
  }
  if (d.lignes == 0) {
    d.hauteur = cy;
    d.lignes = cy > 10 ? 1 : 0;
  }
  d.margeGauche = (cx - d.colonnes * d.largeur) / 2;
  d.margeHaut = std::min((cy - d.lignes * d.hauteur) / 2, d.hauteur / 3);
  return d;
}

QRect Cellule(const Disposition& d, int colonne, int ligne) {
  const int gauche = d.margeGauche + colonne * d.largeur + 3, droite = d.margeGauche + (colonne + 1) * d.largeur - 3;
  const int haut = d.margeHaut + ligne * d.hauteur + 3, bas = d.margeHaut + (ligne + 1) * d.hauteur - 3;
  // Right and bottom are the first pixels outside.
  return QRect(QPoint(gauche, haut), QPoint(droite - 1, bas - 1));
}

}  // namespace pad_grid

void CPaginationPad::Reinitialiser(long debut) {
  m_page = 0;
  m_etat = kInconnu;
  m_debuts.assign(1, debut);
}

long CPaginationPad::DebutCourant() const {
  return m_page >= 0 && m_page < int(m_debuts.size()) ? m_debuts[size_t(m_page)] : -1;
}

bool CPaginationPad::Precedente() {
  if (m_page <= 0) return false;
  --m_page;
  return true;
}

bool CPaginationPad::Suivante() {
  if (m_page + 1 >= int(m_debuts.size()) || m_debuts[size_t(m_page) + 1] < 0) return false;
  ++m_page;
  return true;
}

void CPaginationPad::Terminer(long suivant) {
  if (suivant < 0) {
    if (m_etat == kMilieu) m_etat = kDerniere;
    if (m_etat == kPremiere) m_etat = kSeule;
  }
  if (int(m_debuts.size()) == m_page + 1)
    m_debuts.push_back(m_etat == kPremiere || m_etat == kMilieu ? suivant : -1);
}
