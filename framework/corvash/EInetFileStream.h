#pragma once
// Streams over files, and the Base64 text of a stream. One thread at a
// time.
#include <cstddef>
#include <string>

#include "base/Chaine.h"
#include "framework/corvash/EInetStream.h"

// The bytes written into a file of this user (mode 0600), created or
// emptied at construction; a symbolic link is never followed. The stream
// fails at once when the file cannot be opened.
class EInetFileOStream : public EInetOStream {
 public:
  explicit EInetFileOStream(const Chaine& path);
  ~EInetFileOStream() override;
  EInetFileOStream(const EInetFileOStream&) = delete;
  EInetFileOStream& operator=(const EInetFileOStream&) = delete;

  // Writes what is buffered and closes the file: true when every byte
  // reached it.
  bool Close();

 protected:
  bool DoWrite(const char* bytes, size_t size) override;

 private:
  bool Flush();
  int m_fd = -1;
  std::string m_buffer;
};

// Writes the Base64 text (the original alphabet, with padding, without line
// breaks) of the bytes it takes into `target`, which must outlive it. Bytes
// are encoded in whole groups of three as they come; Finish writes the last
// group.
class EInetBase64OStream : public EInetOStream {
 public:
  explicit EInetBase64OStream(EInetOStream& target);
  // The last group, padded; true when the target took every byte.
  bool Finish();

 protected:
  bool DoWrite(const char* bytes, size_t size) override;

 private:
  bool Encode(const unsigned char* bytes, size_t size);
  EInetOStream& m_target;
  unsigned char m_pending[3] = {};
  size_t m_pendingSize = 0;
  std::string m_text;
};
