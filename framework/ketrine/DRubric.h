#pragma once
// DRubric: a record layout: the variables of a record and their bytes.
#include "framework/ketrine/DDicoBase.h"

class DVariable;

class DRubric : public DDicoBase {
 public:
  DRubric(int kind, uint32_t id, const Chaine& name) : DDicoBase(kind, id, name) {}

  // Bytes of a record.
  int GetRecordSize() const { return m_recordSize; }
  void SetRecordSize(int size) { m_recordSize = size; }
  // The variable of that name (case-insensitive); null when none.
  DVariable* FindVariable(const Chaine& name) const;
  DVariable* FindVariable(uint32_t id) const;

 protected:
  int m_recordSize = 0;
};
