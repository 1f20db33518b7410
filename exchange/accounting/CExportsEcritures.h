#pragma once
// The packages whose files carry only entry lines, one line an entry: no
// chart of accounts and no journals (the base refuses them, errors 7 and
// 8). The sense of an entry is a credit of its credit when that is not 0,
// else a debit of its debit; a due date that is not a valid date prints
// as today.
#include <cstdint>

#include "exchange/accounting/CExportFichier.h"
#include "exchange/accounting/ExportsCompta.h"

// "Format Zelk", the maker's text format (writers 7 and 8): two header
// lines, then numbered comma-separated lines.
class CExportTEXTE : public CExportFichier {
 public:
  CExportTEXTE(const Chaine& chemin, const IdentiteExport& identite);
  bool EcrireEcriture(const EcritureExport& e) override;

 private:
  int32_t m_ligne = 0;
};

// "Format Expert" (writer 6).
class CExportEXPERT : public CExportFichier {
 public:
  using CExportFichier::CExportFichier;
  bool EcrireEcriture(const EcritureExport& e) override;

 private:
  int32_t m_ligne = 0;
};

// CCMX (writer 1).
class CExportCCMX : public CExportFichier {
 public:
  using CExportFichier::CExportFichier;
  bool EcrireEcriture(const EcritureExport& e) override;

 private:
  uint32_t m_ligne = 0;
};

// POMO (writer 11).
class CExportPOMO : public CExportFichier {
 public:
  using CExportFichier::CExportFichier;
  bool EcrireEcriture(const EcritureExport& e) override;
};

// API / APISOFT (writer 0): semicolon-separated.
class CExportAPI : public CExportFichier {
 public:
  using CExportFichier::CExportFichier;
  bool EcrireEcriture(const EcritureExport& e) override;
};

// COTE OUEST (writer 5): semicolon-separated "EC" records.
class CExportCOTEOUEST : public CExportFichier {
 public:
  using CExportFichier::CExportFichier;
  bool EcrireEcriture(const EcritureExport& e) override;
};

// CIEL (writer 3): fixed-width lines of 137 characters; the lines of one
// balanced group share a movement number.
class CExportCIEL : public CExportFichier {
 public:
  using CExportFichier::CExportFichier;
  bool EcrireEcriture(const EcritureExport& e) override;

 private:
  uint32_t m_mouvement = 1;
  double m_solde = 0;
};
