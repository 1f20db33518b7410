#include "management/maintenance/import/ImportFamilles.h"

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "management/maintenance/import/ImportCommande.h"
#include "dict/Famille.h"

namespace {

constexpr unsigned kImportFamillesCode = 7204;

}  // namespace

bool ImportFamilleArticle::CheckAssociations() {
  if (IsFieldImported(dict::Famille::Code.id)) return true;
  ImportErreur(this, Texte(kImportFamillesCode));
  return false;
}
