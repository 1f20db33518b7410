#include "ui/controls/EEditCombos.h"

#include "dict/ArtFourn.h"
#include "dict/Representant.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/qt/QtText.h"

#include <cstring>
#include <vector>

EEditComboArtFourn::EEditComboArtFourn(int id, QWidget* parent) : GEditCombo(id, parent) {
  SetDefaultSortKey(dict::ArtFourn::RefFournisseur.id);
}

EEditComboClientPiece::EEditComboClientPiece(int id, QWidget* parent, uint8_t documentType)
    : GEditCombo(id, parent), m_documentType(documentType) {}

bool EEditGamme::InitCombo(uint32_t variable) { return InitComboOnKey(*this, m_axisTable, 0, variable, false); }

bool EEditGamme::InitComboAtLast(uint32_t variable) { return InitComboOnKey(*this, m_axisTable, 0, variable, true); }

namespace {

// The variable shown for `key` of `table`: `variable` when the table has
// it, else the first field of the key.
uint32_t ShownVariable(uint32_t table, int key, uint32_t variable) {
  ESchema* schema = ESchema::GetCurrent();
  auto* rubric = schema && schema->GetDico() ? dynamic_cast<DRubricTable*>(schema->GetDico()->GetItem(table)) : nullptr;
  if (!rubric) return 0;
  if (rubric->FindVariable(variable)) return variable;
  const DKey* desc = rubric->GetKey(key);
  if (!desc || desc->GetNbSegments() == 0 || !desc->GetSegment(0).variable) return 0;
  return desc->GetSegment(0).variable->GetAccelerator();
}

}  // namespace

bool InitComboOnKey(EEditCombo& combo, uint32_t table, int key, uint32_t variable, bool atLast) {
  const uint32_t shown = ShownVariable(table, key, variable);
  if (shown == 0 || !combo.Init(table, key, -1, shown)) return false;
  if (atLast) combo.SetData(combo.GetData()->GetLast(key));
  return true;
}

namespace {

bool InitFlagged(EEditCombo& combo, bool atLast) {
  constexpr int kKey = dict::Representant::Key2.number;
  if (!InitComboOnKey(combo, dict::Representant::kTableId, kKey, dict::Representant::Code.id, false)) return false;
  const char flag = 1;
  static_assert(dict::Representant::DisponiblePDA.width == sizeof flag);
  combo.SetSegment(&flag, sizeof flag, true, false);
  if (atLast) combo.SetData(combo.GetData()->GetLast(kKey));
  return true;
}

}  // namespace

bool InitComboRepresentantFlagged(EEditCombo& combo) { return InitFlagged(combo, false); }

bool InitComboRepresentantFlaggedAtLast(EEditCombo& combo) { return InitFlagged(combo, true); }

Chaine NomClientOuFamille(EEditCombo& combo, bool familles) {
  EDataTable* table = combo.GetData();
  const Chaine code = FromQString(combo.text());
  const int largeur = familles ? dict::FamCli::Code.width : dict::Client::Code.width;
  std::vector<char> cle(static_cast<size_t>(largeur), 0);
  std::strncpy(cle.data(), code.GetString(), static_cast<size_t>(largeur) - 1);
  if (!table || code.IsEmpty() || table->GetEqual(0, cle.data(), largeur) < 0) return Chaine();
  const auto* r = static_cast<const char*>(table->GetBuffer());
  const int offset = familles ? dict::FamCli::Libelle.offset : dict::Client::Nom.offset;
  const int taille = familles ? dict::FamCli::Libelle.width : dict::Client::Nom.width;
  return Chaine(r + offset, taille, true);
}
