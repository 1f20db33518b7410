#pragma once
// CConnexions: the computers connected to the dossier, one record per
// computer with the user who connected last and the number of connections
// open from it. Each connection and disconnection is also logged in the
// user history (CHistUser). User-interface thread.
#include "base/Chaine.h"
#include "data/GDataTable.h"

class CConnexions : public GDataTable {
 public:
  static constexpr int kTableId = 14565;

  // Record layout.
  static constexpr int kCodeUtilisateur = 0;
  static constexpr int kCodeUtilisateurSize = 21;
  static constexpr int kNomUtilisateur = 21;
  static constexpr int kNomUtilisateurSize = 50;
  static constexpr int kEmail = 72;
  static constexpr int kEmailSize = 31;
  static constexpr int kDateConnexion = 157;
  static constexpr int kHeureConnexion = 161;
  static constexpr int kNbConnexions = 165;  // int16
  static constexpr int kNomPoste = 167;      // key 0
  static constexpr int kNomPosteSize = 21;

  CConnexions();

  // Counts a connection of the current user from this computer and logs
  // it: the position of the computer's record, -1 (nothing written) when
  // the computer has no name or the write fails.
  long Connecter();
  // Counts the end of a connection from this computer and logs it; the
  // record goes with the last one. -1 when the computer has no name or no
  // record, or the write fails.
  long Deconnecter();

 protected:
  // The name of this computer; empty when the system gives none.
  virtual Chaine NomPoste() const;

 private:
  // Positions the table on the computer `poste`; -1 when it has no record.
  long ChercherPoste(const Chaine& poste);
};
