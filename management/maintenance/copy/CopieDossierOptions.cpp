#include "management/maintenance/copy/CopieDossierOptions.h"

#include <algorithm>

#include "base/EResources.h"

namespace {

const char* const kCopieNomsEntiers[] = {
    "m_bTextes", "m_bPaiementsCli", "m_bPaiementsFrn", "m_bRelationClient", "m_bDEB", "m_bPiecesVentes",
    "m_bPiecesAchats", "m_bPiecesStock", "m_bModesReglement", "m_bPromotions", "m_bFournisseurs", "m_bCodesPostaux",
    "m_bFamillesClients", "m_bFamillesFourn", "m_bFamillesArticles", "m_bCommerciaux", "m_bClients", "m_bBanques",
    "m_bTauxTVA", "m_bTablesDEB", "m_bFraisPort", "m_bCodesAffaires", "m_bLibellesObjets", "m_bUnites",
    "m_bCodesRemises", "m_bLocalisations", "m_bPreferences", "m_bArticles", "m_bCollections", "m_bGammes",
    "m_bGrillesTarifs", "m_bFiltres", "m_bDevis", "m_bCommandesCli", "m_bBonsLivraison", "m_bFacturesCli",
    "m_bTickets", "m_bCommandesFrn", "m_bBonsReception", "m_bFacturesFrn", "m_bEntrees", "m_bSorties",
    "m_bInventaires", "m_bTransferts", "m_bOrdresFab", "m_bContactsAutres", "m_bClassification", "m_bDepots",
    "m_bBaremesDEEE", "m_bFidelite", "m_nFidelite", "m_nBonsAchats", "m_nAvoirs", "m_nAbonnements",
    "m_nAbonnementsClients", "m_bAbonnements", "m_nTextes", "m_nPreferences", "m_nTauxTaxes", "m_nFraisPort",
    "m_nFactPeriodiques", "m_nBanques", "m_nModesReglement", "m_nUnites", "m_nCommerciaux", "m_nCodesRemises",
    "m_nLocalisations", "m_nFamillesArticles", "m_nFamillesClients", "m_nFamillesFourn", "m_nClients",
    "m_nPaiementsCli", "m_nPaiementsFrn", "m_nDocumentsDEB", "m_nLignesRelationClient", "m_nArticles", "m_nDepots",
    "m_nCollections", "m_nGammes", "m_nCombiGammes", "m_nFiltres", "m_nFournisseurs", "m_nCodesPostaux",
    "m_nConditionsLivraison", "m_nModesTransport", "m_nNaturesTransaction", "m_nPromotions", "m_nGrillesTarifs",
    "m_nCodesAffaires", "m_nLibellesObjets", "m_nDepartements", "m_nPays", "m_nBonsLivraison", "m_nFacturesCli",
    "m_nTickets", "m_nDevis", "m_nCommandesCli", "m_nCommandesFrn", "m_nBonsReception", "m_nFacturesFrn",
    "m_nEntrees", "m_nSorties", "m_nInventaires", "m_nTransferts", "m_nOrdresFab", "m_nSupprArticles",
    "m_nSupprClients", "m_nSupprFournisseurs", "m_nSupprCommerciaux", "m_nSupprFamillesArticles",
    "m_nSupprFamillesClients", "m_nSupprFamillesFourn", "m_nContactsAutres", "m_nStatuts", "m_nBaremesDEEE",
    "m_nClassifications",
};
static_assert(sizeof kCopieNomsEntiers / sizeof kCopieNomsEntiers[0] == kNbCopieEntiers);

}  // namespace

CopieDossierOptions::CopieDossierOptions() {
  std::fill(std::begin(m_entiers), std::end(m_entiers), 0);
  std::fill(std::begin(m_purges), std::end(m_purges), false);
}

const char* CopieDossierOptions::NomEntier(CopieEntier entier) {
  return entier >= 0 && entier < kNbCopieEntiers ? kCopieNomsEntiers[entier] : "";
}

