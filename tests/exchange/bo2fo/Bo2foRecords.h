#pragma once
// What the tests of the register export and import share: records put into
// the tables as raw bytes, and the entries of an archive read back.
#include <sodium.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/ZipEntries.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DLayout.h"

namespace bo2fo_records {

inline void Put(uint8_t* r, const DFieldLayout& field, const char* text) {
  std::memset(r + field.offset, 0, static_cast<size_t>(field.width));
  std::memcpy(r + field.offset, text, std::min<size_t>(std::strlen(text), static_cast<size_t>(field.width) - 1));
}

inline long Insert(int table, const std::function<void(uint8_t*)>& fill) {
  GDataTable t(table);
  t.InitBuffer();
  fill(static_cast<uint8_t*>(t.GetBuffer()));
  return t.Insert();
}

// The entries of a zip archive, by name, in order.
inline std::vector<std::pair<std::string, std::string>> Entries(const std::string& path) { return ZipArchiveEntries(path); }

inline std::string Decode64(const std::string& text) {
  std::string bytes(text.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                        nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return {};
  bytes.resize(length);
  return bytes;
}

}  // namespace bo2fo_records
