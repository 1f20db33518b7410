#include "data/CDynKeyRange.h"

#include <cstring>

#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/lunaro/EKeyDesc.h"
#include "framework/yelbrin/EIxIndex.h"

namespace {

EFieldKey KeyOf(const EIxIndex& index, const DRubricTable* rubric, EFieldSet& fields, const DKey* built) {
  EFieldKey key;
  const EKeyDesc declared(index.KeyNumber(), rubric);
  key.Attach(declared.GetKey() || !built ? declared : EKeyDesc(index.KeyNumber(), built), fields, true);
  return key;
}

void PutInt(uint8_t* record, int offset, int32_t value) {
  for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

int32_t GetInt(const uint8_t* record, int offset) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
  return static_cast<int32_t>(value);
}

// Takes one bound, its size checked against its area before the copy.
bool ImportBound(ESegmentSet& bound, const uint8_t* record, int offset, int sizeOffset) {
  const int32_t size = GetInt(record, sizeOffset);
  if (size < 0 || size > CDynKeyRange::kBoundSize) {
    bound.Clear();
    return false;
  }
  return bound.Import(record + offset, size);
}

}  // namespace

CDynKeyRange::CDynKeyRange(const EIxIndex& index, DRubricTable* rubric, EFieldSet& fields, const DKey* built)
    : EFieldKeyRange(KeyOf(index, rubric, fields, built)), m_rubric(rubric) {}

CDynKeyRange::~CDynKeyRange() = default;

void CDynKeyRange::Export(void* record) const {
  if (!record) return;
  auto* bytes = static_cast<uint8_t*>(record);
  std::memset(bytes, 0, kSavedSize);
  PutInt(bytes, kOffsetKey, Key().KeyID());
  PutInt(bytes, kOffsetMinSize, Min().Export(bytes + kOffsetMin, kBoundSize));
  PutInt(bytes, kOffsetMaxSize, Max().Export(bytes + kOffsetMax, kBoundSize));
}

bool CDynKeyRange::Import(const void* record) {
  if (!record) return false;
  const auto* bytes = static_cast<const uint8_t*>(record);
  const bool low = ImportBound(Min(), bytes, kOffsetMin, kOffsetMinSize);
  const bool high = ImportBound(Max(), bytes, kOffsetMax, kOffsetMaxSize);
  return low && high;
}

uint32_t CDynKeyRange::GetSegmentAccelerator(int n) {
  if (!m_rubric || n < 0 || n >= Min().GetCount()) return 0;
  const DVariable* variable = m_rubric->FindVariable(Min().At(n).Name());
  return variable ? variable->GetAccelerator() : 0;
}
