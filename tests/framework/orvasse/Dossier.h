#pragma once
// A dossier of the test dictionary in a temporary folder of its own.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"

class TestFolder {
 public:
  TestFolder() {
    char name[] = "/tmp/orvasse-XXXXXX";
    m_path = mkdtemp(name);
  }
  ~TestFolder() { std::filesystem::remove_all(m_path); }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// The dictionary and the open schema of a dossier.
class Dossier {
 public:
  explicit Dossier(const std::string& folder, bool create = true) {
    m_loaded = m_dico.Load(TEST_DICTIONARY);
    m_open = m_loaded && m_schema.Open(&m_dico, folder.c_str(), create);
  }
  bool IsOpen() const { return m_open; }
  ESchema* Schema() { return &m_schema; }
  DDicoHandler& Dico() { return m_dico; }

 private:
  DDicoHandler m_dico;
  ESchema m_schema;
  bool m_loaded = false;
  bool m_open = false;
};

// Fields of the record buffer.
template <typename T>
void Put(void* record, int offset, T value) {
  std::memcpy(static_cast<char*>(record) + offset, &value, sizeof(T));
}
template <typename T>
T Get(const void* record, int offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof(T));
  return value;
}
inline void PutText(void* record, int offset, int width, const char* text) {
  std::memset(static_cast<char*>(record) + offset, 0, width);
  std::memcpy(static_cast<char*>(record) + offset, text, std::min<size_t>(std::strlen(text), width));
}
inline std::string GetText(const void* record, int offset, int width) {
  const char* p = static_cast<const char*>(record) + offset;
  return std::string(p, strnlen(p, width));
}

// Offsets of the test tables.
namespace sample {
enum { id = 100, size = 120, code = 0, name = 11, i8 = 31, u8 = 32, i16 = 33, u16 = 35, i32 = 37, u32 = 41,
       i64 = 45, u64 = 53, dbl = 61, flt = 69, day = 73, hour = 77, d32 = 81, d64 = 85, cur = 93, memo = 101,
       grp = 109, ref = 111 };
}
namespace family {
enum { id = 200, size = 40, code = 0, label = 6 };
}
namespace line {
enum { id = 300, size = 48, family = 0, number = 6, qty = 8, price = 16, since = 24, at = 28, count = 32 };
}
// Records numbered by the engine (key 0), by a code of their own (key 1).
namespace counter {
enum { id = 210, size = 10, number = 0, code = 4 };
}
