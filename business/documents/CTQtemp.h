#pragma once
// CTQtemp: a keyed accumulator on a temporary file of its own, deleted with
// the object: records of (kind, code, second code) that sum amounts and
// count their entries. Journals, remittance prints and the payment
// breakdown of a document fill it and read it back in key order.
// User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/TQtemp.h"

class CTQtemp : public GDataTable {
 public:
  static constexpr int kTableId = dict::TQtemp::kTableId;
  static constexpr int kType = dict::TQtemp::Type.offset;  // int32
  static constexpr int kCode = dict::TQtemp::Code.offset;
  static constexpr int kTailleCode = dict::TQtemp::Code.width;
  static constexpr int kMontant1 = dict::TQtemp::QtePremier.offset;
  static constexpr int kMontant2 = dict::TQtemp::QteSecond.offset;
  static constexpr int kMontant3 = dict::TQtemp::MontantDevise.offset;
  static constexpr int kNombre = dict::TQtemp::NumeroEntreesType.offset;  // int32, kind 2 only
  static constexpr int kLibelle = dict::TQtemp::Libelle.offset;
  static constexpr int kTailleLibelle = dict::TQtemp::Libelle.width;
  static constexpr int kCodeSecond = dict::TQtemp::CodeSecond.offset;
  static constexpr int kTailleCodeSecond = dict::TQtemp::CodeSecond.width;
  static constexpr int kTexte3 = dict::TQtemp::CodeDepot.offset;
  static constexpr int kTailleTexte3 = dict::TQtemp::CodeDepot.width;
  static constexpr int kTailleCle = dict::TQtemp::Key0.length;
  // The kind whose records count their entries.
  static constexpr int32_t kTypeCompte = 2;

  CTQtemp();

  // Restricts key 0 to the records of kind `type`.
  void SeekCode(int32_t type);
  // Adds the amounts to the record of (type, code, second code), created
  // with them when missing; a given label replaces the stored one; kind 2
  // counts one entry more. The position, or -1 when the write failed.
  long Cumulate(int32_t type, const char* code, double montant1, double montant2, const char* libelle = nullptr,
                const char* codeSecond = nullptr, const char* texte3 = nullptr, double montant3 = 0);
  // The record of (type, code, second code), current; -1 when none.
  long Find(int32_t type, const char* code, const char* codeSecond = nullptr);
  // On kind 0 and `code`: a new record of montant1 - montant2, else
  // montant2 subtracted from the first amount. The position, or -1.
  long Deduct(const char* code, double montant1, double montant2);
  // Adds the three amounts of the current record to `totaux`.
  void AddTotalsTo(double (&totaux)[3]) const;
};
