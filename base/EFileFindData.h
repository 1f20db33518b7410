#pragma once
// What the file system says of one path (Chaine::GetFileFindData).
#include <cstdint>

#include "base/Chaine.h"

// Attribute bits, as the stored settings and the callers know them.
constexpr uint32_t FILE_ATTR_READONLY = 0x01;
constexpr uint32_t FILE_ATTR_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTR_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTR_NORMAL = 0x80;

struct EFileFindData {
  uint32_t attributes = 0;
  // 100-nanosecond ticks since 1601-01-01 UTC.
  int64_t creationTime = 0;
  int64_t lastAccessTime = 0;
  int64_t lastWriteTime = 0;
  uint64_t size = 0;
  Chaine fileName;  // the last element as named on disk
};
