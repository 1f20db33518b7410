#pragma once
// CDepotUser: the default depot of each user of the dossier.
#include "base/Chaine.h"
#include "dict/DepotUser.h"
#include "framework/orvasse/EDataTable.h"

class CDepotUser : public EDataTable {
 public:
  static constexpr int kTableId = dict::DepotUser::kTableId;
  static constexpr int kUtilisateur = dict::DepotUser::Utilisateur.offset;
  static constexpr int kUtilisateurSize = dict::DepotUser::Utilisateur.width;
  static constexpr int kDepot = dict::DepotUser::Depot.offset;

  CDepotUser();
  // The user's depot; the main depot for an unknown or empty user.
  Chaine GetDepotUser(const Chaine& user);
  // Stores the user's depot; false for an empty user or a failed write.
  bool SetDepotUser(const Chaine& user, const Chaine& depot);
};
