#pragma once
// ERightsUser: a set of rights given to one person, kept apart from the
// dossier's users (the register's sales people keep theirs in a record of
// their own). The stored form, StoreToBuffer, is read back by
// ReadFromBuffer; it is a 4-byte mark "RGT1", the number of rights (uint32)
// and the rights (int32, ascending), little-endian. Any thread.
#include <cstddef>
#include <cstdint>
#include <set>

class ERightsUser {
 public:
  void Reset() { m_rights.clear(); }
  void AddRight(int right) { m_rights.insert(right); }
  void RemoveRight(int right) { m_rights.erase(right); }
  bool HasRight(int right) const { return m_rights.count(right) != 0; }
  const std::set<int>& GetRights() const { return m_rights; }
  bool operator==(const ERightsUser& other) const { return m_rights == other.m_rights; }

  // Bytes the stored form of the set takes.
  size_t GetBufferStorageSize() const;
  // Writes the stored form into `buffer`; false when `size` is too small.
  bool StoreToBuffer(void* buffer, size_t size) const;
  // Replaces the set with the one stored in `data`; false, and an empty
  // set, when the bytes are no stored set (wrong mark, a count that the
  // length does not hold, rights out of order).
  bool ReadFromBuffer(const void* data, size_t size);

 private:
  std::set<int> m_rights;
};
