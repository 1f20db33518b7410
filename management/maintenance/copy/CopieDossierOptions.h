#pragma once
// CopieDossierOptions: what the user chose in the dossier-copy wizard and,
// once the copy ran, what it did: seven pairs of dates, the source folder,
// the table of option flags and result counters (one 32-bit integer each,
// in a fixed order), the purge flags and the subscription numbers given by
// the copy. The report is built by walking the table of report lines.
// Lives for one run of the copy command; user-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

// The option flags (b...) and result counters (n...), in their fixed order.
enum CopieEntier : int {
  bTextes, bPaiementsCli, bPaiementsFrn, bRelationClient, bDEB, bPiecesVentes, bPiecesAchats, bPiecesStock,
  bModesReglement, bPromotions, bFournisseurs, bCodesPostaux, bFamillesClients, bFamillesFourn, bFamillesArticles,
  bCommerciaux, bClients, bBanques, bTauxTVA, bTablesDEB, bFraisPort, bCodesAffaires, bLibellesObjets, bUnites,
  bCodesRemises, bLocalisations, bPreferences, bArticles, bCollections, bGammes, bGrillesTarifs, bFiltres, bDevis,
  bCommandesCli, bBonsLivraison, bFacturesCli, bTickets, bCommandesFrn, bBonsReception, bFacturesFrn, bEntrees,
  bSorties, bInventaires, bTransferts, bOrdresFab, bContactsAutres, bClassification, bDepots, bBaremesDEEE,
  bFidelite, nFidelite, nBonsAchats, nAvoirs, nAbonnements, nAbonnementsClients, bAbonnements,
  nTextes, nPreferences, nTauxTaxes, nFraisPort, nFactPeriodiques, nBanques, nModesReglement, nUnites,
  nCommerciaux, nCodesRemises, nLocalisations, nFamillesArticles, nFamillesClients, nFamillesFourn, nClients,
  nPaiementsCli, nPaiementsFrn, nDocumentsDEB, nLignesRelationClient, nArticles, nDepots, nCollections, nGammes,
  nCombiGammes, nFiltres, nFournisseurs, nCodesPostaux, nConditionsLivraison, nModesTransport,
  nNaturesTransaction, nPromotions, nGrillesTarifs, nCodesAffaires, nLibellesObjets, nDepartements, nPays,
  nBonsLivraison, nFacturesCli, nTickets, nDevis, nCommandesCli, nCommandesFrn, nBonsReception, nFacturesFrn,
  nEntrees, nSorties, nInventaires, nTransferts, nOrdresFab, nSupprArticles, nSupprClients, nSupprFournisseurs,
  nSupprCommerciaux, nSupprFamillesArticles, nSupprFamillesClients, nSupprFamillesFourn, nContactsAutres,
  nStatuts, nBaremesDEEE, nClassifications,
  kNbCopieEntiers
};

// The records that may be deleted after the copy when nothing uses them.
enum CopiePurge : int {
  purgeArticles, purgeClients, purgeFournisseurs, purgeCommerciaux, purgeFamillesArticles, purgeFamillesClients,
  purgeFamillesFourn, kNbCopiePurges
};

// One line of the report: the counter, its format's string number, and
// whether the line shows the counter (a few only say that it happened).
struct CopieLigneRapport {
  CopieEntier compteur;
  unsigned format;
  bool avecNombre;
};

class CopieDossierOptions {
 public:
  CopieDossierOptions();

  // The report's lines, in the order the report lists them.
  static const std::vector<CopieLigneRapport>& LignesRapport();
  // The name of an entry of the table ("m_bTextes" ...), for messages.
  static const char* NomEntier(CopieEntier entier);

  int32_t& operator[](CopieEntier entier) { return m_entiers[entier]; }
  int32_t operator[](CopieEntier entier) const { return m_entiers[entier]; }
  bool& Purge(CopiePurge purge) { return m_purges[purge]; }
  bool Purge(CopiePurge purge) const { return m_purges[purge]; }

  // One line per counter that is not 0, in the report's order; the
  // collections' line names `titreCollections` (the header of the
  // collection table). Each format brings its own line break (the last
  // one has none).
  Chaine Rapport(const Chaine& titreCollections) const;

  // The number the copy gave, in the open dossier, to subscription `n` of
  // the source; -1 when the table holds no entry for it.
  int32_t Correspondance(int32_t n) const;

  EDate m_dateDebutVentes, m_dateFinVentes;
  EDate m_dateDebutAchats, m_dateFinAchats;
  EDate m_dateDebutStock, m_dateFinStock;
  EDate m_dateDebutPaiementsCli, m_dateFinPaiementsCli;
  EDate m_dateDebutPaiementsFrn, m_dateFinPaiementsFrn;
  EDate m_dateDebutDEB, m_dateFinDEB;
  EDate m_dateDebutRelationClient, m_dateFinRelationClient;
  Chaine m_strDossierSource;
  // Indexed by a subscription's number in the source.
  std::vector<int32_t> m_tabCorrespondances;

 private:
  int32_t m_entiers[kNbCopieEntiers];
  bool m_purges[kNbCopiePurges];
};
