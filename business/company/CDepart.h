#pragma once
// CDepart: the departments of each country (key 0: country id, then the
// department code). A code looked up alone is taken in the country of the
// buffer, the company's for a new department.
#include "data/GDataTable.h"
#include "dict/Depart.h"

class CDepart : public GDataTable {
 public:
  static constexpr int kTableId = dict::Depart::kTableId;
  static constexpr int kCode = dict::Depart::CodeDepartement.offset;
  static constexpr int kTailleCode = dict::Depart::CodeDepartement.width;
  static constexpr int kNom = dict::Depart::NomDepartement.offset;
  static constexpr int kPays = dict::Depart::IDPays.offset;  // int16

  CDepart();

  // The framework's initialisation, then the company's country.
  void InitBuffer() override;
  // A key of 4 bytes or less is a bare department code, looked up in the
  // country of the buffer; longer keys are used unchanged.
  long GetEqual(int key, const void* value, int length) override;
};
