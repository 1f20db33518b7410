#include "data/ErFieldLocal.h"

#include <algorithm>
#include <cstring>

#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"

ErFieldLocal::ErFieldLocal(int type, int width, int flags) {
  CreateBuffer(static_cast<int16_t>(type), width, static_cast<uint8_t>(flags));
}

ErFieldLocal::ErFieldLocal(const ErField& other) { CopyFrom(other); }

ErFieldLocal::ErFieldLocal(const ErFieldLocal& other) : ErFieldRefLocal() { CopyFrom(other); }

ErFieldLocal::~ErFieldLocal() { m_pBuffer->Free(); }

ErBuffer* ErFieldLocal::CreateBuffer(int16_t type, int width, uint8_t flag) {
  ErBuffer* buffer = CreateErBuffer(type, width, flag);
  m_pBuffer->Free();
  delete m_pBuffer;
  m_pBuffer = buffer;
  m_pBuffer->Allocate();
  return buffer;
}

void ErFieldLocal::ShareDataWith(const ErFieldMini& other) {
  void* own = GetDataPtr();
  const void* source = other.GetDataPtr();
  const int n = std::min(GetWidth(), other.GetWidth());
  if (own && source && n > 0 && own != source) std::memmove(own, source, n);
}

ErField* ErFieldLocal::Clone() const { return new ErFieldLocal(*this); }

ErField* ErFieldLocal::CloneReference() const {
  auto* reference = new ErFieldRefLocal();
  reference->CopyFrom(*this);
  return reference;
}
