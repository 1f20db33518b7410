#include "framework/mulvane/EMulvane.h"

const char* EMulvane::TexteNonInstalle() {
  return "Le produit d'échange avec l'expert-comptable Mulvane n'est pas installé sur ce poste.";
}

bool EMulvane::ShowInstallationMsg(const std::function<void(const char* texte)>& dire) {
  if (dire) dire(TexteNonInstalle());
  return false;
}
