#pragma once
// Sorted maps with texts as keys.
#include "base/Chaine.h"
#include "base/ESortedMap.h"

// Keys in byte order: a word in capitals comes before the same word in
// small letters.
template <class V>
class FDictionnary : public FSortedMap<Chaine, V> {
 public:
  int Compare(const Chaine& key, const EPair<Chaine, V>& element) const override {
    return key.Compare(element.key);
  }
};

// Keys without case: a word and the same word in capitals are one key.
template <class V>
class FDictionnaryNoCase : public FDictionnary<V> {
 public:
  int Compare(const Chaine& key, const EPair<Chaine, V>& element) const override {
    return key.CompareNoCase(element.key);
  }
};

// Keys without case first, then with case: words differing only in case are
// distinct keys, side by side, capitals first.
template <class V>
class FDictionnaryNCS : public FDictionnaryNoCase<V> {
 public:
  int Compare(const Chaine& key, const EPair<Chaine, V>& element) const override {
    const int order = key.CompareNoCase(element.key);
    return order != 0 ? order : key.Compare(element.key);
  }
};
