#pragma once
// CStatut: the customer statuses: four built in (50 "Aucun", 51
// "Prospect", 52 "Client", 53 "Inactif") and those the user adds. Which
// ones are offered depends on the company's status mode (0 off, 1 basic,
// else advanced) and, in the advanced mode, on whether Prospect and
// Inactif are offered beside the user's. User-interface thread.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Statut.h"

class QComboBox;
class QMenu;

class CStatut : public GDataTable {
 public:
  static constexpr int kTableId = dict::Statut::kTableId;
  static constexpr int kCodeStatut = dict::Statut::CodeStatut.offset;  // int16, key 0
  static constexpr int kLibelle = dict::Statut::Libelle.offset;
  static constexpr int kLibelleSize = dict::Statut::Libelle.width;

  enum : int16_t { statutAucun = 50, statutProspect = 51, statutClient = 52, statutInactif = 53 };
  static constexpr unsigned kTexteTous = 5819;
  // The menu command of status c is kCommandeBase + c.
  static constexpr int kCommandeBase = 1024;

  CStatut();

  bool EstStatutStandard() const;
  // Inserts the built-in statuses the table lacks; those it has keep
  // their names.
  void CreerStatutsStandard();
  // Deletes the current range, then puts the built-in statuses back.
  long DeleteLoop() override;
  // Checks the rights and the lock, then deletes the status.
  bool DeleteOne(long position = -1) override;

  // The statuses a list offers, in order, as (code, name): basic mode
  // Client, Prospect, Inactif; advanced mode Aucun, the user's statuses,
  // then Prospect and Inactif when `prospectInactif`. `tous` puts "Tous"
  // (0) first; mode 0 offers none.
  std::vector<std::pair<int16_t, Chaine>> Liste(int mode, bool prospectInactif, bool tous);
  // The list's combo and the record view's (mode and `sansStandard` of
  // the record view), the item of `current` selected (else the first).
  void RemplirComboStatut(QComboBox* combo, bool tous, int16_t current);
  void RemplirComboStatutFiche(QComboBox* combo, int mode, bool sansStandard, int16_t current);
  // Menu items with the command 1024 + code, the current one checked.
  void RemplirMenuStatut(QMenu* menu, int16_t current);

 private:
  static void Remplir(QComboBox* combo, const std::vector<std::pair<int16_t, Chaine>>& items, int16_t current);
};
