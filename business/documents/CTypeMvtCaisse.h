#pragma once
// CTypeMvtCaisse: the types of cash movements, each of a kind: the opening
// float, money in, money out or a counting difference. The table creates
// its default types (in, out, float) itself when asked and empty.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/TypeMvtCaisse.h"

class QComboBox;
class QWidget;

class CTypeMvtCaisse : public GDataTable {
 public:
  static constexpr int kTableId = dict::TypeMvtCaisse::kTableId;
  static constexpr int kIdType = dict::TypeMvtCaisse::IdType.offset;  // int32, key 0, given on insert
  static constexpr int kLibelle = dict::TypeMvtCaisse::Libelle.offset;
  static constexpr int kTailleLibelle = dict::TypeMvtCaisse::Libelle.width;
  static constexpr int kGenre = dict::TypeMvtCaisse::Genre.offset;
  static constexpr int kLibelleGenre = dict::TypeMvtCaisse::LibelleTypeCalc.offset;  // computed
  static constexpr int kTailleLibelleGenre = dict::TypeMvtCaisse::LibelleTypeCalc.width;
  static constexpr int kCleGenre = 2;  // kind, then label
  static constexpr int kTailleCleGenre = 1 + kTailleLibelle;

  enum Genre : uint8_t { gInitialisation = 0, gEntree = 1, gSortie = 2, gEcart = 3 };
  // The filter that leaves out the float and difference types.
  static constexpr int kFiltreEntreesSorties = 1;

  static constexpr unsigned kTexteInitialisation = 5769, kTexteEntree = 5477, kTexteSortie = 5478,
                            kTexteEcart = 5218, kTypeUtilise = 6826;

  // The table of the open dossier; with `creerDefauts`, an empty table
  // first gets its default types.
  explicit CTypeMvtCaisse(bool creerDefauts = false);

  // For money in, money out and the float, in that order, a type of that
  // kind labelled after it unless the kind has one. One transaction: false,
  // with nothing written, when an insert failed.
  bool CreerTypesDefaut();
  // A difference type labelled with string `stringId`, unless one exists.
  // False when the insert failed.
  bool CreerTypeEcart(unsigned stringId);
  // The label of a kind; empty for another value.
  static Chaine GetLibelleGenre(uint8_t genre);
  // "Entrée" (item data 1) and "Sortie" (2): the kinds a user may choose.
  static void RemplirComboGenres(QComboBox* combo);

  void CalcExtensions() override;
  // Under kFiltreEntreesSorties only money-in and money-out types pass.
  bool IsInFilter() override;
  // True when no cash movement has the current type; else false, after
  // telling why under `parent` when `signaler` is set.
  bool PeutSupprimer(QWidget* parent, bool signaler);

 private:
  bool ExisteType(uint8_t genre, const Chaine* libelle);
  bool InsererType(uint8_t genre, const Chaine& libelle);
};
