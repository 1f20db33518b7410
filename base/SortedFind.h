#pragma once
// The search shared by the sorted maps and sets: bisection over an array kept
// in key order, starting from a remembered position (the cursor).
//
// Find modes, for a key that is absent:
//   0: -1;
//   1: the next greater element (-1 when the key is greater than all);
//   2: the next smaller element (-1 when the key is smaller than all);
//   3: the key is inserted at its sorted place;
//   4: the next greater element (0 below all, the last index above all).
// A key that is present gives its index in every mode.

// -1, 0 or 1 from the natural order of two values.
template <class K>
int NaturalOrder(const K& a, const K& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Searches an array of `count` elements; `compare(i)` orders the key against
// element i (-1, 0, 1) and `insert(i)` puts the key at index i. The cursor is
// left on the result (-1 when the result is -1).
template <class CompareAt, class InsertAt>
int SortedFind(int count, int& cursor, int mode, CompareAt compare, InsertAt insert) {
  auto result = [&cursor](int index) { return cursor = index; };
  auto inserted = [&](int index) {
    insert(index);
    return result(index);
  };
  if (count == 0) return mode == 3 ? inserted(0) : result(-1);
  if (cursor < 0 || cursor >= count) cursor = (count - 1) / 2;
  const int last = count - 1;
  int order = compare(cursor);
  if (order == 0) return cursor;
  int lo;
  int hi;
  if (order < 0) {
    const int first = cursor == 0 ? -1 : compare(0);
    if (first < 0) {
      if (mode == 1 || mode == 4) return result(0);
      return mode == 3 ? inserted(0) : result(-1);
    }
    if (first == 0) return result(0);
    lo = 0;
    hi = cursor;
  } else {
    const int end = cursor == last ? 1 : compare(last);
    if (end > 0) {
      if (mode == 2 || mode == 4) return result(last);
      return mode == 3 ? inserted(count) : result(-1);
    }
    if (end == 0) return result(last);
    lo = cursor;
    hi = last;
  }
  while (hi - lo > 1) {
    cursor = (lo + hi) / 2;
    order = compare(cursor);
    if (order < 0)
      hi = cursor;
    else if (order > 0)
      lo = cursor;
    else
      return cursor;
  }
  switch (mode) {
    case 1:
    case 4:
      return result(hi);
    case 2:
      return result(lo);
    case 3:
      return inserted(hi);
    default:
      return result(-1);
  }
}
