// Rebuilding the depots' inventory blocks from the inventory documents that
// remain, after one of them was deleted.
#include <cstring>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/LigneStock.h"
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

}  // namespace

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
