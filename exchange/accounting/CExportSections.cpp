#include "exchange/accounting/CExportSections.h"

bool CExportSections::EntrerComptes() {
  if (m_section == kComptes) return true;
  FixerDerniereErreurExportCompta(kCompteHorsSection);
  return false;
}

bool CExportSections::EntrerJournaux(bool& ouverte) {
  ouverte = m_section == kComptes;
  if (ouverte) m_section = kJournaux;
  if (m_section == kJournaux) return true;
  FixerDerniereErreurExportCompta(kJournalHorsSection);
  return false;
}

bool CExportSections::EntrerEcritures(bool& ouverte) {
  ouverte = m_section == kComptes || m_section == kJournaux;
  if (ouverte) m_section = kEcritures;
  if (m_section == kEcritures) return true;
  FixerDerniereErreurExportCompta(kEcritureHorsSection);
  return false;
}
