#pragma once
// CExportSections: a package file written as an ordered series of
// sections: header, accounts, journals, entries. The first journal closes
// the accounts, the first entry whatever is open; a closed section never
// reopens, and what comes out of its order is refused (errors 4, 5, 6)
// and writes nothing.
#include "exchange/accounting/CExportFichier.h"

class CExportSections : public CExportFichier {
 public:
  enum Section { kSansSection, kComptes, kJournaux, kEcritures };

  CExportSections(const Chaine& chemin, Section initiale) : CExportFichier(chemin), m_section(initiale) {}

 protected:
  Section SectionOuverte() const { return m_section; }
  // The header opens the accounts; false when a section has begun.
  bool OuvrirComptes() {
    if (m_section != kSansSection) return false;
    m_section = kComptes;
    return true;
  }
  // Whether a record may be written now, its section opened if need be,
  // with `ouverte` telling that it just was; false with its error.
  bool EntrerComptes();
  bool EntrerJournaux(bool& ouverte);
  bool EntrerEcritures(bool& ouverte);

 private:
  Section m_section;
};
