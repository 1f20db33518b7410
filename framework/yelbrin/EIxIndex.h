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
  void SetKeyNumber(int key) { m_key = key; }
  int Count() const { return static_cast<int>(m_fields.size()); }
  uint32_t GetField(int n) const { return m_fields[n]; }
  const std::vector<uint32_t>& Fields() const { return m_fields; }
  void AddField(uint32_t field) { m_fields.push_back(field); }

  // True when this index begins with every segment of `other` (it sorts at
  // least as finely).
  bool IsStrongerThan(const EIxIndex& other) const {
    if (other.m_fields.size() > m_fields.size()) return false;
    for (size_t i = 0; i < other.m_fields.size(); ++i)
      if (m_fields[i] != other.m_fields[i]) return false;
    return true;
  }
  bool IsSameAs(const EIxIndex& other) const { return m_fields == other.m_fields; }

 private:
  int m_key = -1;
  std::vector<uint32_t> m_fields;
};
