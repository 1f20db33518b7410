#pragma once
// One named value of a key of the settings store (see ERegKey.h).
#include <cstdint>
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
  // The value's bytes; false, and `bytes` unchanged, when it is missing.
  bool GetBinary(std::vector<unsigned char>& bytes) const;

  // Writing creates the missing keys of the path. False when the file
  // cannot be written; what it held stays as it was.
  bool Set(uint32_t value);
  bool Set(const Chaine& value);
  bool Set(const void* bytes, int length);
  // Removes the value; true when it is gone (also when it was missing).
  bool Delete();

 private:
  ERegKey m_key;
  Chaine m_name;
};
