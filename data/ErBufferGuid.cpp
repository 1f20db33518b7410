#include "data/ErBufferGuid.h"

#include <algorithm>

#include "base/Guid.h"

void ErBufferGuid::Allocate() { m_pData = new Guid{}; }

void ErBufferGuid::Free() {
  delete static_cast<Guid*>(m_pData);
  m_pData = nullptr;
}

Guid ErBufferGuid::ReadGuid(const ErBuffer& other) {
  Guid guid{};
  const int n = std::min(16, other.GetDataSize());
  if (other.GetDataPtr() && n > 0) std::memcpy(&guid, other.GetDataPtr(), n);
  return guid;
}

void ErBufferGuid::Assign(const ErBuffer& other) { SetGuid(ReadGuid(other)); }

void ErBufferGuid::GetBytes(void* destination) const {
  const Guid guid = GetGuid();
  std::memcpy(destination, &guid, 16);
}

void ErBufferGuid::SetGuid(const Guid& guid) { StoreValue(guid); }

Guid ErBufferGuid::GetGuid() const { return LoadValue<Guid>(); }

Chaine ErBufferGuid::GetText() const { return GetGuid().ToString(); }

bool ErBufferGuid::IsEqual(const ErBuffer& other) const { return GetGuid() == ReadGuid(other); }

bool ErBufferGuid::IsEmpty() const { return GetGuid().IsNull(); }
