#pragma once
// EKeyDesc: the description of key `index` of a table rubric.
class DKey;
class DRubricTable;

class EKeyDesc {
 public:
  EKeyDesc(int index, const DRubricTable* rubric);
  // A key the rubric does not declare (an index built at run time).
  EKeyDesc(int index, const DKey* key) : m_index(index), m_key(key) {}
  int GetIndex() const { return m_index; }
  // The key; null when the rubric has no such key.
  const DKey* GetKey() const { return m_key; }

 private:
  int m_index;
  const DKey* m_key;
};
