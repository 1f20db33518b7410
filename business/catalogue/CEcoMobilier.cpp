#include "business/catalogue/CEcoMobilier.h"
#include "data/GTableClasses.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/ListeChoix.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/EAuxImport.h"

namespace {

// The records that name a furniture code by its code and organisation,
// with the key that begins with both (13 bytes).
struct Referant {
  int table, key, code, organisme;
  bool organismeDabord;
};
constexpr Referant kReferants[] = {
    {CArticle::kTableId, 14, CArticle::kCodeEcoMobilier, CArticle::kTypeEcoMobilier, false},
    {1097, 7, 79, 91, false},     // supplier prices
    {1818, 16, 797, 809, false},  // document lines
    {10628, 7, 404, 416, true},   // component lines
};

// The 13 key bytes of a code and an organisation.
void CleCode(char (&key)[CEcoMobilier::kCleCodeSize], const uint8_t* code, int organisme, bool organismeDabord) {
  std::memset(key, 0, sizeof key);
  char* texte = key + (organismeDabord ? 1 : 0);
  std::memcpy(texte, code, CEcoMobilier::kCodeEcoMobilierSize);
  texte[CEcoMobilier::kCodeEcoMobilierSize - 1] = 0;
  key[organismeDabord ? 0 : CEcoMobilier::kCodeEcoMobilierSize] = static_cast<char>(organisme);
}

// The positions of the records of `table` whose key `key` begins with the
// bytes of `value`.
std::vector<long> Positions(GDataTable& table, int key, const void* value, int length) {
  std::vector<long> positions;
  table.SetKeyRange(key, value, length, nullptr, 0);
  for (long p = table.GetFirst(key); p >= 0; p = table.GetNext()) positions.push_back(p);
  table.SetKeyRange(key, nullptr, 0, nullptr, 0);
  return positions;
}

// Moves the records that name {code, ancien} to {code, nouveau}.
bool DeplacerReferences(const uint8_t* code, int ancien, int nouveau) {
  for (const Referant& ref : kReferants) {
    GDataTable table(ref.table);
    if (!table.GetBuffer()) return false;
    char key[CEcoMobilier::kCleCodeSize];
    CleCode(key, code, ancien, ref.organismeDabord);
    for (long p : Positions(table, ref.key, key, sizeof key)) {
      if (table.RePos(p) < 0) return false;
      static_cast<uint8_t*>(table.GetBuffer())[ref.organisme] = static_cast<uint8_t>(nouveau);
      if (ref.table == CArticle::kTableId) {
        CJlEnvoiCaisse journal(table.GetSchema());
        journal.NoteModification(table, CJlEnvoiCaisse::typeArticle,
                                 ChampTexte(static_cast<const uint8_t*>(table.GetBuffer()), CArticle::kCodeArt,
                                            CArticle::kCodeArtSize),
                                 Chaine(), Chaine());
      }
      if (table.Update(p) < 0) return false;
    }
  }
  return true;
}

}  // namespace

// --- scales -----------------------------------------------------------------

Chaine CBaremeEcoMobilier::NomOrganisme(int organisme) {
  if (organisme == organismeEcoMobilier) return Libelle(kTexteEcoMobilier);
  if (organisme == organismeValdelia) return Libelle(kTexteValdelia);
  return Chaine();
}

void CBaremeEcoMobilier::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r || r[kOrganisme] > organismeEcoMobilier) return;
  RecordPutText(r, kLibOrganisme, kLibOrganismeSize, NomOrganisme(r[kOrganisme]).GetString());
}

long CBaremeEcoMobilier::Insert() { return Ecrire(true, -1); }
long CBaremeEcoMobilier::Update(long position) { return Ecrire(false, position); }

long CBaremeEcoMobilier::Ecrire(bool insertion, long position) {
  if (!Record()) return -1;
  int ancien = -1;
  if (!insertion) {
    GDataTable stocke(kTableId);
    const long pos = position < 0 ? GetCurrent() : position;
    if (pos >= 0 && stocke.RePos(pos) >= 0) ancien = static_cast<const uint8_t*>(stocke.GetBuffer())[kOrganisme];
  }
  if (!StartTransaction()) return -1;
  const long result = insertion ? GDataTable::Insert() : GDataTable::Update(position);
  bool ok = result >= 0;
  // An update that keeps the organisation moves nothing.
  if (ok && (insertion || ancien != Record()[kOrganisme])) ok = PropagerOrganisme(ancien);
  return FinTransaction(*this, ok) ? result : -1;
}

bool CBaremeEcoMobilier::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  if (!GDataTable::OnImporteFieldsInBuffer(fields, aux, existing)) return false;
  if (const auto* options = dynamic_cast<const EEcoMobilierAuxImport*>(aux); options && !existing) {
    Record()[kOrganisme] = options->Organisme;
    Record()[kIndicBareme] = options->Organisme == organismeValdelia ? 1 : 0;
  }
  return true;
}

