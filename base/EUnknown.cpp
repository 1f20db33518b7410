#include "base/EUnknown.h"

void* EUnknown::QueryInterface(const Guid&, HRESULT* result) {
  if (result) *result = E_NOINTERFACE;
  return nullptr;
}

int32_t ECountedUnknown::AddRef() { return ++m_nRefs; }

int32_t ECountedUnknown::Release() {
  if (m_nRefs == 1) {
    delete this;
    return 0;
  }
  return --m_nRefs;
}
