#pragma once
// A structure of the dictionary made for one report run: a table
// description without a file, laid out as a record of the program, that
// the report registers as a rubric so that models print its fields. It
// leaves the dictionary with the object.
#include <cstdint>

#include "base/Chaine.h"

class DDicoBase;

class CRunStructure {
 public:
  CRunStructure() = default;
  ~CRunStructure();
  CRunStructure(const CRunStructure&) = delete;
  CRunStructure& operator=(const CRunStructure&) = delete;

  // Adds the structure `name` of `size` bytes to the open dossier's
  // dictionary; false when there is none or the name is taken.
  bool Create(const Chaine& name, int size);
  // A field at `offset` of `width` bytes (each of `repeat` occurrences).
  bool AddField(const Chaine& name, int16_t type, int offset, int width, int repeat = 1, int decimals = 0);
  const Chaine& GetName() const { return m_name; }

 private:
  DDicoBase* m_rubric = nullptr;
  Chaine m_name;
};
