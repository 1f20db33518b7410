#pragma once
// A dossier written at the old layout of the reorganisation tests.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

#include "ReOrgDictionary.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"

namespace reorg {

class Folder {
 public:
  Folder() {
    char name[] = "/tmp/reorg-XXXXXX";
    m_path = mkdtemp(name);
  }
  ~Folder() { std::filesystem::remove_all(m_path); }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

inline void PutInt(void* record, int offset, int32_t value) {
  std::memcpy(static_cast<char*>(record) + offset, &value, 4);
}
inline int32_t GetInt(const void* record, int offset) {
  int32_t value;
  std::memcpy(&value, static_cast<const char*>(record) + offset, 4);
  return value;
}
inline void PutString(void* record, int offset, int width, const std::string& text) {
  std::memset(static_cast<char*>(record) + offset, 0, width);
  std::memcpy(static_cast<char*>(record) + offset, text.data(), std::min<size_t>(text.size(), width));
}
inline std::string GetString(const void* record, int offset, int width) {
  const char* p = static_cast<const char*>(record) + offset;
  return std::string(p, strnlen(p, width));
}

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A dossier written at the old layout: `clients` customers "C<n>" with a
// balance of n and a memo (and 1000 + n in the dossier's own field), three
// countries. With `sub`, the data folder is that sub-folder of the
// dossier's folder.
class OldDossier {
 public:
  explicit OldDossier(int clients, bool ownField = false, const std::string& sub = std::string())
      : m_data(sub.empty() ? m_folder.Path() : m_folder.Path() + "/" + sub) {
    std::filesystem::create_directories(m_data);
    OldLayout(m_dico, ownField);
    m_dico.Save(0, (Folder() + "/tralon.dic").c_str(), 0);
    ESchema schema;
    m_ok = schema.Open(&m_dico, Folder().c_str(), true);
    EDataTable client(kClient, &schema), pays(kPays, &schema);
    for (int i = 0; m_ok && i < clients; ++i) {
      client.InitBuffer();
      PutString(client.GetBuffer(), 0, 10, "C" + std::to_string(i));
      PutString(client.GetBuffer(), 10, 20, "Nom " + std::to_string(i));
      PutInt(client.GetBuffer(), 30, i);
      PutInt(client.GetBuffer(), 34, 100 + i);
      if (ownField) PutInt(client.GetBuffer(), 46, 1000 + i);
      const std::string memo = "memo " + std::to_string(i);
      client.SetBlobValue(1005, memo.data(), memo.size());
      m_ok = client.Insert() >= 0;
    }
    for (const char* code : {"FR", "BE", "CH"}) {
      pays.InitBuffer();
      PutString(pays.GetBuffer(), 0, 4, code);
      PutString(pays.GetBuffer(), 4, 20, code);
      m_ok = m_ok && pays.Insert() >= 0;
    }
  }
  bool IsOk() const { return m_ok; }
  // The data folder, and the dossier's folder above it.
  const std::string& Folder() const { return m_data; }
  const std::string& Root() const { return m_folder.Path(); }
  std::string Dictionary() const { return Folder() + "/tralon.dic"; }

 private:
  reorg::Folder m_folder;
  std::string m_data;
  DDicoHandler m_dico;
  bool m_ok = false;
};


}  // namespace reorg
