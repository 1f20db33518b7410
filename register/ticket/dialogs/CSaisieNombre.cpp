#include "register/ticket/dialogs/CSaisieNombre.h"

#include <cmath>

#include "data/Rounding.h"

namespace {

// The whole part as the display writes it, at any size.
Chaine Entier(double valeur) {
  Chaine texte;
  texte.Format("%.0f", std::trunc(valeur));
  return texte;
}

}  // namespace

CSaisieNombre::CSaisieNombre(double initial, bool decimal) : m_valeur(initial), m_decimal(decimal) {
  for (bool& actif : m_actifs) actif = true;
  m_affichage = Entier(initial < 0 ? 0 : initial);
}

bool CSaisieNombre::IsChiffreActif(int chiffre) const { return chiffre >= 0 && chiffre <= 9 && m_actifs[chiffre]; }

bool CSaisieNombre::Chiffre(int chiffre) {
  if (!IsChiffreActif(chiffre)) return false;
  if (m_remiseAZero) {
    Effacer();
    m_remiseAZero = false;
  }
  if (m_decimal) {
    if (m_decimales < 0) {
      m_valeur = m_valeur * 10 + chiffre;
      m_affichage = Entier(m_valeur);
    } else {
      ++m_decimales;
      m_valeur += chiffre / std::pow(10.0, m_decimales);
      m_affichage.Format("%.*f", m_decimales, m_valeur);
    }
    RoundToDecimals(m_valeur, m_decimales < 0 ? 0 : m_decimales);
    return true;
  }
  const unsigned entier = (static_cast<unsigned>(std::trunc(m_valeur)) * 10 + static_cast<unsigned>(chiffre)) & 0xFF;
  m_valeur = entier;
  m_affichage.Format("%u", entier);
  // No further digit may take the value past 255.
  if (entier == 25)
    for (int d = 6; d <= 9; ++d) m_actifs[d] = false;
  else if (entier > 25)
    for (bool& actif : m_actifs) actif = false;
  return true;
}

bool CSaisieNombre::Virgule() {
  if (m_decimales >= 0) return false;
  m_decimales = 0;
  m_affichage.Format("%.*f", 1, m_valeur);
  RoundToDecimals(m_valeur, 0);
  return true;
}

void CSaisieNombre::Effacer() {
  m_valeur = 0;
  m_decimales = -1;
  m_affichage = "0";
  for (bool& actif : m_actifs) actif = true;
}
