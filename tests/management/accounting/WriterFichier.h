#pragma once
// A package writer of the tests: one line per entry, its journal and its
// account, written to its file when it ends well (the test says whether
// it does); nothing otherwise.
#include <fstream>
#include <string>

#include "business/accounting/CExportComptaExpert.h"

class WriterFichier : public CExportComptaExpert {
 public:
  WriterFichier(const Chaine& chemin, bool reussit) : m_chemin(chemin.GetString()), m_reussit(reussit) {}
  bool EcrireEcriture(const EcritureExport& e) override {
    m_lignes += std::string(e.journal) + " " + e.compte + "\n";
    return true;
  }
  bool Terminer() override {
    if (!m_reussit) return false;
    std::ofstream(m_chemin) << m_lignes;
    return true;
  }

 private:
  std::string m_chemin;
  std::string m_lignes;
  bool m_reussit;
};

