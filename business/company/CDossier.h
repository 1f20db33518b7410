#pragma once
// CDossier: the settings record of the link with the accounting dossier:
// account roots, an account range and the account lengths.
#include "data/GDataTable.h"
#include "dict/Dossier.h"

class CDossier : public GDataTable {
 public:
  static constexpr int kTableId = dict::Dossier::kTableId;
  static constexpr int kPremierCompte = 764;
  static constexpr int kDernierCompte = 780;
  static constexpr int kRacine1 = 796;
  static constexpr int kRacine2 = 860;
  static constexpr int kTailleCompte = 16;
  static constexpr int kLongueurCompte = 2731;
  static constexpr int kLongueurCompte2 = 2735;

  CDossier();

  // Whether `account` begins with the first or the second root (an empty
  // root matches every account).
  bool IsCompteRacine1(const char* account) const;
  bool IsCompteRacine2(const char* account) const;
  // Whether `account` lies in the range, each bound compared over its own
  // length (a bound acts as a prefix).
  bool IsCompteDansPlage(const char* account) const;
};
