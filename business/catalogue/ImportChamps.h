#pragma once
// The fields of an imported row, found by name.
#include "data/ErField.h"
#include "data/ErFieldComposite.h"

// The index of the row's field named `name` (without regard to case); -1
// when the row has none.
inline int ChampImporte(const ErFieldComposite& fields, const char* name) {
  for (int i = 0; i < fields.GetSize(); ++i)
    if (fields.GetAt(i).GetName().EqualsNoCase(name)) return i;
  return -1;
}
