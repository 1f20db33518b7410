#pragma once
// The COALA packages: "Format COALA - Comptabilité Version 2.4" (writer 4),
// a text of titled sections, and "Interface Expert (COALA)" (writer 9),
// semicolon-separated. Both write their header once the dossier name is
// set and the fiscal year's dates are valid, and only once.
#include "exchange/accounting/CExportSections.h"

// Writer 4: accounts from its creation, then "JOURNAUX" and "ECRITURES",
// each title written when its section opens. Fields are separated by a
// blank: a blank inside an unquoted field becomes '_'.
class CExportCOALA : public CExportSections {
 public:
  explicit CExportCOALA(const Chaine& chemin) : CExportSections(chemin, kComptes) {}
  bool EcrireCompte(const CompteExport& c) override;
  bool EcrireJournal(const JournalExport& j) override;
  bool EcrireEcriture(const EcritureExport& e) override;

 protected:
  void Debuter() override;

 private:
  bool Titre(const char* titre);
  bool m_entete = false;
};

// Writer 9: a six-line header, accounts and entries; no journals (error 8).
class CExportCoalaExpert : public CExportSections {
 public:
  explicit CExportCoalaExpert(const Chaine& chemin) : CExportSections(chemin, kSansSection) {}
  bool EcrireCompte(const CompteExport& c) override;
  bool EcrireEcriture(const EcritureExport& e) override;

 protected:
  void Debuter() override;
};
