#include "management/maintenance/import/ImportDEEE.h"

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "management/maintenance/import/ImportCommande.h"
#include "dict/DEEE.h"

namespace {

// "Attention ! Il faut obligatoirement associer le champ 'Code' du barème à
// une colonne du fichier à importer..."
constexpr unsigned kImportDEEECode = 61390;

}  // namespace

bool ImportDEEE::CheckAssociations() {
  if (IsFieldImported(dict::DEEE::Code.id)) return true;
  ImportErreur(this, Texte(kImportDEEECode));
  return false;
}
