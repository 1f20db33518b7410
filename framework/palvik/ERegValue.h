#pragma once
// One named value of a key of the settings store (see ERegKey.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"

class ERegValue {
 public:
  ERegValue(const ERegKey& key, const Chaine& name);

  bool Exist() const;

  // The value as a number, or `def` when it is missing or not a number.
  uint32_t Get(uint32_t def) const;
  // The value as text, or `def` when it is missing.
  Chaine Get(const Chaine& def) const;
  // The value as text in `text`, in one look-up; false, `text` left as it
  // was, when it is missing.
  bool Read(Chaine& text) const;
  // The value as a switch: a number other than 0, or "true", is true;
  // `def` when it is missing or neither a number nor "true"/"false".
  bool GetBool(bool def) const;
  // The value's bytes; false, and `bytes` unchanged, when it is missing.
  bool GetBinary(std::vector<unsigned char>& bytes) const;
  // The value's bytes into the `size` bytes of `buffer` (a 60-byte font, a
  // 16-byte rectangle); false, and the buffer unchanged, when the value is
  // missing or holds another number of bytes.
  bool GetBinary(void* buffer, int size) const;

  // Writing creates the missing keys of the path. False when the file
  // cannot be written; what it held stays as it was.
  bool Set(uint32_t value);
  bool Set(const Chaine& value);
  bool Set(const void* bytes, int length);
  // A switch, kept as the number 1 or 0.
  bool SetBool(bool value);
  // Removes the value, and only it: a sub-key of the same name stays. True
  // when it is gone (also when it was missing).
  bool Delete();

 private:
  ERegKey m_key;
  Chaine m_name;
};

class QSettings;
class QString;

// While one lives, the writes of its thread go to each store file once, at
// its end, rather than at each value: a window saving the columns of its
// grid writes the file once. Reads within it see its writes. Batches
// nest: the outermost one writes. Not copied; user-interface thread.
class ERegBatch {
 public:
  ERegBatch();
  ~ERegBatch();
  ERegBatch(const ERegBatch&) = delete;
  ERegBatch& operator=(const ERegBatch&) = delete;
  // Ends the batch now; false when a file could not be written (what it
  // held then stays as it was). The destructor then does nothing.
  bool Close();

  // The store of `file` within the batch of this thread; null outside one.
  static QSettings* StoreOf(const QString& file);
  // A change made to `file` within the batch of this thread, which its end
  // writes; nothing outside one.
  static void NoteChange(const QString& file);

 private:
  struct Files;  // the stores by file
  bool m_open = true;
  bool m_outer = false;
  std::unique_ptr<Files> m_files;
};
