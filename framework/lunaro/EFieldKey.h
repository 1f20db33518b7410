#pragma once
// EFieldKey: a key of a table bound to the fields of a record buffer: its
// segments are fields of the set.
#include <vector>

#include "framework/lunaro/EField.h"

class DKey;
class EFieldSet;
class EKeyDesc;

class EFieldKey {
 public:
  // Binds the key to the fields of `fields`; `check` refuses a key whose
  // segments are not all variables of the set. False, unbound, on failure.
  bool Attach(const EKeyDesc& desc, EFieldSet& fields, bool check);
  // The key number; -1 when unbound.
  int KeyID() const { return m_key ? m_index : -1; }
  const DKey* GetKey() const { return m_key; }
  int GetSegmentCount() const { return static_cast<int>(m_fields.size()); }
  // The field of segment n (unbound for a span of the record).
  const EField& GetSegmentField(int n) const { return m_fields[n]; }

 private:
  const DKey* m_key = nullptr;
  int m_index = -1;
  std::vector<EField> m_fields;
};
