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

  // The four periods of a comparative row and their total, the evolution
  // of each period on the one before, the period's number.
  static constexpr int kPeriodes = dict::TQstat::MontantPeriode.offset;  // doubles, + 8 k
  static constexpr int kTotal = dict::TQstat::Ranking.offset;
  static constexpr int kRatios = dict::TQstat::RatioEvolution.offset;    // doubles, + 8 k, k = 0..2
  static constexpr int kNumeroPeriode = dict::TQstat::NumeroPeriode.offset;
  static constexpr int kCodeDepot = dict::TQstat::CodeDepot.offset;
  static constexpr int kTailleCodeDepot = dict::TQstat::CodeDepot.width;

  CTQstat();
  // The row's month label and week label, and its two ratios.
  void CalcExtensions() override;
  // Off: reads leave the computed fields as stored (a pass that reads the
  // stored figures alone).
  void SetExtensionsComputed(bool on) { m_extensions = on; }

  // Zeroes the four periods and the total of the buffer.
  void ClearPeriods();
  // Adds the net amount of the document line `ligne` (in thousands with
  // `milliers`) to period `periode` (0 to 3) and to the total of the row of
  // its party (preceded by its depot with `parDepot`), made when missing.
  // The row's position, or -1 when it could not be written.
  long CumulLigne(int periode, const uint8_t* ligne, bool milliers, bool parDepot);
  // Adds the current row's periods and total into `total` (a buffer of
  // this table) and sets the total's evolutions: period k+1 / period k - 1,
  // 0 when either is 0.
  void AjouterPeriodes(uint8_t* total) const;
  // Stores the period's number and sets the row's evolutions.
  void SetPeriode(int32_t numero);
  static void CalcRatios(uint8_t* row);

  // Builds a key over `fields` (variables of the table) for the run, each
  // segment with `options` (0x01 duplicates, 0x02 modifiable); its number,
  // or -1 when it cannot be built.
  int CreerIndex(const std::vector<uint32_t>& fields, uint32_t options);
  // The same with each segment's own options (0x40 descending too).
  int CreerIndex(const std::vector<uint32_t>& fields, const std::vector<uint32_t>& options);
 private:
  bool m_extensions = true;
};
