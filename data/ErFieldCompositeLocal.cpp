#include "data/ErFieldCompositeLocal.h"

#include <cstring>

ErFieldCompositeLocal::ErFieldCompositeLocal(const ErFieldCompositeLocal& other) : ErFieldComposite() {
  CopyLocal(other);
}

ErFieldCompositeLocal& ErFieldCompositeLocal::operator=(const ErFieldCompositeLocal& other) {
  if (this != &other) {
    RemoveAll();
    CopyLocal(other);
  }
  return *this;
}

ErFieldCompositeLocal::~ErFieldCompositeLocal() { FreeLocalBuffer(); }

void ErFieldCompositeLocal::CopyLocal(const ErFieldCompositeLocal& other) {
  CopyFrom(other);
  if (other.m_bOwnsBuffer) {
    m_nLength = 0;
    Resize(other.m_nLength);
    for (int i = 0; i < GetSize(); ++i) GetAt(i).CopyValue(other.GetAt(i));
  } else {
    m_pBuffer = other.m_pBuffer;
    m_bOwnsBuffer = false;
  }
}

void ErFieldCompositeLocal::FreeLocalBuffer() {
  if (m_bOwnsBuffer) {
    for (int i = 0; i < GetSize(); ++i) GetAt(i).Clear();
    delete[] m_pBuffer;
    m_bOwnsBuffer = false;
  }
  m_pBuffer = nullptr;
}

void ErFieldCompositeLocal::RemoveAll() {
  FreeLocalBuffer();
  ErFieldComposite::RemoveAll();
}

ErFieldComposite* ErFieldCompositeLocal::Clone() const { return new ErFieldCompositeLocal(*this); }

bool ErFieldCompositeLocal::AddField(const ErField& field) {
  AppendOwned(field.CloneUnbound());
  const int width = field.GetWidth();
  if (m_bOwnsBuffer) {
    Resize(m_nLength + width);
  } else {
    m_nLength += width;
    Bind();
  }
  return true;
}

bool ErFieldCompositeLocal::RemoveField(const Chaine& name) {
  const int index = IndexOf(name);
  if (index < 0) return false;
  if (!m_bOwnsBuffer) return ErFieldComposite::RemoveField(name) && Bind() >= 0;
  // The fields after the removed one move down: their bytes go with them.
  const int width = GetAt(index).GetWidth();
  const int length = m_nLength - width;
  auto* buffer = new uint8_t[length > 0 ? length : 1]();
  int offset = 0;
  for (int i = 0; i < GetSize(); ++i) {
    const int w = GetAt(i).GetWidth();
    if (i != index && w > 0) {
      std::memcpy(buffer + offset, GetAt(i).GetDataPtr(), w);
      offset += w;
    }
  }
  ErFieldComposite::RemoveField(name);
  delete[] m_pBuffer;
  m_pBuffer = buffer;
  m_nLength = length;
  Bind();
  return true;
}

void ErFieldCompositeLocal::Resize(int n) {
  if (n < 0) n = 0;
  auto* buffer = new uint8_t[n > 0 ? n : 1]();
  if (m_pBuffer) std::memcpy(buffer, m_pBuffer, m_nLength < n ? m_nLength : n);
  if (m_bOwnsBuffer) delete[] m_pBuffer;
  m_pBuffer = buffer;
  m_nLength = n;
  m_bOwnsBuffer = true;
  Bind();
}

int ErFieldCompositeLocal::Bind() {
  int offset = 0;
  for (int i = 0; i < GetSize(); ++i) {
    ErField& field = GetAt(i);
    field.SetDataPtr(m_pBuffer ? m_pBuffer + offset : nullptr);
    offset += field.GetWidth();
  }
  return GetSize();
}

void ErFieldCompositeLocal::AddAllFrom(const ErFieldComposite& other) {
  int total = 0;
  for (int i = 0; i < other.GetSize(); ++i) {
    AppendOwned(other.GetAt(i).CloneUnbound());
    total += other.GetAt(i).GetWidth();
  }
  if (m_bOwnsBuffer) {
    Resize(m_nLength + total);
  } else {
    m_nLength += total;
    Bind();
  }
}
