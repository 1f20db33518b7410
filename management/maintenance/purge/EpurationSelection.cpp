#include "management/maintenance/purge/EpurationSelection.h"

#include "base/StringText.h"

namespace {

// The report's line of each kind ("%ld ... supprimé(s)"), by Sorte.
constexpr unsigned kSelectionLignes[EpurationSelection::nbSortes] = {4966, 4965, 4964, 4963, 7324, 4962, 4961,
                                                                     4960, 4959, 4958, 4957, 7167, 4956};
enum : unsigned { kSelectionLigneClients = 4955, kSelectionLigneFourn = 4954 };

Chaine SelectionLigne(unsigned id, long nombre) {
  Chaine ligne;
  ligne.FormatId(id, nombre);
  return ligne;
}

}  // namespace

int EpurationSelection::SorteDuType(uint8_t type) {
  for (int i = 0; i < nbSortes; ++i)
    if (kTypes[i] == type) return i;
  return nbSortes;
}

bool EpurationSelection::RienSupprime() const {
  for (const long n : m_nombres)
    if (n != 0) return false;
  return m_nbPaiementsClients == 0 && m_nbPaiementsFourn == 0;
}

bool EpurationSelection::DemandeRecalcul() const {
  for (int i = commandesClient; i < nbSortes; ++i)
    if (m_sortes[i]) return true;
  return m_paiementsClients || m_paiementsFourn;
}

Chaine EpurationSelection::Rapport() const {
  Chaine texte;
  for (int i = 0; i < nbSortes; ++i) {
    if (m_nombres[i] == 0) continue;
    const bool vente = i <= tickets, achat = i >= commandesFourn && i <= facturesFourn;
    const EDate& du = vente ? m_ventesDu : achat ? m_achatsDu : m_stockDu;
    const EDate& au = vente ? m_ventesAu : achat ? m_achatsAu : m_stockAu;
    texte += SelectionLigne(kSelectionLignes[i], m_nombres[i]) + FormatPurgedRange(du, au, m_listes[i]);
  }
  if (m_nbPaiementsClients != 0)
    texte += SelectionLigne(kSelectionLigneClients, m_nbPaiementsClients) +
             FormatPurgedPayments(m_paiementsDu, m_paiementsAu, m_listePaiementsClients);
  if (m_nbPaiementsFourn != 0)
    texte += SelectionLigne(kSelectionLigneFourn, m_nbPaiementsFourn) +
             FormatPurgedPayments(m_paiementsDu, m_paiementsAu, m_listePaiementsFourn);
  return texte;
}

void EpurationSelection::RazResultats() {
  m_nombres.fill(0);
  for (auto& liste : m_listes) liste.clear();
  m_nbPaiementsClients = m_nbPaiementsFourn = 0;
  m_listePaiementsClients.clear();
  m_listePaiementsFourn.clear();
}
