#pragma once
// A binary archive over a byte buffer: values are written and read in
// little-endian order, in the layouts that stored formats depend on.
#include <cstddef>
#include <cstdint>
#include <vector>

// The one exception of archive errors.
class EArchiveException {
 public:
  enum Cause { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit EArchiveException(Cause cause) : m_cause(cause) {}
  [[noreturn]] static void Throw(Cause cause) { throw EArchiveException(cause); }
  Cause m_cause;
};

class EArchive {
 public:
  enum Mode { store, load };

  // Stores into, or loads from, `buffer`; loading starts at its beginning.
  EArchive(Mode mode, std::vector<uint8_t>& buffer) : m_mode(mode), m_buffer(buffer) {}
  EArchive(const EArchive&) = delete;
  EArchive& operator=(const EArchive&) = delete;

  bool IsLoading() const { return m_mode == load; }
  bool IsStoring() const { return m_mode == store; }

  // Appends bytes; a loading archive throws readOnly.
  void Write(const void* data, uint32_t count);
  // Reads up to `count` bytes; returns how many were there.
  uint32_t Read(void* data, uint32_t count);
  // Reads exactly `count` bytes or throws endOfFile.
  void ReadExactly(void* data, uint32_t count);
  // The length prefix of a stored string.
  uint32_t ReadChaineLength();
  // The bytes a loading archive has left to read.
  size_t GetRemaining() const { return m_buffer.size() - m_position; }

  EArchive& operator<<(uint8_t v) { return Put(&v, 1); }
  EArchive& operator<<(uint16_t v) { return PutLE(v, 2); }
  EArchive& operator<<(uint32_t v) { return PutLE(v, 4); }
  EArchive& operator<<(int32_t v) { return PutLE(static_cast<uint32_t>(v), 4); }
  EArchive& operator>>(uint8_t& v);
  EArchive& operator>>(uint16_t& v);
  EArchive& operator>>(uint32_t& v);
  EArchive& operator>>(int32_t& v);

 private:
  EArchive& Put(const void* data, uint32_t count) {
    Write(data, count);
    return *this;
  }
  EArchive& PutLE(uint32_t v, int bytes);
  uint32_t GetLE(int bytes);

  Mode m_mode;
  std::vector<uint8_t>& m_buffer;
  size_t m_position = 0;
};
