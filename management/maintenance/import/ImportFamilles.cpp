#include "management/maintenance/import/ImportFamilles.h"

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "dict/Famille.h"

namespace {

constexpr unsigned kImportFamillesCode = 7204;

}  // namespace

bool ImportFamilleArticle::CheckAssociations() {
  if (IsFieldImported(dict::Famille::Code.id)) return true;
  EAppServices::ShowTaskMessage(this, Texte(kImportFamillesCode), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return false;
}
