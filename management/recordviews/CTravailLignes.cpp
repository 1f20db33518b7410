#include "management/recordviews/CTravailLignes.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/SupprimerPlage.h"
#include "data/GDataTable.h"

CTravailLignes::CTravailLignes(GDataTable& travail, int stockee, int largeurCode, int taille, int genre)
    : m_travail(travail), m_stockee(stockee), m_largeur(largeurCode), m_taille(taille), m_genre(genre) {}

std::vector<uint8_t> CTravailLignes::Cle(const Chaine& code) const {
  std::vector<uint8_t> cle(static_cast<size_t>(m_largeur + (m_genre >= 0 ? 1 : 0)), 0);
  std::memcpy(cle.data(), code.GetString(), std::min<size_t>(std::strlen(code.GetString()), static_cast<size_t>(m_largeur - 1)));
  if (m_genre >= 0) cle[static_cast<size_t>(m_largeur)] = static_cast<uint8_t>(m_genre);
  return cle;
}

void CTravailLignes::Vider(const Chaine& code) {
  if (code.IsEmpty()) return;
  const std::vector<uint8_t> cle = Cle(code);
  m_travail.SetKeyRange(0, cle.data(), static_cast<int>(cle.size()), nullptr, 0);
  if (m_travail.GetFirst(0) >= 0) m_travail.DeleteLoop();
}

void CTravailLignes::Restreindre() {
  const std::vector<uint8_t> cle = Cle(m_code);
  m_travail.SetKeyRange(0, cle.data(), static_cast<int>(cle.size()), nullptr, 0);
}

void CTravailLignes::Oublier() {
  Vider(m_code);
  m_code = Chaine();
  Restreindre();
}

void CTravailLignes::Charger(const Chaine& code, bool stocke) {
  Vider(m_code);
  m_code = code;
  Vider(code);
  if (stocke && !code.IsEmpty()) {
    GDataTable rows(m_stockee);
    const std::vector<uint8_t> cle = Cle(code);
    rows.SetKeyRange(0, cle.data(), static_cast<int>(cle.size()), nullptr, 0);
    for (long p = rows.GetFirst(0); p >= 0; p = rows.GetNext())
      if (m_travail.Insert(rows.GetBuffer(), m_taille) < 0) break;
  }
  Restreindre();
}

void CTravailLignes::Suivre(const Chaine& code) {
  if (code == m_code) return;
  std::vector<std::vector<uint8_t>> lignes;
  Restreindre();
  for (long p = m_travail.GetFirst(0); p >= 0; p = m_travail.GetNext()) {
    const auto* row = static_cast<const uint8_t*>(m_travail.GetBuffer());
    lignes.emplace_back(row, row + m_taille);
  }
  Vider(m_code);
  m_code = code;
  Vider(code);
  if (!code.IsEmpty()) {
    const std::vector<uint8_t> cle = Cle(code);
    for (auto& row : lignes) {
      std::memcpy(row.data(), cle.data(), static_cast<size_t>(m_largeur));
      m_travail.Insert(row.data(), m_taille);
    }
  }
  Restreindre();
}

bool CTravailLignes::Ecrire(const Chaine& code, const std::function<bool(std::vector<uint8_t>&)>& ligne) {
  const std::vector<uint8_t> cle = Cle(code);
  if (!SupprimerPlage(m_stockee, 0, cle.data(), static_cast<int>(cle.size()))) return false;
  GDataTable stored(m_stockee);
  Restreindre();
  for (long p = m_travail.GetFirst(0); p >= 0; p = m_travail.GetNext()) {
    const auto* buffer = static_cast<const uint8_t*>(m_travail.GetBuffer());
    std::vector<uint8_t> row(buffer, buffer + m_taille);
    if (ligne && !ligne(row)) continue;
    if (stored.Insert(row.data(), m_taille) < 0) return false;
  }
  return true;
}

int CTravailLignes::Nombre() {
  Restreindre();
  int n = 0;
  for (long p = m_travail.GetFirst(0); p >= 0; p = m_travail.GetNext()) ++n;
  return n;
}
