// Rebuilding the depots' inventory blocks from the inventory documents that
// remain, after one of them was deleted.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"

namespace {

// What an inventory document gives a depot's block.
struct Inventaire {
  char depot[CDepot::kCodeSize];
  EDate date;
  int64_t id;
  bool valide, tournant;
};

bool MemePiece(const uint8_t* a, const uint8_t* b) {
  return std::memcmp(a + LigneStock::kPiecePrefixe, b + LigneStock::kPiecePrefixe, CDepot::kPrefixeSize) == 0 &&
         RecordGet<int32_t>(a, LigneStock::kPieceNumero) == RecordGet<int32_t>(b, LigneStock::kPieceNumero);
}

void CodeDepot(const uint8_t* record, int offset, char (&out)[CDepot::kCodeSize]) {
  std::memset(out, 0, sizeof out);
  std::memcpy(out, record + offset, CDepot::kCodeSize - 1);
}

// The inventory documents in date order (key 1: type, date), `piece`
// left out when `exclure`.
std::vector<Inventaire> InventairesRestants(const uint8_t* piece, bool exclure) {
  std::vector<Inventaire> liste;
  GDataTable pieces(LigneStock::kTablePiece);
  pieces.SetReadLinks(false);
  const uint8_t type = LigneStock::typeInventaire;
  pieces.SetKeyRange(LigneStock::kPieceCleTypeDate, &type, 1, &type, 1);
  for (long p = pieces.GetFirst(LigneStock::kPieceCleTypeDate); p >= 0; p = pieces.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (exclure && MemePiece(r, piece)) continue;
    Inventaire inv{};
    CodeDepot(r, LigneStock::kPieceDepot, inv.depot);
    inv.date = RecordGet<EDate>(r, LigneStock::kPieceDate);
    inv.id = CDepot::MakeIdInventaire(reinterpret_cast<const char*>(r + LigneStock::kPiecePrefixe),
                                      RecordGet<int32_t>(r, LigneStock::kPieceNumero));
    inv.valide = r[LigneStock::kPieceCloture] != 0;
    inv.tournant = r[LigneStock::kPieceTournant] != 0;
    liste.push_back(inv);
  }
  return liste;
}

// Texts of the progress list.
constexpr const char* kTexteDonneesDepots = "Données des dépôts";
constexpr const char* kTexteDepot = "Dépôt %s";

// What the depot falls back on once an inventory is reopened: the id of
// the inventory before it, its date, and that of the full inventory before
// it.
struct Precedent {
  int64_t id = 0;
  EDate date, dateComplet;
};

// The inventory lines of `depot` dated up to `jusquau`, from the latest
// back, until the inventory before the one validated last is found.
Precedent ChercherPrecedent(const char* depot, const EDate& jusquau, const EDate& dernierValide, bool tournant) {
  Precedent p;
  GDataTable lignes(LigneStock::kTableLigne);
  lignes.SetReadLinks(false);
  uint8_t du[sizeof(EDate)] = {}, au[sizeof(EDate)];
  RecordPut<EDate>(au, 0, jusquau);
  lignes.SetKeyRange(LigneStock::kCleDate, du, sizeof du, au, sizeof au);
  GDataTable pieces(LigneStock::kTablePiece);
  pieces.SetReadLinks(false);
  for (long l = lignes.GetLast(LigneStock::kCleDate); l >= 0; l = lignes.GetPrevious()) {
    const auto* r = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (r[LigneStock::kType] != LigneStock::typeInventaire ||
        std::strncmp(reinterpret_cast<const char*>(r + LigneStock::kCodeDepot), depot, CDepot::kCodeSize - 1) != 0)
      continue;
    const EDate date = RecordGet<EDate>(r, LigneStock::kDate);
    if (dernierValide.IsValid() && date < dernierValide) {
      p.id = CDepot::MakeIdInventaire(reinterpret_cast<const char*>(r + LigneStock::kPrefixe),
                                      RecordGet<int32_t>(r, LigneStock::kNumero));
      if (!p.date.IsValid()) p.date = date;
      if (!tournant) {
        uint8_t cle[LigneStock::kIdentiteSize];
        std::memcpy(cle, r, sizeof cle);
        if (pieces.GetEqual(0, cle, sizeof cle) >= 0) {
          const auto* piece = static_cast<const uint8_t*>(pieces.GetBuffer());
          if (!piece[LigneStock::kPieceTournant] && piece[LigneStock::kPieceCloture]) p.dateComplet = date;
        }
      }
    }
    if (p.date.IsValid() && (tournant || p.dateComplet.IsValid())) break;
  }
  return p;
}

}  // namespace

