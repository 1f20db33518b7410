#pragma once
// EIxIndex: a sort index of a table as the lists and reports choose it: the
// number of the table's key it follows and the fields of its segments (by
// dictionary id).
#include <cstdint>
#include <vector>

class EIxIndex {
 public:
  EIxIndex() = default;
  EIxIndex(int keyNumber, std::vector<uint32_t> fields) : m_key(keyNumber), m_fields(std::move(fields)) {}

  // The key number; -1 for none.
  int KeyNumber() const { return m_key; }
  int Count() const { return static_cast<int>(m_fields.size()); }
  uint32_t GetField(int n) const { return m_fields[n]; }

 private:
  int m_key = -1;
  std::vector<uint32_t> m_fields;
};
