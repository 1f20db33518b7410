#include "framework/corvash/EInetStream.h"

#include <algorithm>
#include <cstring>

void EInetStream::SetError(int code, const Chaine& text) {
  if (m_error) return;
  m_error = code > 0 ? code : 1;
  m_errorText = text;
}

bool EInetOStream::Write(const void* bytes, size_t size) {
  if (IsFailed()) return false;
  return size == 0 || DoWrite(static_cast<const char*>(bytes), size);
}

size_t EInetIStream::Read(void* buffer, size_t size) {
  if (IsFailed() || size == 0) return 0;
  return DoRead(static_cast<char*>(buffer), size);
}

bool EInetMemoryOStream::DoWrite(const char* bytes, size_t size) {
  m_text.append(bytes, size);
  return true;
}

size_t EInetMemoryIStream::DoRead(char* buffer, size_t size) {
  const size_t n = std::min(size, m_bytes.size() - m_position);
  if (n > 0) std::memcpy(buffer, m_bytes.data() + m_position, n);
  m_position += n;
  return n;
}