const std::vector<CopieLigneRapport>& CopieDossierOptions::LignesRapport() {
  static const std::vector<CopieLigneRapport> lignes = {
      {nTextes, 4619, true}, {nFraisPort, 5026, true}, {nBanques, 5025, true}, {nModesReglement, 5024, true},
      {nUnites, 5023, true}, {nCommerciaux, 5022, true}, {nCodesRemises, 5021, true},
      {nLocalisations, 5020, true}, {nFamillesArticles, 5019, true}, {nFamillesClients, 5018, true},
      {nFamillesFourn, 5017, true}, {nArticles, 5016, true}, {nDepots, 6872, true}, {nCollections, 6789, true},
      {nGammes, 6790, true}, {nCombiGammes, 6792, true}, {nFiltres, 5015, true}, {nClients, 5014, true},
      {nFournisseurs, 5013, true}, {nCodesPostaux, 5012, true}, {nDepartements, 5011, true}, {nPays, 5010, true},
      {nCommandesCli, 5009, true}, {nBonsLivraison, 5008, true}, {nFacturesCli, 5007, true}, {nDevis, 7007, true},
      {nTickets, 7316, true}, {nCommandesFrn, 5006, true}, {nBonsReception, 5005, true},
      {nFacturesFrn, 5004, true}, {nEntrees, 5003, true}, {nSorties, 5002, true}, {nInventaires, 5001, true},
      {nTransferts, 6857, true}, {nOrdresFab, 5000, true}, {nPaiementsCli, 4999, true},
      {nPaiementsFrn, 4998, true}, {nTauxTaxes, 4997, false}, {nPreferences, 4996, false},
      {nDocumentsDEB, 4026, true}, {nLignesRelationClient, 5401, true}, {nNaturesTransaction, 4025, true},
      {nPromotions, 5383, true}, {nGrillesTarifs, 5501, true}, {nCodesAffaires, 5396, true},
      {nLibellesObjets, 5397, true}, {nConditionsLivraison, 64704, true}, {nModesTransport, 64703, true},
      {nFactPeriodiques, 5497, true}, {nContactsAutres, 6794, true}, {nClassifications, 6869, true},
      {nStatuts, 6870, true}, {nSupprArticles, 5146, true}, {nSupprClients, 5148, true},
      {nSupprFournisseurs, 5150, true}, {nSupprCommerciaux, 5155, true}, {nSupprFamillesArticles, 5163, true},
      {nSupprFamillesClients, 5156, true}, {nSupprFamillesFourn, 5162, true}, {nFidelite, 5763, true},
      {nBonsAchats, 7360, true}, {nAvoirs, 7361, true}, {nAbonnementsClients, 7379, true},
      {nAbonnements, 7378, true}, {nBaremesDEEE, 64707, true}};
  return lignes;
}

Chaine CopieDossierOptions::Rapport(const Chaine& titreCollections) const {
  Chaine rapport;
  for (const CopieLigneRapport& ligne : LignesRapport()) {
    const int32_t valeur = m_entiers[ligne.compteur];
    if (valeur == 0) continue;
    const HRESMODULE module = FindResourceModule("maintenance_copy");
    Chaine texte;
    if (!ligne.avecNombre)
      texte = Chaine(ligne.format, module);
    else if (ligne.compteur == nCollections)
      texte.FormatIdFrom(module, ligne.format, static_cast<long>(valeur), titreCollections);
    else
      texte.FormatIdFrom(module, ligne.format, static_cast<long>(valeur));
    rapport += texte;
  }
  return rapport;
}

int32_t CopieDossierOptions::Correspondance(int32_t n) const {
  if (n < 0 || static_cast<size_t>(n) >= m_tabCorrespondances.size()) return -1;
  return m_tabCorrespondances[static_cast<size_t>(n)];
}
