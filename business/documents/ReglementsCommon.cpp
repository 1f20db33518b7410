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

bool NomsDevises::Lire(CDevises& devises, const Chaine& devise, Chaine& unite, Chaine& sousUnite) {
  if (devise.IsEmpty()) return false;
  const std::pair<uint64_t, uint64_t> stamp = devises.DataStamp();
  if (stamp != m_stamp || m_noms.size() >= kGardees) {
    m_noms.clear();
    m_stamp = stamp;
  }
  const std::string code(devise.GetString(), devise.GetLength());
  auto found = m_noms.find(code);
  if (found == m_noms.end()) {
    Noms noms;
    if (devises.GetEqual(0, devise.GetString(), devise.GetLength()) >= 0) {
      const auto* d = static_cast<const uint8_t*>(devises.GetBuffer());
      noms.connue = true;
      noms.unite = Texte(d, CDevises::kNomUnite, CDevises::kTailleNomUnite);
      noms.sousUnite = Texte(d, CDevises::kNomSousUnite, CDevises::kTailleNomUnite);
    }
    found = m_noms.emplace(code, std::move(noms)).first;
  }
  if (!found->second.connue) return false;
  unite = found->second.unite;
  sousUnite = found->second.sousUnite;
  return true;
}

bool MontantEnLettres(CDevises& devises, NomsDevises& noms, const Chaine& devise, double montant, int decimales,
                      Chaine& mots) {
  Chaine unite, sousUnite;
  if (!noms.Lire(devises, devise, unite, sousUnite)) return false;
  FormatAmountInWords(mots, montant, unite, sousUnite, decimales, false);
  return true;
}

bool MontantEnLettres(CDevises& devises, const Chaine& devise, double montant, int decimales, Chaine& mots) {
  NomsDevises noms;
  return MontantEnLettres(devises, noms, devise, montant, decimales, mots);
}

}  // namespace Reglements
