#include "framework/mulvane/EMulvane.h"

#include "base/Chaine.h"
#include "data/EAppServices.h"

const char* EMulvane::TexteNonInstalle() { return "Le produit d'échange avec l'expert-comptable Mulvane n'est pas installé sur ce poste."; }

bool EMulvane::ShowInstallationMsg(QWidget* parent) {
  EAppServices::ShowTaskMessage(parent, Chaine(TexteNonInstalle()), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconInformation, 0);
  return false;
}
