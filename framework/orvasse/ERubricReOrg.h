#pragma once
// ERubricReOrg: one side of a table under reorganisation: the old table as
// it was stored, or the new one being filled. Its buffer holds the record
// being converted; AllocEData gives a table on the same stored data, inside
// the reorganisation's transaction, for hooks that read or add records.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class DRubricTable;
class EDataTable;
class ESchema;

class ERubricReOrg {
 public:
  ERubricReOrg(DRubricTable* rubric, ESchema* schema, bool old);
  ERubricReOrg(const ERubricReOrg&) = delete;
  ERubricReOrg& operator=(const ERubricReOrg&) = delete;

  DRubricTable* GetRubric() const { return m_rubric; }
  bool IsOld() const { return m_old; }
  // The record being converted (the rubric's record size).
  void* GetBuffer() { return m_buffer.data(); }
  int GetSize() const { return static_cast<int>(m_buffer.size()); }

  // A new table on this side's stored data; the caller deletes it. Null
  // when the stored table cannot be opened.
  EDataTable* AllocEData() const;

 private:
  DRubricTable* m_rubric;
  ESchema* m_schema;
  bool m_old;
  std::vector<uint8_t> m_buffer;
};
