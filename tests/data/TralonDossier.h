#pragma once
// A dossier of the program's dictionary ("tralon.dic" of the build) in a
// temporary folder of its own, made the current schema while it lives.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"

class TralonDossier {
 public:
  TralonDossier() {
    char name[] = "/tmp/tralon-XXXXXX";
    m_folder = mkdtemp(name);
    m_open = m_dico.Load(TRALON_DIC) && m_schema.Open(&m_dico, m_folder.c_str(), true);
    ESchema::SetCurrent(&m_schema);
  }
  ~TralonDossier() {
    ESchema::SetCurrent(nullptr);
    m_schema.Close();
    std::filesystem::remove_all(m_folder);
  }
  bool IsOpen() const { return m_open; }
  ESchema* Schema() { return &m_schema; }
  DDicoHandler* Dico() { return &m_dico; }
  const std::string& Folder() const { return m_folder; }

 private:
  std::string m_folder;
  DDicoHandler m_dico;
  ESchema m_schema;
  bool m_open = false;
};
