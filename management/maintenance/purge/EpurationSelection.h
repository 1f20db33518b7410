#pragma once
// What a data purge is asked to delete (the purge wizard fills it) and
// what it deleted (the purge fills it, the purge command reports it):
// four groups, each with its switch, its period and its kinds of
// documents or payments; one counter and one list of identities per kind.
#include <array>
#include <cstdint>
#include <vector>

#include "framework/orvasse/EDate.h"
#include "management/maintenance/purge/EpurationRapport.h"

struct EpurationSelection {
  // The kinds of documents, in the order of the report.
  enum Sorte {
    devis, commandesClient, bonsLivraison, factures, tickets,
    commandesFourn, bonsReception, facturesFourn,
    entrees, sorties, inventaires, transferts, ordresFabrication,
    nbSortes
  };
  // The document type of each kind.
  static constexpr uint8_t kTypes[nbSortes] = {20, 21, 22, 23, 24, 10, 11, 12, 13, 25, 9, 27, 26};
  // The kind of document type `type`; nbSortes when none.
  static int SorteDuType(uint8_t type);

  // The latest date the purge may reach.
  EDate m_dateLimite;
  // The four groups' switches.
  bool m_ventes = false, m_achats = false, m_stock = false, m_paiements = false;
  // The kinds chosen, by Sorte; the payment kinds.
  std::array<bool, nbSortes> m_sortes{};
  bool m_paiementsClients = false, m_paiementsFourn = false;
  // The periods of the groups, as chosen.
  EDate m_ventesDu, m_ventesAu, m_achatsDu, m_achatsAu, m_stockDu, m_stockAu, m_paiementsDu, m_paiementsAu;

  // What was deleted: a counter and the identities in the order of
  // deletion, by kind; the payments by payment date.
  std::array<long, nbSortes> m_nombres{};
  std::array<std::vector<SGNumeros>, nbSortes> m_listes;
  long m_nbPaiementsClients = 0, m_nbPaiementsFourn = 0;
  EpurationPaiements m_listePaiementsClients, m_listePaiementsFourn;

  // Whether any counter is not 0.
  bool RienSupprime() const;
  // Whether a kind is chosen whose deletion changes the stocks or the
  // statistics (every kind but the quotes, payments included).
  bool DemandeRecalcul() const;
  // The report of what was deleted: for each kind with a deletion, its
  // line with the counter, then its identities over its group's period.
  Chaine Rapport() const;
  // Clears the counters and lists.
  void RazResultats();
};
