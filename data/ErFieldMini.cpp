#include "data/ErFieldMini.h"

#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"

ErFieldMini::ErFieldMini() : m_pBuffer(CreateErBuffer(-1, 0, 0)) {}

ErFieldMini::~ErFieldMini() { delete m_pBuffer; }

ErBuffer* ErFieldMini::CreateBuffer(int16_t type, int width, uint8_t flag) {
  ErBuffer* buffer = CreateErBuffer(type, width, flag);
  buffer->SetDataPtr(m_pBuffer->GetDataPtr());
  delete m_pBuffer;
  m_pBuffer = buffer;
  return buffer;
}

void ErFieldMini::DeleteBuffer() {
  ErBuffer* raw = CreateErBuffer(-1, 0, 0);
  delete m_pBuffer;
  m_pBuffer = raw;
}

void ErFieldMini::ShareDataWith(const ErFieldMini& other) { SetDataPtr(other.GetDataPtr()); }

ErBuffer* ErFieldMini::GetBuffer() const { return m_pBuffer; }
void ErFieldMini::SetMax() { m_pBuffer->SetMax(); }
void ErFieldMini::SetMin() { m_pBuffer->SetMin(); }
void ErFieldMini::Clear() { m_pBuffer->Clear(); }
void ErFieldMini::SetDefault() { Clear(); }
void ErFieldMini::SetDataPtr(void* data) { m_pBuffer->SetDataPtr(data); }
EDecimal64 ErFieldMini::GetDecimal64() const { return m_pBuffer->GetDecimal64(); }

int16_t ErFieldMini::GetType() const { return m_pBuffer->GetType(); }
int ErFieldMini::GetWidth() const { return m_pBuffer->GetWidth(); }
uint8_t ErFieldMini::GetFlag() const { return m_pBuffer->GetFlag(); }
void* ErFieldMini::GetDataPtr() const { return m_pBuffer->GetDataPtr(); }

void ErFieldMini::CopyValue(const ErFieldMini& other) { m_pBuffer->Assign(*other.GetBuffer()); }

ErFieldMini& ErFieldMini::operator=(const ErFieldMini& other) {
  if (this != &other) {
    CreateBuffer(other.GetType(), other.GetWidth(), other.GetFlag());
    ShareDataWith(other);
  }
  return *this;
}
