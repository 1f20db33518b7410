#include "framework/lunaro/EField.h"

#include <algorithm>
#include <cstring>

#include "framework/ketrine/DVariable.h"

Chaine EField::GetName() const { return m_variable ? m_variable->GetName() : Chaine(); }
uint32_t EField::GetID() const { return m_variable ? m_variable->GetAccelerator() : 0; }
int16_t EField::GetType() const { return m_variable ? m_variable->GetType() : -1; }
int EField::GetSize() const { return m_variable ? m_variable->GetSize() * m_variable->GetRepetitions() : 0; }

Chaine EField::GetValue() const {
  Chaine value;
  if (IsBound()) value.AssignBytes(m_data, GetSize());
  return value;
}

bool EField::SetValue(const void* bytes, int length) {
  if (!IsBound() || length < 0) return false;
  const int size = GetSize();
  const int n = std::min(length, size);
  if (n > 0) std::memmove(m_data, bytes, n);
  std::memset(static_cast<char*>(m_data) + n, 0, size - n);
  return true;
}
