#pragma once
// CHistUser: the history of the connections to the dossier, one record per
// connection or disconnection of a computer.
#include "data/GDataTable.h"
#include "dict/HistUser.h"

class CHistUser : public GDataTable {
 public:
  static constexpr int kTableId = dict::HistUser::kTableId;

  // Record layout.
  static constexpr int kNomPoste = dict::HistUser::NomPoste.offset;
  static constexpr int kNomPosteSize = dict::HistUser::NomPoste.width;
  static constexpr int kDate = dict::HistUser::Date.offset;
  static constexpr int kHeure = dict::HistUser::Heure.offset;
  static constexpr int kConnexion = dict::HistUser::Connexion.offset;
  static constexpr int kCodeUtilisateur = dict::HistUser::CodeUtilisateur.offset;
  static constexpr int kCodeUtilisateurSize = dict::HistUser::CodeUtilisateur.width;

  CHistUser();

  // Logs an event of the computer and user of the connection record
  // `connexion` (a record of CConnexions), now: 1 a connection, 0 a
  // disconnection. -1, nothing written, when the record names no computer.
  long AjouterEvenement(const void* connexion, bool connexion_ouverte);
};
