#include "management/editor/CReceptionPartielleDlg.h"

#include "dict/Ligne.h"

Chaine CReceptionPartielleDlg::TitreColonne(uint32_t column) const {
  Chaine titre;
  if (column == dict::Ligne::QteSoldee.id) titre.LoadString(IDS_QTE_A_RECEPTIONNER);
  else if (column == dict::Ligne::QteLivree.id) titre.LoadString(IDS_QTE_RECEPTIONNEE);
  return titre;
}
