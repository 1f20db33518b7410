#pragma once
// EField: one field of a record buffer, bound to the bytes of a dictionary
// variable. A copy is bound to the same bytes.
#include <cstdint>

#include "base/Chaine.h"

class DVariable;

class EField {
 public:
  EField() = default;
  EField(const DVariable* variable, void* data) : m_variable(variable), m_data(data) {}

  bool IsBound() const { return m_variable && m_data; }
  const DVariable* GetVariable() const { return m_variable; }
  // The variable's name and dictionary id; empty and 0 for an unbound field.
  Chaine GetName() const;
  uint32_t GetID() const;
  int16_t GetType() const;
  // Bytes of the field (all its occurrences).
  int GetSize() const;
  void* GetData() const { return m_data; }
  // The field's bytes as they stand / replaced by `length` bytes (the rest
  // of the field cleared); false for an unbound field.
  Chaine GetValue() const;
  bool SetValue(const void* bytes, int length);

 private:
  const DVariable* m_variable = nullptr;
  void* m_data = nullptr;
};
