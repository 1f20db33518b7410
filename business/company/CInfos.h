#pragma once
// CInfos: the dossier's information record (its identity); three display
// lines are computed from its address text. The record also keeps the
// dossier's own copy of what guards it: its password's hash and whether it
// has had users.
#include <cstdint>
#include <string>

#include "dict/Infos.h"
#include "framework/orvasse/EDataTable.h"

class CInfos : public EDataTable {
 public:
  static constexpr int kTableId = dict::Infos::kTableId;
  // The table has no key: its one record, the dossier's identity, is read
  // by position.
  static constexpr long kPosition = 1;
  static constexpr int kAdresse = dict::Infos::Adresse.offset;
  static constexpr int kHashMotDePasse = dict::Infos::HashMotDePasse.offset;
  static constexpr int kHashMotDePasseSize = dict::Infos::HashMotDePasse.width;
  static constexpr int kMotDePasseEnregistre = dict::Infos::MotDePasseEnregistre.offset;
  static constexpr int kAvecUtilisateurs = dict::Infos::AvecUtilisateurs.offset;
  static constexpr int kLignes[3] = {dict::Infos::LigneAffichageCalc.offset, dict::Infos::LigneAffichageCalc2.offset,
                                     dict::Infos::LigneAffichageCalc3.offset};
  static constexpr int kTailleLigne = dict::Infos::LigneAffichageCalc.width;

  explicit CInfos(ESchema* schema = nullptr);

  // The address text in at most three lines of at most 38 characters.
  void CalcExtensions() override;

  // Whether the identity record `record` keeps the dossier's password; if
  // so, its hash into `hash` (empty: the dossier has none).
  static bool GetMotDePasse(const void* record, std::string& hash);
  // Makes `record` keep `hash` (from HashPassword; empty: no password) as
  // the dossier's password.
  static void SetMotDePasse(void* record, const std::string& hash);
  static bool GetAvecUtilisateurs(const void* record);
  static void SetAvecUtilisateurs(void* record);
};
