#include "data/EFiltersAchat.h"

#include "framework/orvasse/ESchema.h"

namespace {

// The purchase filters' own file in the dossier's data folder, so that they
// never mix with the filters of the sales side.
Chaine PurchaseFile() {
  ESchema* schema = ESchema::GetCurrent();
  if (!schema || schema->GetPathFile().IsEmpty()) return Chaine();
  Chaine path = schema->GetPathFile();
  path.AppendPath(EFiltersAchat::kFileName);
  return path;
}

}  // namespace

EFiltersAchat::EFiltersAchat() : EFilters(kDicoId, PurchaseFile().GetString(), 3, 0, false) {}
