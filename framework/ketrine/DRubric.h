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
  // Whether records of `source`, the layout of this table in another
  // dictionary, can be moved into this one field by field, matched by
  // dictionary id: each stored field of the source has one of the same id
  // and type here (widths may differ). `strict`: this layout has no stored
  // field the source lacks either.
  bool CanCopyBufferFrom(const DRubric& source, bool strict) const;

 protected:
  int m_recordSize = 0;
};
