#include "business/documents/CLigDesc.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/documents/CLigne.h"
#include "data/EAppServices.h"

CLigDesc::CLigDesc() : GDataTable(kTableId) { ReadBlobs(true); }

CLigDesc::CLigDesc(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false) { ReadBlobs(true); }

long CLigDesc::ChercherDescription(const CLigne& ligne) {
  return GetEqual(0, ligne.GetBuffer(), CLigne::kTailleCle);
}

long CLigDesc::SupprimerDescription(const CLigne& ligne) {
  const long pos = ChercherDescription(ligne);
  if (pos < 0) return -1;
  return DeleteOne(pos) ? pos : -1;
}

long CLigDesc::EcrireDescription(const CLigne& ligne) {
  if (ChercherDescription(ligne) >= 0 && !DeleteOne(GetCurrent())) return -1;
  if (ligne.GetDescription().empty() || EAppServices::CurrentMajDonneesEnCours()) return -1;
  InitBuffer();
  std::memcpy(GetBuffer(), ligne.GetBuffer(), CLigne::kTailleCle);
  const std::string& texte = ligne.GetDescription();
  if (!SetBlobValue(kVarDescription, texte.data(), texte.size())) return -1;
  return Insert();
}

std::string CLigDesc::GetTexte() {
  std::string texte;
  GetBlobValue(kVarDescription, texte);
  return texte;
}

TRALON_TABLE_CLASS(CLigDesc);
