#pragma once
// DRubricTable: a table of the dictionary: its record layout, the file
// name of its stored data, its keys and links.
#include "framework/ketrine/DRubric.h"

class DKey;

class DRubricTable : public DRubric {
 public:
  DRubricTable(uint32_t id, const Chaine& name) : DRubric(kindTable, id, name) {}

  // Name of the stored table (the SQL table of the dossier).
  const Chaine& GetFileName() const { return m_fileName; }
  void SetFileName(const Chaine& name) { m_fileName = name; }

  int GetNbKeys() const;
  // The key of that number; null when none.
  DKey* GetKey(int number) const;

  // Lays out the variables that have no place yet (offset -1) after the
  // others and after the record's bytes (code may keep values in bytes the
  // dictionary leaves undescribed), in their order, and sets the record
  // size to cover them all.
  void Complete();

 private:
  Chaine m_fileName;
};
