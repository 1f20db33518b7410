#pragma once
// Arrays of the base library as std::vector, for comparisons in tests.
#include <vector>

#include "base/PTableau.h"

template <class T>
std::vector<T> ToVector(const PTableau<T>& array) {
  std::vector<T> v;
  for (int i = 0; i < array.GetSize(); ++i) v.push_back(array[i]);
  return v;
}
