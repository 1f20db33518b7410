// The customer-relation history a line table keeps of its lines.
#include "business/documents/CLigne.h"
#include "business/documents/PartyEffects.h"
#include "data/EAppServices.h"

PartyEffects::HistoriqueLignes* CLigne::Historique() {
  // Batch rewrites and data upgrades leave the history as it is.
  if (m_sansHistorique || EAppServices::CurrentRecalculEnCours() || EAppServices::CurrentMajDonneesEnCours())
    return nullptr;
  if (!m_historique) {
    const PartyEffects::OuvrirHistoriqueLignes& ouvrir = PartyEffects::GetOuvrirHistoriqueLignes();
    if (ouvrir) m_historique = ouvrir();
  }
  return m_historique.get();
}

// The history is a side record of the line: its result does not decide
// whether the line is written or deleted.
void CLigne::EnregistrerHistorique() {
  if (!m_entete) return;
  if (PartyEffects::HistoriqueLignes* historique = Historique()) historique->EnregistrerLigne(Record(), m_entete);
}

void CLigne::SupprimerHistorique() {
  if (PartyEffects::HistoriqueLignes* historique = Historique()) historique->SupprimerLigne(Record());
}
