#include "management/maintenance/import/ImportArtMaster.h"

#include "base/StringText.h"
#include "dict/ArtMaster.h"
#include "management/maintenance/import/ImportCommande.h"

namespace {
// "Attention ! Il faut obligatoirement associer le champ 'Code' ..."
constexpr unsigned kImpMasterCodeAbsent = 53350;
}  // namespace

bool ImportArtMaster::CheckAssociations() {
  if (IsFieldImported(dict::ArtMaster::CodeArtMaster.id)) return true;
  ImportErreur(this, Texte(kImpMasterCodeAbsent));
  return false;
}
