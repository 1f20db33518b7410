#pragma once
// CConnexions: the computers connected to the dossier, one record per
// computer with the user who connected last and the number of connections
// open from it. Each connection and disconnection is also logged in the
// user history (CHistUser). User-interface thread.
#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Connexions.h"

class CConnexions : public GDataTable {
 public:
  static constexpr int kTableId = dict::Connexions::kTableId;

  // Record layout.
  static constexpr int kCodeUtilisateur = dict::Connexions::CodeUtilisateur.offset;
  static constexpr int kCodeUtilisateurSize = dict::Connexions::CodeUtilisateur.width;
  static constexpr int kNomUtilisateur = dict::Connexions::NomUtilisateur.offset;
  static constexpr int kNomUtilisateurSize = dict::Connexions::NomUtilisateur.width;
  static constexpr int kEmail = dict::Connexions::Email.offset;
  static constexpr int kEmailSize = dict::Connexions::Email.width;
  static constexpr int kDateConnexion = dict::Connexions::DateConnexion.offset;
  static constexpr int kHeureConnexion = dict::Connexions::HeureConnexion.offset;
  static constexpr int kNbConnexions = dict::Connexions::NbConnexions.offset;  // int16
  static constexpr int kNomPoste = dict::Connexions::NomPoste.offset;      // key 0
  static constexpr int kNomPosteSize = dict::Connexions::NomPoste.width;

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
