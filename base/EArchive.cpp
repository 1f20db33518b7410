#include "base/EArchive.h"

#include <cstring>

void EArchive::Write(const void* data, uint32_t count) {
  if (IsLoading()) EArchiveException::Throw(EArchiveException::readOnly);
  const auto* bytes = static_cast<const uint8_t*>(data);
  m_buffer.insert(m_buffer.end(), bytes, bytes + count);
}

uint32_t EArchive::Read(void* data, uint32_t count) {
  if (IsStoring()) EArchiveException::Throw(EArchiveException::writeOnly);
  const size_t available = m_buffer.size() - m_position;
  const uint32_t n = available < count ? static_cast<uint32_t>(available) : count;
  if (n) std::memcpy(data, m_buffer.data() + m_position, n);
  m_position += n;
  return n;
}

void EArchive::ReadExactly(void* data, uint32_t count) {
  if (Read(data, count) != count) EArchiveException::Throw(EArchiveException::endOfFile);
}

EArchive& EArchive::PutLE(uint32_t v, int bytes) {
  uint8_t b[4];
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  return Put(b, bytes);
}

uint32_t EArchive::GetLE(int bytes) {
  uint8_t b[4];
  ReadExactly(b, bytes);
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[i]) << (8 * i);
  return v;
}

EArchive& EArchive::operator>>(uint8_t& v) { v = static_cast<uint8_t>(GetLE(1)); return *this; }
EArchive& EArchive::operator>>(uint16_t& v) { v = static_cast<uint16_t>(GetLE(2)); return *this; }
EArchive& EArchive::operator>>(uint32_t& v) { v = GetLE(4); return *this; }
EArchive& EArchive::operator>>(int32_t& v) { v = static_cast<int32_t>(GetLE(4)); return *this; }

uint32_t EArchive::ReadChaineLength() {
  uint8_t b;
  *this >> b;
  if (b < 0xFF) return b;
  uint16_t w;
  *this >> w;
  if (w < 0xFFFF) return w;
  uint32_t d;
  *this >> d;
  return d;
}
