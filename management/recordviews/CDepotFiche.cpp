#include "management/recordviews/CDepotFiche.h"

#include "base/Chaine.h"
#include "business/catalogue/CDepot.h"

void CDepotFiche::AvantEcriture(uint8_t* record, long position) {
  m_principalDemande = false;
  if (!record[CDepot::kDepotPrincipal]) return;
  CDepot depots;
  if (position != -1 && depots.GetFirstDepotPrincipal() == position) return;
  m_principalDemande = true;
  record[CDepot::kDepotPrincipal] = 0;
}

bool CDepotFiche::ApresEcriture(CDepot& depots, long position, uint8_t* record) {
  if (!m_principalDemande) return true;
  m_principalDemande = false;
  const Chaine code(reinterpret_cast<const char*>(record + CDepot::kCode), CDepot::kCodeSize, true);
  bool done = false;
  const Chaine former = depots.SetDepotPrincipal(position, &done);
  if (!done) return false;
  record[CDepot::kDepotPrincipal] = 1;
  if (former != code && CDepot::IsMultiDepots() && m_recalcul) m_recalcul();
  return true;
}
