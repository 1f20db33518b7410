#include "data/ErBufferRaw.h"

#include <algorithm>

#include "data/ErBufferFactory.h"

namespace {

int RawDisplayLength(int length, int width) { return length == 0 || length >= width ? width : length; }

}  // namespace

void ErBufferRaw::Assign(const ErBuffer& other) {
  const int n = std::min(GetDataSize(), other.GetDataSize());
  if (m_pData && other.GetDataPtr() && n > 0) std::memmove(m_pData, other.GetDataPtr(), n);
}

void ErBufferRaw::SetText(const Chaine& text) {
  Chaine normal;
  NormalizeText(normal, text);
  const int n = std::min(GetDataSize(), normal.GetLength());
  if (m_pData && n > 0) std::memcpy(m_pData, normal.GetString(), n);
}

void ErBufferRaw::SetMax() {
  if (m_pData && GetDataSize() > 0) std::memset(m_pData, 0xFF, GetDataSize());
}

void ErBufferRaw::GetSampleText(Chaine& out, int length, int, int) const {
  const int n = RawDisplayLength(length, GetDataSize());
  out = n > 0 ? Chaine('Z', n) : Chaine();
}

void ErBufferRaw::Format(Chaine& out, int length, int, int) const {
  const int n = RawDisplayLength(length, GetDataSize());
  out = m_pData && n > 0 ? Chaine(static_cast<const char*>(m_pData), n) : Chaine();
}

Chaine ErBufferRaw::GetText() const {
  return m_pData && GetDataSize() > 0 ? Chaine(static_cast<const char*>(m_pData), GetDataSize()) : Chaine();
}

bool ErBufferRaw::IsEmpty() const {
  if (!m_pData) return true;
  const uint8_t* bytes = Bytes();
  return std::all_of(bytes, bytes + GetDataSize(), [](uint8_t b) { return b == 0; });
}

bool ErBufferRaw::IsEqual(const ErBuffer& other) const {
  return GetDataSize() == other.GetDataSize() && Compare(other) == 0;
}

int ErBufferRaw::Compare(const ErBuffer& other) const {
  const int a = m_pData ? GetDataSize() : 0;
  const int b = other.GetDataPtr() ? other.GetDataSize() : 0;
  const int r = Chaine::CompareMemory(static_cast<const char*>(m_pData), static_cast<const char*>(other.GetDataPtr()),
                                      std::min(a, b));
  if (r != 0) return r;
  return a == b ? 0 : (a < b ? -1 : 1);
}

int16_t ErBufferRaw::GetResultType(int16_t op, const ErBuffer& other, int& width) const {
  if (op != '+') return -2;
  width = static_cast<int16_t>(GetWidth() + other.GetWidth());
  return -1;
}

ErBuffer* ErBufferRaw::Combine(int16_t op, const ErBuffer& other) const {
  int width = 0;
  if (GetResultType(op, other, width) == -2) return nullptr;
  ErBuffer* result = CreateErBuffer(-1, width, 0);
  result->Allocate();
  uint8_t* out = static_cast<uint8_t*>(result->GetDataPtr());
  const int room = result->GetDataSize();
  const int first = m_pData ? std::min(GetDataSize(), room) : 0;
  if (first > 0) std::memcpy(out, m_pData, first);
  const int second = other.GetDataPtr() ? std::min(other.GetDataSize(), room - first) : 0;
  if (second > 0) std::memcpy(out + first, other.GetDataPtr(), second);
  return result;
}
