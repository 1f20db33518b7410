#pragma once
// CTQstat: the statistics work table, on a temporary file of its own
// (blobs read), deleted with the object. One record structure serves every
// run; each run names the fields it uses and builds the keys it needs.
// User-interface thread.
#include <cstdint>
#include <vector>

#include "data/GDataTable.h"
#include "dict/TQstat.h"

class CTQstat : public GDataTable {
 public:
  static constexpr int kTableId = dict::TQstat::kTableId;
  static constexpr int kCode = dict::TQstat::Code.offset;
  static constexpr int kTailleCode = dict::TQstat::Code.width;
  static constexpr int kQte = dict::TQstat::Qte.offset;
  static constexpr int kCodeFourn = dict::TQstat::CodeFourn.offset;
  static constexpr int kTailleCodeFourn = dict::TQstat::CodeFourn.width;
  // Key 0: the code, duplicates in the order written.
  static constexpr int kCleCode = dict::TQstat::Key0.number;

  CTQstat();
  // Builds a key over `fields` (variables of the table) for the run, each
  // segment with `options` (0x01 duplicates, 0x02 modifiable); its number,
  // or -1 when it cannot be built.
  int CreerIndex(const std::vector<uint32_t>& fields, uint32_t options);
};
