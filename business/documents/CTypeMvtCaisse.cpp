#include "business/documents/CTypeMvtCaisse.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/documents/CMvtCaisse.h"
#include "data/EAppServices.h"

namespace {

void EcrireTexteTypeMvtCaisse(uint8_t* r, int offset, int taille, const Chaine& texte) {
  std::memset(r + offset, 0, taille);
  std::memcpy(r + offset, texte.GetString(), std::min(texte.GetLength(), taille - 1));
}

}  // namespace

CTypeMvtCaisse::CTypeMvtCaisse(bool creerDefauts) : GDataTable(kTableId) {
  if (creerDefauts && GetBuffer() && GetNbTotalDatas(true) == 0) {
    CreerTypesDefaut();
    SetKeyRange(0, nullptr, 0, nullptr, 0);
    GetFirst(0);
  }
}

Chaine CTypeMvtCaisse::GetLibelleGenre(uint8_t genre) {
  switch (genre) {
    case gInitialisation:
      return Texte(kTexteInitialisation);
    case gEntree:
      return Texte(kTexteEntree);
    case gSortie:
      return Texte(kTexteSortie);
    case gEcart:
      return Texte(kTexteEcart);
    default:
      return Chaine();
  }
}

bool CTypeMvtCaisse::ExisteType(uint8_t genre, const Chaine* libelle) {
  uint8_t cle[kTailleCleGenre] = {genre};
  int longueur = 1;
  if (libelle) {
    std::memcpy(cle + 1, libelle->GetString(), std::min(libelle->GetLength(), kTailleLibelle - 1));
    longueur = kTailleCleGenre;
  }
  SetKeyRange(kCleGenre, cle, longueur, cle, longueur);
  const bool existe = GetFirst() >= 0;
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  return existe;
}

bool CTypeMvtCaisse::InsererType(uint8_t genre, const Chaine& libelle) {
  InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  r[kGenre] = genre;
  EcrireTexteTypeMvtCaisse(r, kLibelle, kTailleLibelle, libelle);
  return Insert() >= 0;
}

bool CTypeMvtCaisse::CreerTypesDefaut() {
  if (!StartTransaction()) return false;
  for (uint8_t genre : {gEntree, gSortie, gInitialisation}) {
    if (ExisteType(genre, nullptr)) continue;
    if (!InsererType(genre, GetLibelleGenre(genre))) {
      AbortTransaction();
      return false;
    }
  }
  return CloseTransaction();
}

bool CTypeMvtCaisse::CreerTypeEcart(unsigned stringId) {
  const Chaine libelle = Texte(stringId);
  return ExisteType(gEcart, &libelle) || InsererType(gEcart, libelle);
}

void CTypeMvtCaisse::CalcExtensions() {
  GDataTable::CalcExtensions();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (r) EcrireTexteTypeMvtCaisse(r, kLibelleGenre, kTailleLibelleGenre, GetLibelleGenre(r[kGenre]));
}

bool CTypeMvtCaisse::IsInFilter() {
  if (GetFilterKind() != kFiltreEntreesSorties) return true;
  const uint8_t genre = static_cast<const uint8_t*>(GetBuffer())[kGenre];
  return genre != gInitialisation && genre != gEcart;
}

bool CTypeMvtCaisse::PeutSupprimer(QWidget* parent, bool signaler) {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r) return false;
  CMvtCaisse mouvements;
  mouvements.SetReadLinks(false);
  mouvements.SetKeyRange(CMvtCaisse::kCleType, r + kIdType, 4, r + kIdType, 4);
  if (mouvements.GetFirst() < 0) return true;
  if (parent && signaler) {
    Chaine texte;
    texte.Format(Texte(kTypeUtilise).GetString(),
                 Chaine(reinterpret_cast<const char*>(r + kLibelle), kTailleLibelle, true).GetString());
    EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
  }
  return false;
}

TRALON_TABLE_CLASS(CTypeMvtCaisse);
