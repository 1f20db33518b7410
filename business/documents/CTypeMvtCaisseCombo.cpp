// The kinds a user may give a cash-movement type.
#include <QComboBox>

#include "business/documents/CTypeMvtCaisse.h"
#include "framework/qt/QtText.h"

void CTypeMvtCaisse::RemplirComboGenres(QComboBox* combo) {
  if (!combo) return;
  for (uint8_t genre : {gEntree, gSortie}) combo->addItem(ToQString(GetLibelleGenre(genre)), genre);
}
