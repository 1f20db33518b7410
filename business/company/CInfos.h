#pragma once
// CInfos: the dossier's information record (its identity); three display
// lines are computed from its address text.
#include "framework/orvasse/EDataTable.h"
#include "dict/Infos.h"

class CInfos : public EDataTable {
 public:
  static constexpr int kTableId = dict::Infos::kTableId;
  static constexpr int kAdresse = dict::Infos::Adresse.offset;
  static constexpr int kLignes[3] = {1368, 1407, 1446};
  static constexpr int kTailleLigne = 39;

  explicit CInfos(ESchema* schema = nullptr);

  // The address text in at most three lines of at most 38 characters.
  void CalcExtensions() override;
};
