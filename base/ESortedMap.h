#pragma once
// Maps kept in key order and searched by bisection from the cursor (modes:
// see SortedFind.h). They stay sorted as long as elements are added only by
// key (Find in mode 3, GetAt, SetAt) or re-keyed with RenameKey: the
// array's own insertions do not keep the order.
#include <cstring>

#include "base/Chaine.h"
#include "base/EAssociative.h"
#include "base/SortedFind.h"

// The order of ESortedMap: natural for most keys; texts by strcmp, and
// texts that strcmp finds equal but that differ (a NUL inside) after.
template <class K>
int SortedMapOrder(const K& a, const K& b) {
  return NaturalOrder(a, b);
}
inline int SortedMapOrder(const Chaine& a, const Chaine& b) {
  if (std::strcmp(a, b) < 0) return -1;
  return a == b ? 0 : 1;
}

template <class T>
class ESortedMap : public EAssociative<T> {
 public:
  using typename EAssociative<T>::KeyType;
  using typename EAssociative<T>::ValueType;

  int Compare(const KeyType& key, const T& element) const override {
    return SortedMapOrder(key, element.key);
  }

  int Find(const KeyType& key, int mode = 0) override {
    this->Detach();
    return SortedFind(
        this->GetSize(), this->m_nCursor, mode,
        [&](int i) { return Compare(key, (*this)[i]); },
        [&](int i) { this->InsertValueAt(i, T{key, ValueType()}); });
  }

  // The renamed element moves to the sorted place of its new key.
  bool RenameKey(const KeyType& oldKey, const KeyType& newKey) override {
    const int index = Find(oldKey, 0);
    if (index < 0) return false;
    // The first element greater than the new key, before the change.
    int greater = Find(newKey, 1);
    if (greater >= 0 && Compare(newKey, (*this)[greater]) == 0) return false;
    if (greater < 0) greater = this->GetSize();
    const int target = greater > index ? greater - 1 : greater;
    this->ElementAt(index).key = newKey;
    this->MoveElement(index, target);
    this->m_nCursor = target;
    return true;
  }
};

// Keys in their natural order (unsigned keys unsigned).
template <class K, class V>
class FSortedMap : public ESortedMap<EPair<K, V>> {
 public:
  int Compare(const K& key, const EPair<K, V>& element) const override {
    return NaturalOrder(key, element.key);
  }
};
