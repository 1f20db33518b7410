#pragma once
// Streams of bytes: what an exchanged document is written to and read
// from. A stream that fails keeps its first error (the system's errno, or
// another positive code, and a text saying what failed) and takes or gives
// nothing more, so a writer checks once, at its end, that every byte went
// through. One thread at a time.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/Chaine.h"

class EInetStream {
 public:
  virtual ~EInetStream() = default;

  bool IsFailed() const { return m_error != 0; }
  // 0 while the stream works.
  int GetError() const { return m_error; }
  const Chaine& GetErrorText() const { return m_errorText; }

 protected:
  EInetStream() = default;
  // Keeps the first failure; later ones are its consequences.
  void SetError(int code, const Chaine& text);

 private:
  int m_error = 0;
  Chaine m_errorText;
};

class EInetOStream : public EInetStream {
 public:
  // Hands the bytes on; false, nothing taken, once the stream failed.
  bool Write(const void* bytes, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

 protected:
  // The bytes taken whole, or false with SetError called.
  virtual bool DoWrite(const char* bytes, size_t size) = 0;
};

class EInetIStream : public EInetStream {
 public:
  // Up to `size` bytes into `buffer`: how many, 0 at the end of the stream
  // or once it failed.
  size_t Read(void* buffer, size_t size);
  // The bytes still to read when the stream knows them (a reader makes
  // room for them at once), else 0.
  virtual size_t GetSizeHint() const { return 0; }

 protected:
  // The bytes read, 0 at the end, or 0 with SetError called.
  virtual size_t DoRead(char* buffer, size_t size) = 0;
};

// The bytes written, kept in memory.
class EInetMemoryOStream : public EInetOStream {
 public:
  const std::string& GetText() const { return m_text; }

 protected:
  bool DoWrite(const char* bytes, size_t size) override;

 private:
  std::string m_text;
};

// Bytes held by the caller, read from the first; the caller keeps them
// while the stream reads.
class EInetMemoryIStream : public EInetIStream {
 public:
  explicit EInetMemoryIStream(std::string_view bytes) : m_bytes(bytes) {}
  // A text that would be gone before the stream reads it.
  explicit EInetMemoryIStream(std::string&&) = delete;
  size_t GetSizeHint() const override { return m_bytes.size() - m_position; }

 protected:
  size_t DoRead(char* buffer, size_t size) override;

 private:
  std::string_view m_bytes;
  size_t m_position = 0;
};
