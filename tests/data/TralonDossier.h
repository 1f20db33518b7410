#pragma once
// A dossier of the program's dictionary (a copy of "tralon.dic" of the
// build), made the current schema while it lives: in a temporary folder of
// its own, or in a given folder that outlives it. A process that forks opens the
// dossier again after the fork, so that each process has its own
// connection and locks.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/tralon-data-XXXXXX";
    m_path = mkdtemp(name);
  }
  ~TempFolder() { std::filesystem::remove_all(m_path); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

class TralonDossier {
 public:
  TralonDossier() : m_owner(true) {
    char name[] = "/tmp/tralon-XXXXXX";
    m_folder = mkdtemp(name);
    Open(true);
  }
  // The dossier of `folder`, made there first with `create`.
  TralonDossier(const std::string& folder, bool create) : m_folder(folder) { Open(create); }
  ~TralonDossier() {
    ESchema::SetCurrent(nullptr);
    m_schema.Close();
    if (m_owner) std::filesystem::remove_all(m_folder);
  }
  TralonDossier(const TralonDossier&) = delete;
  TralonDossier& operator=(const TralonDossier&) = delete;

  bool IsOpen() const { return m_open; }
  ESchema* Schema() { return &m_schema; }
  DDicoHandler* Dico() { return &m_dico; }
  const std::string& Folder() const { return m_folder; }

 private:
  // The dossier's dictionary is a copy of the build's of its own: what a
  // test or the code under test saves into it (the decimals of an import)
  // never reaches the build's file that the other test processes load.
  void Open(bool create) {
    std::error_code error;
    const std::string copy = m_dictionary.Path() + "/tralon.dic";
    std::filesystem::copy_file(TRALON_DIC, copy, std::filesystem::copy_options::overwrite_existing, error);
    m_open = !error && m_dico.Load(copy.c_str()) && m_schema.Open(&m_dico, m_folder.c_str(), create);
    ESchema::SetCurrent(&m_schema);
  }

  std::string m_folder;
  TempFolder m_dictionary;
  bool m_owner = false;
  DDicoHandler m_dico;
  ESchema m_schema;
  bool m_open = false;
};
