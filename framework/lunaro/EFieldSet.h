#pragma once
// EFieldSet: the fields of a record buffer, one per stored variable of a
// rubric, found by name or dictionary id.
#include <vector>

#include "framework/lunaro/EField.h"

class DRubric;

class EFieldSet {
 public:
  // Flag of the views of a record kept aside (snapshot, old record): the
  // fields read a copy, never the table's own buffer.
  enum { attachView = 512 };

  EFieldSet() = default;

  // Binds one field per stored variable of `rubric` to `buffer` (`size`
  // bytes; variables beyond it are left out). False, the set empty, when
  // the rubric or the buffer is missing.
  bool Attach(const DRubric* rubric, void* buffer, int size, int flags = 0);
  void Detach();
  // The same fields bound at the same places of `buffer`, a record of the
  // rubric and size attached before (another row of a list), without
  // walking the rubric again.
  void MoveTo(void* buffer);
  bool IsAttached() const { return m_buffer != nullptr; }
  void* GetBuffer() const { return m_buffer; }
  const DRubric* GetRubric() const { return m_rubric; }
  int GetFlags() const { return m_flags; }

  int GetCount() const { return static_cast<int>(m_fields.size()); }
  EField& At(int i) { return m_fields[i]; }
  // The field of that name (case-insensitive) or dictionary id; an unbound
  // field when the set has none.
  EField& operator[](const char* name);
  EField& operator[](const Chaine& name) { return (*this)[name.GetString()]; }
  EField& operator[](uint32_t id);
  bool Exist(const char* name) const;

 private:
  const DRubric* m_rubric = nullptr;
  void* m_buffer = nullptr;
  int m_flags = 0;
  std::vector<EField> m_fields;
  EField m_none;
};
