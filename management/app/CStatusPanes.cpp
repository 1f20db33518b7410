#include "management/app/CStatusPanes.h"

#include <cstring>

#include "base/StringText.h"
#include "business/company/CSociete.h"

namespace {

enum { kIndexBuilding = 2764, kSmsSending = 2771, kDossierIn = 5100 };

// A text field of the company record.
Chaine Field(const uint8_t* record, int offset, int size) {
  const char* start = reinterpret_cast<const char*>(record + offset);
  return Chaine(start, static_cast<int>(strnlen(start, size)));
}

}  // namespace

Chaine BuildWorkLine(const CWorkLineInputs& in) {
  if (in.indexBuilding) return Texte(kIndexBuilding);
  if (in.smsSending && !in.frontOffice) return Texte(kSmsSending);
  if (!in.printState.IsEmpty()) return in.printState;
  if (!in.societe) return Chaine();
  const Chaine currency = Field(in.societe, CSociete::kLibelleDevise, CSociete::kTailleLibelleDevise);
  if (currency.IsEmpty()) return Chaine();
  Chaine line;
  const Chaine defaultCode = Field(in.societe, CSociete::kDepotDefaut, CSociete::kNomDepotDefaut - CSociete::kDepotDefaut);
  if (in.depots && in.depots->size() >= 3 && !defaultCode.IsEmpty()) {
    Chaine name = Field(in.societe, CSociete::kNomDepotDefaut, CSociete::kTailleNomDepot);
    const Chaine code = in.currentDepot.Left(5);
    if (!code.IsEmpty())
      for (const CTralonApp::DepotCacheEntry& entry : *in.depots)
        if (!entry.code.IsEmpty() && entry.code == code) {
          name = entry.name;
          break;
        }
    line = " <" + in.currentDepot + " " + name + "> ";
  }
  Chaine dossier;
  dossier.Format(Texte(kDossierIn).GetString(), currency.GetString());
  return line + dossier;
}

Chaine RotateMarquee(const Chaine& text) {
  if (text.GetLength() < 2) return text;
  return text.Mid(1, text.GetLength() - 1) + text.Left(1);
}
