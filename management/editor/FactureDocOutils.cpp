#include "management/editor/FactureDocOutils.h"

#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EDataTable.h"

namespace facture {

int Message(QWidget* parent, unsigned id, int buttons, int icon, const Chaine& argument) {
  Chaine texte;
  if (argument.IsEmpty())
    texte.LoadString(id);
  else
    texte.FormatId(id, argument);
  return EAppServices::ShowTaskMessage(parent, texte, buttons, Chaine(), icon, 0);
}

CSociete* Societe() {
  EAppServices* app = EAppServices::Get();
  return app ? dynamic_cast<CSociete*>(app->GetSociete()) : nullptr;
}

bool EstFacture(uint8_t type) { return type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur; }

uint32_t TableTiers(uint8_t type) { return TypePiece::IsAchat(type) ? dict::Fourn::kTableId : dict::Client::kTableId; }

long LireTiers(EDataTable& tiers, const uint8_t* entete) {
  if (!entete[CPiece::kCodeTiers]) return -1;
  char code[CPiece::kTailleCodeTiers] = {};
  std::memcpy(code, entete + CPiece::kCodeTiers, CPiece::kTailleCodeTiers - 1);
  return tiers.GetEqual(0, code, CPiece::kTailleCodeTiers);
}

}  // namespace facture
