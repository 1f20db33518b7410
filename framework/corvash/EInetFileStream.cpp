#include "framework/corvash/EInetFileStream.h"

#include <errno.h>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/NativePath.h"

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}  // namespace

EInetFileOStream::EInetFileOStream(const Chaine& path) {
  m_fd = ::open(ToNativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (m_fd < 0) SetError(errno, path);
  m_buffer.reserve(kBufferSize);
}

EInetFileOStream::~EInetFileOStream() { Close(); }

bool EInetFileOStream::Flush() {
  size_t done = 0;
  while (done < m_buffer.size() && !IsFailed()) {
    const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) SetError(n < 0 ? errno : EIO, "write");
    else done += static_cast<size_t>(n);
  }
  m_buffer.clear();
  return !IsFailed();
}

bool EInetFileOStream::DoWrite(const char* bytes, size_t size) {
  if (m_fd < 0) return false;
  if (m_buffer.size() + size > kBufferSize && !Flush()) return false;
  if (size >= kBufferSize) {
    m_buffer.assign(bytes, size);
    return Flush();
  }
  m_buffer.append(bytes, size);
  return true;
}

bool EInetFileOStream::Close() {
  if (m_fd < 0) return !IsFailed();
  Flush();
  if (::close(m_fd) != 0) SetError(errno, "close");
  m_fd = -1;
  return !IsFailed();
}

EInetBase64OStream::EInetBase64OStream(EInetOStream& target) : m_target(target) {}

bool EInetBase64OStream::Encode(const unsigned char* bytes, size_t size) {
  if (size == 0) return true;
  m_text.resize(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL));
  sodium_bin2base64(m_text.data(), m_text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts the closing zero.
  if (!m_target.Write(m_text.data(), std::strlen(m_text.data()))) {
    SetError(m_target.GetError(), m_target.GetErrorText());
    return false;
  }
  return true;
}

bool EInetBase64OStream::DoWrite(const char* data, size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  // Complete the group left over.
  while (m_pendingSize > 0 && m_pendingSize < 3 && size > 0) {
    m_pending[m_pendingSize++] = *bytes++;
    --size;
  }
  if (m_pendingSize == 3) {
    if (!Encode(m_pending, 3)) return false;
    m_pendingSize = 0;
  }
  const size_t whole = size - size % 3;
  // In pieces of a bounded size, so that the text buffer stays small.
  for (size_t done = 0; done < whole;) {
    const size_t n = std::min<size_t>(whole - done, 48 * 1024);
    if (!Encode(bytes + done, n)) return false;
    done += n;
  }
  for (size_t i = whole; i < size; ++i) m_pending[m_pendingSize++] = bytes[i];
  return true;
}

bool EInetBase64OStream::Finish() {
  if (IsFailed()) return false;
  const bool ok = Encode(m_pending, m_pendingSize);
  m_pendingSize = 0;
  return ok;
}
