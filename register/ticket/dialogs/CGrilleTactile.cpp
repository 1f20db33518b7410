#include "register/ticket/dialogs/CGrilleTactile.h"

#include <algorithm>

void CGrilleTactile::CalculerGrille(bool existe, const QRect& zone) {
  if (!existe) {
    m_colonnes = m_lignes = m_gauche = m_haut = 0;
    return;
  }
  const int w = zone.width(), h = zone.height();
  m_colonnes = m_largeur > 0 ? w / m_largeur : 0;
  m_lignes = m_hauteur > 0 ? h / m_hauteur : 0;
  if (m_colonnes == 0) {
    m_largeur = w;
    m_colonnes = w > 0 ? 1 : 0;
  }
  if (m_lignes == 0) {
    m_hauteur = h;
    m_lignes = h > 0 ? 1 : 0;
  }
  m_gauche = zone.left() + (w - m_largeur * m_colonnes) / 2;
  m_haut = zone.top() + std::min((h - m_hauteur * m_lignes) / 2, m_hauteur / 3);
}

QRect CGrilleTactile::GetRectCellule(int index) const {
  if (m_colonnes == 0) return {};
  return {m_gauche + (index % m_colonnes) * m_largeur, m_haut + (index / m_colonnes) * m_hauteur, m_largeur,
          m_hauteur};
}

void CGrilleTactile::RemplirPage(int total) {
  const int cellules = GetNbCellules();
  m_cellules.assign(static_cast<size_t>(cellules), Cellule());
  m_etat = m_page > 0 ? kPageMilieu : kPremierePage;
  const int premier = m_page * cellules;
  for (int k = 0; k < cellules; ++k)
    if (premier + k < total) m_cellules[static_cast<size_t>(k)] = {kElement, premier + k};
  // The last page is the one after which no element follows.
  if (premier + cellules >= total) m_etat = m_etat == kPageMilieu ? kDernierePage : kSeulePage;
}

void CGrilleTactile::RemplirPageAvecCellules(int total) {
  const int cellules = GetNbCellules();
  m_cellules.assign(static_cast<size_t>(cellules), Cellule());
  m_etat = m_page > 0 ? kPageMilieu : kPremierePage;
  if (static_cast<size_t>(m_page) >= m_debuts.size()) m_debuts.resize(static_cast<size_t>(m_page) + 1, -1);
  int p = m_debuts[static_cast<size_t>(m_page)];
  if (p >= total) p = -1;
  if (p < 0 || cellules == 0) return;
  for (int k = 0; k < cellules; ++k) {
    Cellule& cellule = m_cellules[static_cast<size_t>(k)];
    const bool derniere = k == cellules - 1;
    if (k == 0 && HasPrecedente()) {
      cellule.genre = kPrecedent;
    } else if (p >= 0 && p + 1 < total && derniere && HasSuivante()) {
      cellule.genre = kSuivant;
    } else {
      if (derniere) m_etat = m_etat == kPremierePage ? kSeulePage : m_etat == kPageMilieu ? kDernierePage : m_etat;
      if (p >= 0) {
        cellule = {kElement, p};
        p = p + 1 < total ? p + 1 : -1;
      }
    }
  }
  if (p < 0) m_etat = m_etat == kPageMilieu ? kDernierePage : m_etat == kPremierePage ? kSeulePage : m_etat;
  if (m_debuts.size() < static_cast<size_t>(m_page) + 2) m_debuts.resize(static_cast<size_t>(m_page) + 2, -1);
  m_debuts[static_cast<size_t>(m_page) + 1] = HasSuivante() ? p : -1;
}

bool CGrilleTactile::PagePrecedente() {
  if (m_page == 0) return false;
  --m_page;
  return true;
}

bool CGrilleTactile::PageSuivante() {
  if (!HasSuivante()) return false;
  ++m_page;
  return true;
}

void CGrilleTactile::PremierePage() {
  m_page = 0;
  m_etat = kSeulePage;
  m_debuts.assign(1, 0);
}
