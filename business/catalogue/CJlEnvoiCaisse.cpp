#include "business/catalogue/CJlEnvoiCaisse.h"

#include <cstring>
#include <vector>

#include "base/sTime.h"
#include "business/catalogue/Libelles.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDate.h"

namespace {
// Fields of this dictionary type are never exported.
constexpr int kTypeNonExporte = 21;

Chaine& ExportEnCours() {
  static Chaine caisse;
  return caisse;
}

}  // namespace

CJlEnvoiCaisse::CJlEnvoiCaisse(ESchema* schema) : EDataTable(kTableId, schema) {}

void CJlEnvoiCaisse::SetExportEnCours(const Chaine& caisse) { ExportEnCours() = caisse; }
const Chaine& CJlEnvoiCaisse::GetExportEnCours() { return ExportEnCours(); }

void CJlEnvoiCaisse::Cle(char (&key)[kCle0Size], const Chaine& caisse, int type, const Chaine& code1,
                         const Chaine& code2, const Chaine& code3) {
  std::memset(key, 0, sizeof key);
  PutCode(key + kCaisse, caisse, kCaisseSize);
  const int32_t t = type;
  std::memcpy(key + kTypeElement, &t, sizeof t);
  PutCode(key + kCode1, code1, kCodeSize);
  PutCode(key + kCode2, code2, kCodeSize);
  PutCode(key + kCode3, code3, kCodeSize);
}

bool CJlEnvoiCaisse::ChampExporteModifie(int, GDataTable& table) {
  EAppServices* app = EAppServices::Get();
  if (app && app->IsFrontOffice()) return true;
  EFieldSet& fields = table.Fields();
  EFieldSet& stored = table.GetSnapshotFields();
  if (!stored.IsAttached()) return true;
  for (int i = 0; i < fields.GetCount(); ++i) {
    const EField& field = fields.At(i);
    // Most fields are unchanged: the stored one of the same variable at the
    // same place, with the same bytes, is passed first.
    if (i < stored.GetCount() && field.GetData() && field.GetVariable() &&
        stored.At(i).GetVariable() == field.GetVariable() && stored.At(i).IsBound() &&
        std::memcmp(field.GetData(), stored.At(i).GetData(), field.GetSize()) == 0)
      continue;
    if (field.GetType() == kTypeNonExporte) continue;
    // Both sets are bound from the same rubric: the stored field is at the
    // same place, else looked for by its id.
    const uint32_t id = field.GetID();
    const EField& before = i < stored.GetCount() && stored.At(i).GetID() == id ? stored.At(i) : stored[id];
    if (!before.IsBound() || field.GetSize() != before.GetSize() ||
        std::memcmp(field.GetData(), before.GetData(), field.GetSize()) != 0)
      return true;
  }
  return false;
}

void CJlEnvoiCaisse::NoteModification(GDataTable& table, int type, const Chaine& code1, const Chaine& code2,
                                      const Chaine& code3) {
  if (type < 0 || type > kTypeMax || !GetBuffer()) return;
  const Chaine& exported = GetExportEnCours();
  // With no export under way, an item no till was sent has nothing to mark:
  // its sent records are looked for first, the fields compared only when
  // there are some.
  const bool comparerAvant = !exported.IsEmpty();
  if (comparerAvant && !ChampExporteModifie(type, table)) return;
  char key[kCle0Size];
  Cle(key, Chaine(), type, code1, code2, code3);
  // Key 1: the state, then the item.
  char prefix[kCle1Size] = {};
  prefix[0] = etatEnvoye;
  std::memcpy(prefix + 1, key + kTypeElement, kCle1Size - 1);
  char exportedTill[kCaisseSize] = {};
  PutCode(exportedTill, exported, kCaisseSize);
  bool exportedHasRecord = false;
  std::vector<long> changed;
  SetKeyRange(1, prefix, kCle1Size, nullptr, 0);
  for (long pos = GetFirst(1); pos >= 0; pos = GetNext()) {
    const auto* r = static_cast<const char*>(GetBuffer());
    if (!exported.IsEmpty() && std::strncmp(r + kCaisse, exportedTill, kCaisseSize) == 0)
      exportedHasRecord = true;
    else
      changed.push_back(pos);
  }
  if (!comparerAvant && (changed.empty() || !ChampExporteModifie(type, table))) {
    SetKeyRange(0, nullptr, 0, nullptr, 0);
    return;
  }
  // Each record read again to be written: beside other transactions, with
  // its row held to the end of the transaction, as stored now.
  LockRowsRead(true);
  for (long pos : changed) {
    if (RePos(pos) < 0) continue;
    static_cast<char*>(GetBuffer())[kEtat] = etatModifie;
    Update(pos);
  }
  LockRowsRead(false);
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (!exportedHasRecord && !exported.IsEmpty()) Journaliser(type, exported, code1, code2, code3);
}

int CJlEnvoiCaisse::EstAEnvoyer(int type, const Chaine& caisse, const Chaine& code1, const Chaine& code2,
                                const Chaine& code3) {
  char key[kCle0Size];
  Cle(key, caisse, type, code1, code2, code3);
  if (GetEqual(0, key, kCle0Size) < 0) return 1;
  return static_cast<const uint8_t*>(GetBuffer())[kEtat];
}

bool CJlEnvoiCaisse::Journaliser(int type, const Chaine& caisse, const Chaine& code1, const Chaine& code2,
                                 const Chaine& code3) {
  char key[kCle0Size];
  Cle(key, caisse, type, code1, code2, code3);
  const bool found = GetEqual(0, key, kCle0Size) >= 0;
  if (!GetBuffer()) return false;
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!found) {
    InitBuffer();
    std::memcpy(r, key, kCle0Size);
  }
  r[kEtat] = etatEnvoye;
  EDate today;
  today.Today();
  std::memcpy(r + kDateEnvoi, &today, sizeof today);
  sTime now;
  now.SetCurrent(1);
  std::memcpy(r + kHeureEnvoi, &now, sizeof now);
  return (found ? Update() : Insert()) >= 0;
}
