#pragma once
// CDepotUser: the default depot of each user of the dossier.
#include "base/Chaine.h"
#include "framework/orvasse/EDataTable.h"

class CDepotUser : public EDataTable {
 public:
  static constexpr int kTableId = 26701;
  static constexpr int kUtilisateur = 0;
  static constexpr int kUtilisateurSize = 11;
  static constexpr int kDepot = 11;

  CDepotUser();
  // The user's depot; the main depot for an unknown or empty user.
  Chaine GetDepotUser(const Chaine& user);
  // Stores the user's depot; false for an empty user or a failed write.
  bool SetDepotUser(const Chaine& user, const Chaine& depot);
};
