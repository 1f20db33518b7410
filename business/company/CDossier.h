#pragma once
// CDossier: the settings record of the link with the accounting dossier:
// account roots, an account range and the account lengths.
#include "data/GDataTable.h"
#include "dict/Dossier.h"

class CDossier : public GDataTable {
 public:
  static constexpr int kTableId = dict::Dossier::kTableId;
  static constexpr int kPremierCompte = dict::Dossier::CompteRacineTiersOnglet.offset;
  static constexpr int kDernierCompte = dict::Dossier::CompteRacineTiersOnglet2.offset;
  static constexpr int kRacine1 = dict::Dossier::CompteRacineClientsOnglet.offset;
  static constexpr int kRacine2 = dict::Dossier::CompteRacineFournisseursOnglet.offset;
  static constexpr int kTailleCompte = dict::Dossier::CompteRacineFournisseursOnglet.width;
  static constexpr int kLongueurCompte = dict::Dossier::ParamLongueurCompte.offset;
  static constexpr int kLongueurCompte2 = dict::Dossier::ParamLongueurCompte2.offset;

  CDossier();

  // Whether `account` begins with the first or the second root (an empty
  // root matches every account).
  bool IsCompteRacine1(const char* account) const;
  bool IsCompteRacine2(const char* account) const;
  // Whether `account` lies in the range, each bound compared over its own
  // length (a bound acts as a prefix).
  bool IsCompteDansPlage(const char* account) const;
};
