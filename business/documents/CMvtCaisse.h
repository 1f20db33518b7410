#pragma once
// CMvtCaisse: the cash movements, money put into or taken out of a
// register's drawer outside a sale (float, withdrawal, deposit, counted
// difference). A movement names its type (CTypeMvtCaisse), whose kind gives
// its direction; a movement that moves money is also recorded as a payment
// that finds it through the payment id. User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/MvtCaisse.h"

class CMvtCaisse : public GDataTable {
 public:
  static constexpr int kTableId = dict::MvtCaisse::kTableId;
  static constexpr int kCodeCaisse = dict::MvtCaisse::CodeCaisse.offset;
  static constexpr int kTailleCodeCaisse = dict::MvtCaisse::CodeCaisse.width;
  static constexpr int kNumMouvement = dict::MvtCaisse::NumMouvement.offset;  // int32, per register
  static constexpr int kIdType = dict::MvtCaisse::IdType.offset;  // int32
  static constexpr int kMontant = dict::MvtCaisse::Montant.offset;
  static constexpr int kCodeUtilisateur = dict::MvtCaisse::CodeUtilisateur.offset;
  static constexpr int kTailleCodeUtilisateur = dict::MvtCaisse::CodeUtilisateur.width;
  static constexpr int kHorodatage = dict::MvtCaisse::Horodatage.offset;   // ETimeStamp
  static constexpr int kIdPaiement = dict::MvtCaisse::IdPaiement.offset;   // int32
  static constexpr int kGenreType = dict::MvtCaisse::TypeCalc.offset;      // computed: the type's kind
  static constexpr int kLibelleType = dict::MvtCaisse::LibelleTypeCalc.offset;  // computed: the type's label
  static constexpr int kTailleLibelleType = dict::MvtCaisse::LibelleTypeCalc.width;
  static constexpr int kCleType = 5;      // IdType
  static constexpr int kClePaiement = 7;  // IdPaiement
  static constexpr int kCleNumero = 6;    // register, movement number
  static constexpr int kHorodatageCloture = dict::MvtCaisse::HorodatageCloture.offset;  // ETimeStamp

  CMvtCaisse();

  // A new movement of the first money-in type (the default types are made
  // when the dossier has none); in the register program, also its register
  // code and the current user.
  void InitBuffer() override;
  // Stamped now when not stamped yet; the workstation's register code when
  // it has none; without a number, the register's next one. The position,
  // or -1.
  long Insert() override;
  // Stamped now when not stamped yet. The position, or -1.
  long Update(long position = -1) override;
  // The kind and label of the movement's type.
  void CalcExtensions() override;

 private:
  void Horodater();
  // The workstation's register code into a movement that has none.
  void CopierCodeCaisse();
  void Numeroter();
};