bool CDepot::RecalculerApresDevalidation(const uint8_t* piece, ListeProgression* progression) {
  if (!piece) return false;
  if (progression) progression->SetTitre(kTexteDonneesDepots);
  const bool tournant = piece[LigneStock::kPieceTournant] != 0;
  GDataTable lignes(LigneStock::kTableLigne);
  lignes.SetReadLinks(false);
  lignes.SetKeyRange(0, piece, LigneStock::kIdentiteSize, piece, LigneStock::kIdentiteSize);
  std::vector<std::string> faits;
  bool ok = StartTransaction();
  for (long l = ok ? lignes.GetFirst(0) : -1; ok && l >= 0; l = lignes.GetNext()) {
    const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
    char code[kCodeSize];
    CodeDepot(ligne, LigneStock::kCodeDepot, code);
    if (std::find(faits.begin(), faits.end(), code) != faits.end()) continue;
    faits.emplace_back(code);
    const long pos = GetEqual(0, code, kCodeSize);
    if (pos < 0) continue;
    if (progression) {
      Chaine texte;
      texte.Format(kTexteDepot, ChampTexte(Record(), kLibelle, kLibelleSize).GetString());
      progression->Ajouter(texte);
    }
    const EDate dernierValide = RecordGet<EDate>(Record(), kDateDernierInventaireValide);
    const Precedent p = ChercherPrecedent(code, RecordGet<EDate>(ligne, LigneStock::kDate), dernierValide, tournant);
    ok = Lock(pos, true) >= 0 && RePos(pos) >= 0;
    if (ok) {
      uint8_t* r = Record();
      char prefixe[kPrefixeSize] = {};
      int32_t numero = 0;
      SplitIdInventaire(p.id, prefixe, numero);
      std::memcpy(r + kPrefixeInventaireComplet, prefixe, kPrefixeSize);
      RecordPut<int32_t>(r, kNumeroInventaireComplet, numero);
      RecordPut<EDate>(r, kDateDernierInventaire, dernierValide);
      r[kDernierInventaireValide] = 0;
      if (!tournant) {
        RecordPut<EDate>(r, kDateInventaireCompletEnCours, dernierValide);
        RecordPut<EDate>(r, kDateDernierInventaireComplet, p.dateComplet);
      }
      RecordPut<EDate>(r, kDateDernierInventaireValide, p.date);
      ok = GDataTable::Update(pos) >= 0;
    }
    Unlock();
  }
  return FinTransaction(ok);
}

bool CDepot::RecalculerDatesInventaire(const uint8_t* piece, bool exclure) {
  if (!piece) return false;
  const std::vector<Inventaire> restants = InventairesRestants(piece, exclure);
  char depotPiece[kCodeSize];
  CodeDepot(piece, LigneStock::kPieceDepot, depotPiece);
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  const bool unSeul = GetNbTotalDatas(true) <= 1;
  // The document's own depot only, when it names one among several and
  // some inventory remains; otherwise every depot.
  const bool tous = unSeul || depotPiece[0] == 0 || restants.empty();

  bool ok = StartTransaction();
  long pos = !ok ? -1 : tous ? GetFirst(0) : GetEqual(0, depotPiece, kCodeSize);
  while (ok && pos >= 0) {
    ok = Lock(pos, true) >= 0 && RePos(pos) >= 0;
    if (ok) {
      char code[kCodeSize];
      CodeDepot(Record(), kCode, code);
      ViderInventaire(true);
      for (const Inventaire& inv : restants)
        if (unSeul || inv.depot[0] == 0 || std::strncmp(inv.depot, code, kCodeSize) == 0)
          AppliquerInventaire(inv.date, inv.id, inv.valide, inv.tournant);
      ok = GDataTable::Update(pos) >= 0;
    }
    Unlock();
    if (!ok || !tous) break;
    RePos(pos);
    pos = GetNext();
  }
  return FinTransaction(ok);
}
