#include "management/maintenance/copy/CopieSourceDossier.h"

#include <cstring>

#include "base/Path.h"
#include "business/company/CSociete.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"

namespace {

// The files whose fields must match, in the order they are compared.
constexpr uint32_t kCopieTablesComparees[] = {1116, 1190, 1427, 2118, 2005, 1818, 10628};

DRubricTable* CopieTable(const DDicoHandler& dico, uint32_t id) {
  DDicoBase* item = dico.GetItem(id);
  return item && item->GetKind() == DDicoBase::kindTable ? static_cast<DRubricTable*>(item) : nullptr;
}

uint16_t CopieLireU16(const uint8_t* record, int offset) {
  uint16_t value = 0;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

// The currency and the variant axes of the two company records.
CopieSourceDossier::Refus CopieComparerSocietes(const uint8_t* source, const uint8_t* cible) {
  namespace S = dict::Societe;
  const auto* devSource = reinterpret_cast<const char*>(source + S::CodeDevise.offset);
  const auto* devCible = reinterpret_cast<const char*>(cible + S::CodeDevise.offset);
  if (strncmp(devSource, devCible, S::CodeDevise.width) != 0) return CopieSourceDossier::refusDevise;
  const uint16_t nbSource = CopieLireU16(source, S::NbGammes.offset);
  if (nbSource == 0) return CopieSourceDossier::refusAucun;
  // The record holds three axes: a source claiming more is not comparable.
  constexpr int kMaxGammes = (S::LgGamme3.offset - S::LgGamme1.offset) / S::LgGamme1.width + 1;
  if (nbSource > kMaxGammes || nbSource != CopieLireU16(cible, S::NbGammes.offset))
    return CopieSourceDossier::refusGammes;
  for (int i = 0; i < nbSource; ++i) {
    const int offset = S::LgGamme1.offset + i * S::LgGamme1.width;
    if (CopieLireU16(source, offset) != CopieLireU16(cible, offset)) return CopieSourceDossier::refusGammes;
  }
  return CopieSourceDossier::refusAucun;
}

}  // namespace

CopieSourceDossier::Refus CopieSourceDossier::Verifier(const DDicoHandler& cible, const Chaine& dossierSource,
                                                       const uint8_t* societeCible) {
  DDicoHandler source;
  // A dictionary that does not load says nothing of the source's data:
  // copying from it would read records in an unknown layout.
  if (dossierSource.IsEmpty() || !source.Load(CombinePath(dossierSource, ESchema::kDictionaryFile)))
    return refusDictionnaire;
  if (source.GetUserVersion() != cible.GetUserVersion()) return refusVersion;
  for (uint32_t id : kCopieTablesComparees) {
    const DRubricTable* ici = CopieTable(cible, id);
    if (!ici) continue;
    const DRubricTable* la = CopieTable(source, id);
    if (!la || !ici->CanCopyBufferFrom(*la, true)) return refusChamps;
  }
  if (!societeCible || !CopieTable(cible, CSociete::kTableId)) return refusAucun;
  DRubricTable* rubrique = CopieTable(source, CSociete::kTableId);
  if (!rubrique || rubrique->GetRecordSize() < CSociete::kRecordSize) return refusSociete;
  EDataTable table;
  if (!table.OpenReadOnly(rubrique, CombinePath(dossierSource, ESchema::kDatabaseFile)) || table.GetFirst(0) < 0)
    return refusSociete;
  return CopieComparerSocietes(static_cast<const uint8_t*>(table.GetBuffer()), societeCible);
}

unsigned CopieSourceDossier::Instruction(Refus refus) {
  return refus == refusDevise || refus == refusGammes || refus == refusSociete ? 5989 : 0;
}

unsigned CopieSourceDossier::Contenu(Refus refus) {
  switch (refus) {
    case refusDictionnaire: return 5992;
    case refusVersion: return 5987;
    case refusChamps: return 5988;
    case refusSociete: return 5993;
    case refusDevise: return 64705;
    case refusGammes: return 5991;
    case refusAucun: break;
  }
  return 0;
}
