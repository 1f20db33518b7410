#pragma once
// Sets of distinct keys kept in the order of a comparison class, found by
// bisection (find modes: see SortedFind.h).
#include "base/Chaine.h"
#include "base/PTableau.h"
#include "base/SortedFind.h"

// The description of a key set: the stored key, the comparison class (a
// static Compare(Arg, Arg) giving -1, 0 or 1) and the argument type.
template <class K, class Comp, class Arg = const K&>
struct PTableauClefsRootS {
  using KeyType = K;
  using ArgType = Arg;
  static int Compare(Arg a, Arg b) { return Comp::Compare(a, b); }
};

// Texts without case.
struct StandardNCComp {
  static int Compare(const Chaine& a, const Chaine& b) { return a.CompareNoCase(b); }
};

template <class Root>
class PTableauClefs : public PTableau<typename Root::KeyType> {
 public:
  using KeyType = typename Root::KeyType;
  using ArgType = typename Root::ArgType;

  int Find(ArgType key, int mode = 0) {
    this->Detach();
    return SortedFind(
        this->GetSize(), m_nCursor, mode,
        [&](int i) { return Root::Compare(key, (*this)[i]); },
        [&](int i) { this->InsertValueAt(i, KeyType(key)); });
  }
  // Adds `key`, or replaces the equal key present (for keys without case,
  // the spelling of the last one added stays); the count before.
  int Add(ArgType key) {
    const int count = this->GetSize();
    this->ElementAt(Find(key, 3)) = key;
    return count;
  }
  int GetCursor() const { return m_nCursor; }

 private:
  int m_nCursor = -1;
};
