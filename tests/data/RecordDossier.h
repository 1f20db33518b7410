#pragma once
// A dossier of a small test dictionary in a temporary folder of its
// own, made the current schema while it lives.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"

class RecordDossier {
 public:
  // A dossier of `dictionary`, the record tests' by default.
  explicit RecordDossier(const char* dictionary = RECORDS_DICTIONARY) {
    char name[] = "/tmp/records-XXXXXX";
    m_folder = mkdtemp(name);
    m_open = m_dico.Load(dictionary) && m_schema.Open(&m_dico, m_folder.c_str(), true);
    ESchema::SetCurrent(&m_schema);
  }
  ~RecordDossier() {
    ESchema::SetCurrent(nullptr);
    m_schema.Close();
    std::filesystem::remove_all(m_folder);
  }
  bool IsOpen() const { return m_open; }
  ESchema* Schema() { return &m_schema; }

 private:
  std::string m_folder;
  DDicoHandler m_dico;
  ESchema m_schema;
  bool m_open = false;
};