bool CBaremeEcoMobilier::PropagerOrganisme(int ancien) {
  const uint8_t* r = Record();
  if (!r) return false;
  const int nouveau = r[kOrganisme];
  char bareme[kCodeBaremeSize];
  std::memcpy(bareme, r + kCodeBareme, kCodeBaremeSize);
  bareme[kCodeBaremeSize - 1] = 0;
  GDataTable codes(CEcoMobilier::kTableId), autres(CEcoMobilier::kTableId), baremes(kTableId);
  if (!codes.GetBuffer()) return false;
  for (long p : Positions(codes, CEcoMobilier::kCleBareme, bareme, kCodeBaremeSize)) {
    if (codes.RePos(p) < 0) return false;
    auto* c = static_cast<uint8_t*>(codes.GetBuffer());
    const int organisme = c[CEcoMobilier::kOrganisme];
    if (organisme == nouveau) continue;
    if (ancien >= 0 && organisme != ancien) continue;
    if (ancien < 0) {
      // A new scale takes only the codes whose own scale does not exist.
      char cle[kCleSize] = {};
      cle[0] = static_cast<char>(organisme);
      std::memcpy(cle + 1, bareme, kCodeBaremeSize);
      if (baremes.GetEqual(0, cle, kCleSize) >= 0) continue;
    }
    char cible[CEcoMobilier::kCleCodeSize];
    CleCode(cible, c + CEcoMobilier::kCodeEcoMobilier, nouveau, false);
    // Two codes of one name under one organisation could no longer be told
    // apart by the records that name them.
    if (autres.GetEqual(CEcoMobilier::kCleCode, cible, sizeof cible) >= 0) return false;
    if (codes.Lock(p, false) < 0) return false;
    c[CEcoMobilier::kOrganisme] = static_cast<uint8_t>(nouveau);
    const bool ecrit = codes.Update(p) >= 0 &&
                       DeplacerReferences(c + CEcoMobilier::kCodeEcoMobilier, organisme, nouveau);
    codes.Unlock();
    if (!ecrit) return false;
  }
  return true;
}

void CBaremeEcoMobilier::RemplirComboOrganisme(ListeChoix* combo) {
  if (!combo) return;
  combo->Ajouter(NomOrganisme(organismeValdelia), organismeValdelia);
  combo->Ajouter(NomOrganisme(organismeEcoMobilier), organismeEcoMobilier);
  combo->Selectionner(0);
}

// --- furniture codes ---------------------------------------------------------

void CEcoMobilier::CalcExtensions() {
  GDataTable::CalcExtensions();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;
  if (r[kOrganisme] <= CBaremeEcoMobilier::organismeEcoMobilier)
    RecordPutText(r, kLibOrganisme, CBaremeEcoMobilier::kLibOrganismeSize,
                  CBaremeEcoMobilier::NomOrganisme(r[kOrganisme]).GetString());
  char cle[CBaremeEcoMobilier::kCleSize] = {};
  cle[0] = static_cast<char>(r[kOrganisme]);
  std::memcpy(cle + 1, r + kCodeBareme, CBaremeEcoMobilier::kCodeBaremeSize);
  cle[CBaremeEcoMobilier::kCleSize - 1] = 0;
  if (m_bareme.GetEqual(0, cle, sizeof cle) >= 0) {
    const auto* b = static_cast<const uint8_t*>(m_bareme.GetBuffer());
    RecordPut(r, kMontantBareme, RecordGet<double>(b, CBaremeEcoMobilier::kMontantBareme));
    r[kIndicBareme] = b[CBaremeEcoMobilier::kIndicBareme];
  } else {
    RecordPut(r, kMontantBareme, 0.0);
    r[kIndicBareme] = 0;
  }
}

bool CEcoMobilier::InitImporte(ErFieldComposite& fields, EAuxImport* aux) {
  const bool ok = GDataTable::InitImporte(fields, aux);
  if (aux) aux->SetSeekKey(kCleCode, kCleCodeSize);
  return ok;
}

int16_t CEcoMobilier::IdentSuivant() {
  GDataTable codes(kTableId);
  if (codes.GetLast(0) < 0) return 1;
  const int16_t dernier = RecordGet<int16_t>(static_cast<const uint8_t*>(codes.GetBuffer()), kIdent);
  return dernier < INT16_MAX ? static_cast<int16_t>(dernier + 1) : 0;
}

bool CEcoMobilier::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  if (!GDataTable::OnImporteFieldsInBuffer(fields, aux, existing)) return false;
  if (existing) return true;
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (const auto* options = dynamic_cast<const EEcoMobilierAuxImport*>(aux)) r[kOrganisme] = options->Organisme;
  const int16_t ident = IdentSuivant();
  RecordPut(r, kIdent, ident);
  return ident != 0;
}

bool CEcoMobilier::IsSupprimable(QWidget* parent, bool dire) {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r) return true;
  bool utilise = false;
  for (const Referant& ref : kReferants) {
    GDataTable table(ref.table);
    char key[kCleCodeSize];
    CleCode(key, r + kCodeEcoMobilier, r[kOrganisme], ref.organismeDabord);
    table.SetKeyRange(ref.key, key, sizeof key, nullptr, 0);
    if (table.GetFirst(ref.key) >= 0) {
      utilise = true;
      break;
    }
  }
  if (!utilise) return true;
  if (dire && parent) {
    Chaine texte;
    texte.Format(Libelle(kBaremeUtilise).GetString(), ChampTexte(r, kCodeEcoMobilier, kCodeEcoMobilierSize).GetString());
    EAppServices::ShowTaskMessage(parent, Libelle(kSuppressionImpossible), EAppServices::kTaskButtonOk, texte,
                                  EAppServices::kTaskIconError, 0);
  }
  return false;
}

TRALON_TABLE_CLASS(CDEEE);
TRALON_TABLE_CLASS(CEcoMobilier);
TRALON_TABLE_CLASS(CBaremeEcoMobilier);
