#pragma once
// Sets of distinct values kept in an array, with a cursor on the last value
// found or added (find modes: see SortedFind.h).
#include <cstdint>
#include <type_traits>

#include "base/PTableau.h"
#include "base/SortedFind.h"

// The order of PUniqueT: natural, 64-bit values compared as unsigned.
template <class T>
int UniqueOrder(const T& a, const T& b) {
  if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
    return NaturalOrder(static_cast<uint64_t>(a), static_cast<uint64_t>(b));
  else
    return NaturalOrder(a, b);
}

// Distinct values in natural order, found by bisection.
template <class T>
class PUniqueT : public PTableau<T> {
 public:
  int Find(const T& value, int mode = 0) {
    this->Detach();
    return SortedFind(
        this->GetSize(), m_nCursor, mode,
        [&](int i) { return UniqueOrder(value, (*this)[i]); },
        [&](int i) { this->InsertValueAt(i, value); });
  }
  // Adds `value`, or replaces the equal value present; the count before.
  int Add(const T& value) {
    const int count = this->GetSize();
    this->ElementAt(Find(value, 3)) = value;
    return count;
  }
  int GetCursor() const { return m_nCursor; }

 private:
  int m_nCursor = -1;
};

// Distinct values in insertion order, found by equality. Only modes 0 and 3
// apply: any other mode gives -1 for an absent value.
template <class T>
class PUniqueNT : public PTableau<T> {
 public:
  int Find(const T& value, int mode = 0) {
    this->Detach();
    const int count = this->GetSize();
    if (m_nCursor >= count) m_nCursor = -1;
    // From the cursor onwards, then round from the start.
    const int start = m_nCursor < 0 ? 0 : m_nCursor;
    for (int n = 0; n < count; ++n) {
      const int i = (start + n) % count;
      if ((*this)[i] == value) return m_nCursor = i;
    }
    if (mode == 3) return m_nCursor = PTableau<T>::Add(value);
    return m_nCursor = -1;
  }
  // Adds `value`, or replaces the equal value present; the count before.
  int Add(const T& value) {
    const int count = this->GetSize();
    this->ElementAt(Find(value, 3)) = value;
    return count;
  }
  int GetCursor() const { return m_nCursor; }

 private:
  int m_nCursor = -1;
};
