#pragma once
// DLink: a variable of a table that refers to a record of another table
// through one of its keys.
#include "framework/ketrine/DDicoBase.h"

class DKey;
class DRubricTable;
class DVariable;

class DLink : public DDicoBase {
 public:
  DLink(uint32_t id, const Chaine& name) : DDicoBase(kindLink, id, name) {}

  // The variable of this table that holds the linked key.
  DVariable* GetVariable() const { return m_variable; }
  void SetVariable(DVariable* variable) { m_variable = variable; }
  uint32_t GetLinkedTableId() const { return m_table; }
  int GetLinkedKeyNumber() const { return m_key; }
  void SetLinkedTable(uint32_t tableId, int keyNumber) {
    m_table = tableId;
    m_key = keyNumber;
  }
  // The linked table and its key; null when the dictionary has none.
  DRubricTable* GetLinkedRubric() const;
  DKey* GetLinkedKey() const;

 private:
  DVariable* m_variable = nullptr;
  uint32_t m_table = 0;
  int m_key = 0;
};
