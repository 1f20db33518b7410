#pragma once
// Maps kept as arrays of key/value pairs, searched linearly in insertion
// order. A cursor remembers the last element found or inserted, so that a
// repeated look-up of the same key costs one comparison.
//
// No locking: a look-up moves the cursor and separates a shared array, so
// even read-only use from two threads needs the owner's lock.
#include "base/Chaine.h"
#include "base/PTableau.h"

template <class K, class V>
struct EPair {
  using KeyType = K;
  using ValueType = V;
  K key;
  V value;
};

// The common part of every map: the pairs, the cursor, the operations by
// key. The kinds below supply Compare (0 when the key matches the element);
// the sorted kinds also replace Find and RenameKey. Find modes: see
// SortedFind.h; the linear kinds give -1 for an absent key in modes 0 to 2,
// append it in mode 3 and give the last index (-1 when empty) in mode 4.
template <class T>
class EAssociative : public PTableau<T> {
 public:
  using KeyType = typename T::KeyType;
  using ValueType = typename T::ValueType;

  virtual ~EAssociative() = default;

  // Gives the element of `oldKey` the key `newKey`; false when `oldKey` is
  // absent or `newKey` present.
  virtual bool RenameKey(const KeyType& oldKey, const KeyType& newKey) {
    const int index = Find(oldKey, 0);
    if (index < 0 || Find(newKey, 0) >= 0) return false;
    this->ElementAt(index).key = newKey;
    m_nCursor = index;
    return true;
  }

  virtual int Compare(const KeyType& key, const T& element) const = 0;

  // The index of `key`, or what `mode` says when it is absent; the cursor is
  // left on the result.
  virtual int Find(const KeyType& key, int mode = 0) {
    this->Detach();
    const int count = this->GetSize();
    if (m_nCursor >= count) m_nCursor = -1;
    if (m_nCursor >= 0 && Compare(key, (*this)[m_nCursor]) == 0) return m_nCursor;
    for (int i = 0; i < count; ++i)
      if (Compare(key, (*this)[i]) == 0) return m_nCursor = i;
    if (mode == 3) {
      PTableau<T>::Add(T{key, ValueType()});
      return m_nCursor = count;
    }
    return m_nCursor = (mode == 4 ? count - 1 : -1);
  }

  // The value of `key`, inserted with a default value when absent.
  ValueType& GetAt(const KeyType& key) { return this->ElementAt(Find(key, 3)).value; }
  void SetAt(const KeyType& key, const ValueType& value) { GetAt(key) = value; }
  // The value of `key`, or null when absent.
  ValueType* Lookup(const KeyType& key) {
    const int index = Find(key, 0);
    return index < 0 ? nullptr : &this->ElementAt(index).value;
  }
  // Removes the element of `key`; false when absent. The cursor is unset.
  bool RemoveKey(const KeyType& key) {
    const int index = Find(key, 0);
    if (index >= 0) this->RemoveAt(index);
    m_nCursor = -1;
    return index >= 0;
  }

  int GetCursor() const { return m_nCursor; }

 protected:
  int m_nCursor = -1;
};

// Keys compared with ==.
template <class K, class V>
class FAssociative : public EAssociative<EPair<K, V>> {
 public:
  int Compare(const K& key, const EPair<K, V>& element) const override {
    return key == element.key ? 0 : 1;
  }
};

// Texts as keys, with case.
template <class V>
class FNamedArray : public FAssociative<Chaine, V> {};

// Texts as keys, without case.
template <class V>
class FNamedArrayNoCase : public FNamedArray<V> {
 public:
  int Compare(const Chaine& key, const EPair<Chaine, V>& element) const override {
    return key.CompareNoCase(element.key);
  }
};
