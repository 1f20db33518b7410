#include "management/statpages/StatPages.h"

#include "management/statpages/CArtEtatStock.h"
#include "management/statpages/CArtStat.h"
#include "management/statpages/CCliStats.h"

bool RafraichirStatistiques(QWidget* page) {
  if (auto* stat = dynamic_cast<CStatStockPage*>(page)) return stat->OnSetActive();
  if (auto* etat = dynamic_cast<CEtatStockPage*>(page)) return etat->OnSetActive();
  if (auto* ca = dynamic_cast<CStatCAPage*>(page)) return ca->OnSetActive();
  return false;
}
