#include "business/documents/ReglementsCommon.h"

#include "base/AmountInWords.h"
#include "business/company/CDevises.h"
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

bool MontantEnLettres(CDevises& devises, const Chaine& devise, double montant, int decimales, Chaine& mots) {
  Chaine unite, sousUnite;
  if (!devises.GetNomsUnites(devise, unite, sousUnite)) return false;
  FormatAmountInWords(mots, montant, unite, sousUnite, decimales, false);
  return true;
}

}  // namespace Reglements
