#include "register/till/CMvtCaisseModele.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

namespace {

int Decimales() { return EAppServices::CurrentDecimals().amounts; }

double Arrondi(double v) {
  RoundToDecimals(v, Decimales());
  return v;
}

Chaine Symbole() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return Chaine();
  CDevises devises;
  if (devises.GetEqual(0, societe + CSociete::kCodeDevise, CSociete::kTailleCodeDevise) < 0) return Chaine();
  return Chaine(static_cast<const char*>(devises.GetBuffer()) + CDevises::kSymbole, CDevises::kTailleSymbole, true);
}

}  // namespace

CMvtCaisseModele::CMvtCaisseModele(const ETimeStamp& maintenant) {
  ETimeStamp fin = maintenant;
  if (fin.IsNull()) fin.SetCurrent(1);
  // The float is the register's last initialisation, whenever it was.
  m_initial = STotauxCaisse::MontantInitial(Chaine(), ETimeStamp());
  m_totaux.Calculer(fin);
  CTypeMvtCaisse types(true);
  types.SetReadLinks(false);
  const uint8_t min = CTypeMvtCaisse::gEntree, max = CTypeMvtCaisse::gSortie;
  types.SetKeyRange(CTypeMvtCaisse::kCleGenre, &min, 1, &max, 1);
  for (long pos = types.GetFirst(CTypeMvtCaisse::kCleGenre); pos >= 0; pos = types.GetNext()) {
    const auto* t = static_cast<const uint8_t*>(types.GetBuffer());
    m_types.push_back({RecordGet<int32_t>(t, CTypeMvtCaisse::kIdType),
                       Chaine(reinterpret_cast<const char*>(t + CTypeMvtCaisse::kLibelle),
                              CTypeMvtCaisse::kTailleLibelle, true),
                       t[CTypeMvtCaisse::kGenre]});
  }
}

Chaine CMvtCaisseModele::TexteCaisse() const {
  Chaine texte;
  texte.Format("%.*f %s", Decimales(), Arrondi(GetCaisse()), Symbole().GetString());
  return texte;
}

int32_t CMvtCaisseModele::TypeParDefaut() const {
  for (const Type& t : m_types)
    if (t.genre == CTypeMvtCaisse::gEntree) return t.id;
  return 0;
}

int CMvtCaisseModele::Genre(int32_t id) const {
  CTypeMvtCaisse types;
  types.SetReadLinks(false);
  if (types.GetEqual(0, &id, 4) < 0) return -1;
  return static_cast<const uint8_t*>(types.GetBuffer())[CTypeMvtCaisse::kGenre];
}

void CMvtCaisseModele::Appliquer(int genre, double montant, int sens) {
  if (genre == CTypeMvtCaisse::gEntree) m_totaux.Especes += sens * montant;
  if (genre == CTypeMvtCaisse::gSortie) m_totaux.Especes -= sens * montant;
}

Chaine CMvtCaisseModele::MessageSortie(double montant) const {
  Chaine format, texte;
  format.LoadString(kSortieImpossible);
  texte.Format(format.GetString(), Decimales(), montant, Decimales(), Arrondi(GetCaisse()));
  return texte;
}

std::vector<CMvtCaisseModele::Ligne> CMvtCaisseModele::GetLignes() const {
  std::vector<Ligne> lignes;
  for (const auto& [numero, ligne] : m_lignes) lignes.push_back(ligne);
  return lignes;
}

CMvtCaisseModele::Resultat CMvtCaisseModele::EcrireLigne(long numero, int32_t type, double montant) {
  const auto existante = m_lignes.find(numero);
  const Ligne avant = existante != m_lignes.end() ? existante->second : Ligne();
  const int genreAvant = avant.montant != 0 ? Genre(avant.type) : -1;
  // The line's former effect is taken back while the new one is checked.
  Appliquer(genreAvant, avant.montant, -1);
  Resultat resultat = rAccepte;
  const int genre = Genre(type);
  if (montant == 0)
    resultat = rMontantNul;
  else if (genre < 0)
    resultat = rTypeInconnu;
  else if (genre == CTypeMvtCaisse::gSortie && Arrondi(GetCaisse() - montant) < 0)
    resultat = rSortieRefusee;
  if (resultat != rAccepte) {
    Appliquer(genreAvant, avant.montant, 1);
    return resultat;
  }
  Appliquer(genre, montant, 1);
  m_lignes[numero] = {type, montant};
  return rAccepte;
}

bool CMvtCaisseModele::SupprimerLigne(long numero) {
  const auto ligne = m_lignes.find(numero);
  if (ligne == m_lignes.end()) return false;
  const int genre = Genre(ligne->second.type);
  if (genre != CTypeMvtCaisse::gEntree && genre != CTypeMvtCaisse::gSortie) return false;
  Appliquer(genre, ligne->second.montant, -1);
  m_lignes.erase(ligne);
  return true;
}

bool CMvtCaisseModele::Valider(Chaine& message) {
  message.Empty();
  if (Arrondi(GetCaisse()) < 0) {
    Chaine format;
    format.LoadString(kResultatNegatif);
    message.Format(format.GetString(), Decimales(), Arrondi(GetCaisse()));
    return false;
  }
  if (m_lignes.empty()) return true;
  CMvtCaisse mouvements;
  if (!mouvements.StartTransaction()) return false;
  for (const auto& [numero, l] : m_lignes) {
    mouvements.InitBuffer();
    auto* m = static_cast<uint8_t*>(mouvements.GetBuffer());
    RecordPut<int32_t>(m, CMvtCaisse::kIdType, l.type);
    RecordPut<double>(m, CMvtCaisse::kMontant, l.montant);
    if (mouvements.Insert() < 0) {
      mouvements.AbortTransaction();
      return false;
    }
  }
  if (!mouvements.CloseTransaction()) {
    mouvements.AbortTransaction();
    return false;
  }
  m_lignes.clear();
  return true;
}
