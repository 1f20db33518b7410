#pragma once
// CDepotUser: the default depot of each user of the dossier, the depot that
// the documents a user creates take. Record: the user code, then the depot
// code; key 0 the user code.
#include "base/Chaine.h"
#include "data/GDataTable.h"

class CDepotUser : public GDataTable {
 public:
  static constexpr int kTableId = 26701;
  static constexpr int kUser = 0;
  static constexpr int kUserSize = 11;
  static constexpr int kDepot = 11;
  static constexpr int kDepotSize = 5;

  CDepotUser();

  // The depot of `user`; without a record for him, or without a user, the
  // company's default depot (empty when no company record is loaded).
  Chaine GetDepot(const Chaine& user);
  // Stores `depot` as the depot of `user`; false when the user code is
  // empty or the write failed (the stored record then stays as it was).
  bool SetDepot(const Chaine& user, const Chaine& depot);
};
