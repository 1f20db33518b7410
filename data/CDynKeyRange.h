#pragma once
// CDynKeyRange: a range of records by a key chosen at run time (the index
// of a report's sort), kept with the report's options as a 522-byte record:
//   0    key id (32 bits)
//   4    lower bound, 255 bytes of segment values
//   259  bytes of the lower bound (32 bits)
//   263  upper bound, 255 bytes
//   518  bytes of the upper bound (32 bits)
// all little-endian.
#include <cstdint>

#include "framework/lunaro/EFieldKeyRange.h"

class DKey;
class DRubricTable;
class EFieldSet;
class EIxIndex;

class CDynKeyRange : public EFieldKeyRange {
 public:
  static constexpr int kSavedSize = 522;
  static constexpr int kBoundSize = 255;
  enum { kOffsetKey = 0, kOffsetMin = 4, kOffsetMinSize = 259, kOffsetMax = 263, kOffsetMaxSize = 518 };

  // The range of the key that `index` follows, over the fields of `fields`;
  // `built` describes that key when the rubric does not declare it (an
  // index built at run time).
  CDynKeyRange(const EIxIndex& index, DRubricTable* rubric, EFieldSet& fields, const DKey* built = nullptr);
  ~CDynKeyRange() override;

  DRubricTable* GetRubric() const { return m_rubric; }

  // Writes the range into `record` (kSavedSize bytes). A bound longer than
  // its area is kept as far as the area goes.
  void Export(void* record) const;
  // Takes both bounds from `record` (kSavedSize bytes); the key stays the
  // one the range was built on. False, the bound left empty, when a stored
  // size does not fit its area or the key.
  bool Import(const void* record);

  // The dictionary id of the variable of segment `n`; 0 when there is none.
  uint32_t GetSegmentAccelerator(int n);

 private:
  DRubricTable* m_rubric;
};
