#pragma once
// CHistUser: the history of the connections to the dossier, one record per
// connection or disconnection of a computer.
#include "data/GDataTable.h"

class CHistUser : public GDataTable {
 public:
  static constexpr int kTableId = 14631;

  // Record layout.
  static constexpr int kNomPoste = 0;
  static constexpr int kNomPosteSize = 21;
  static constexpr int kDate = 21;
  static constexpr int kHeure = 25;
  static constexpr int kConnexion = 29;
  static constexpr int kCodeUtilisateur = 30;
  static constexpr int kCodeUtilisateurSize = 21;

  CHistUser();

  // Logs an event of the computer and user of the connection record
  // `connexion` (a record of CConnexions), now: 1 a connection, 0 a
  // disconnection. -1, nothing written, when the record names no computer.
  long AjouterEvenement(const void* connexion, bool connexion_ouverte);
};
