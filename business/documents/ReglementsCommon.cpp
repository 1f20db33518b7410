#include "business/documents/ReglementsCommon.h"

#include "business/company/CSociete.h"
#include "data/EAppServices.h"

namespace Reglements {

Chaine Texte(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}

void Ecrire(uint8_t* r, int offset, int taille, const Chaine& texte) {
  texte.CopyToBuffer(reinterpret_cast<char*>(r + offset), taille);
}

int Decimales() { return EAppServices::CurrentDecimals().amounts; }

Chaine DeviseSociete() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? Texte(societe, CSociete::kCodeDevise, CSociete::kTailleCodeDevise) : Chaine();
}

}  // namespace Reglements
