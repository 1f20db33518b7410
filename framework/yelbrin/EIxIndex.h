#pragma once
// EIxIndex: a sort index of a table as the lists and reports choose it: the
// number of the table's key it follows and the fields of its segments (by
// dictionary id).
#include <cstdint>
#include <string>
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

  // The text form kept in the settings: the key number, ':', then the
  // fields' ids separated by ','.
  std::string Encode() const {
    std::string text = std::to_string(m_key) + ":";
    for (size_t i = 0; i < m_fields.size(); ++i) text += (i ? "," : "") + std::to_string(m_fields[i]);
    return text;
  }
  // Reads Encode's form; false, the index unchanged, for anything else.
  bool Decode(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    int key = 0;
    if (!ReadNumber(text.substr(0, colon), true, key)) return false;
    std::vector<uint32_t> fields;
    size_t from = colon + 1;
    while (from < text.size()) {
      size_t comma = text.find(',', from);
      if (comma == std::string::npos) comma = text.size();
      int id = 0;
      if (!ReadNumber(text.substr(from, comma - from), false, id) || id <= 0) return false;
      fields.push_back(static_cast<uint32_t>(id));
      from = comma + 1;
      if (comma + 1 == text.size()) return false;
    }
    m_key = key;
    m_fields = std::move(fields);
    return true;
  }

 private:
  static bool ReadNumber(const std::string& text, bool sign, int& out) {
    size_t i = sign && !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() - i > 9) return false;
    long value = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    out = static_cast<int>(text[0] == '-' ? -value : value);
    return true;
  }

  int m_key = -1;
  std::vector<uint32_t> m_fields;
};
