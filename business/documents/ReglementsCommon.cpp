#include "business/documents/ReglementsCommon.h"

#include <algorithm>
#include <string>
#include <utility>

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

bool LireStockees(EDataTable& table, std::vector<std::vector<uint8_t>>& records) {
  records.clear();
  const size_t taille = static_cast<size_t>(table.GetSizeBuffer());
  std::vector<std::pair<std::pair<std::string, long>, std::vector<uint8_t>>> lus;
  const bool ok = table.VisitStored([&](long pos, const uint8_t* r, const void* cle, int tailleCle) {
    if (table.PassesFilterAt(r))
      lus.push_back({{std::string(static_cast<const char*>(cle), static_cast<size_t>(tailleCle)), pos},
                     std::vector<uint8_t>(r, r + taille)});
    return true;
  });
  if (!ok) return false;
  std::sort(lus.begin(), lus.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  records.reserve(lus.size());
  for (auto& lu : lus) records.push_back(std::move(lu.second));
  return true;
}

}  // namespace Reglements
