#pragma once
// ETextSink: a text file for a partner program, written whole or not at
// all. The bytes go to a temporary file beside the target; Commit flushes
// them to the disk and renames the temporary over the target, so that a
// failed or abandoned write never leaves half a file under the target's
// name nor spoils the file that was there. Lines end with carriage return
// and line feed whatever the platform. Every write, the flush and the
// close are checked; the first failure is kept (its errno) and every later
// write does nothing. The memory used stays the same whatever is written.
// One thread at a time.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/Chaine.h"

class ETextSink {
 public:
  ETextSink() = default;
  ETextSink(const ETextSink&) = delete;
  ETextSink& operator=(const ETextSink&) = delete;
  // An unfinished file is discarded.
  ~ETextSink();

  // Creates the temporary file in the folder of `target` (which need not
  // exist yet). False, with the errno kept, when it cannot be created.
  bool Open(const Chaine& target);
  bool IsOpen() const { return m_fd >= 0; }

  // Bytes as they are.
  void Write(std::string_view bytes);
  // `line` then carriage return and line feed.
  void WriteLine(std::string_view line);

  // Writes what is buffered, syncs, closes and renames the temporary over
  // the target. False, the temporary removed and the target as it was, on
  // any failure now or before.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();

  bool Failed() const { return m_error != 0; }
  // The errno of the first failure; 0 when none.
  int Error() const { return m_error; }
  // The system's text of that failure, in the program's code page.
  Chaine ErrorText() const;
  const Chaine& Target() const { return m_target; }

 private:
  void Flush();
  void Fail(int error);

  static constexpr size_t kBuffer = 64 * 1024;
  int m_fd = -1;
  int m_error = 0;
  Chaine m_target;
  std::string m_temporary;  // the temporary's path, system bytes
  std::string m_native;     // the target's path, system bytes
  std::string m_buffer;
};
