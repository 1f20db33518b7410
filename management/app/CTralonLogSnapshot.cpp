#include "management/app/CTralonLogSnapshot.h"

#include <cstring>
#include <map>

#include "dict/Piece.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDate.h"

namespace {

struct MotType {
  int8_t type;
  const char* mot;
};
constexpr MotType kMots[] = {
    {9, "Inventaire"},     {10, "CommandeFourn"},  {11, "Reception"}, {12, "Achat"},
    {13, "Entree"},        {19, "FactureAcompte"}, {20, "Devis"},     {21, "CommandeClient"},
    {22, "BL"},            {23, "Vente"},          {24, "TicketCaisse"}, {25, "Sortie"},
    {26, "OF"},            {27, "TransfertDepot"},
};

const EDate kDepuis(2018, 1, 1);

}  // namespace

void CTralonLogSnapshot::AddCounters() {
  EBtrvLogSnapshot::AddCounters();
  if (!GetThread() || !m_dico) return;
  const DDicoBase* item = m_dico->GetItem(dict::Piece::kTableId);
  if (item && item->GetKind() == DDicoBase::kindTable)
    AddCounter(std::make_shared<CPieceTableCounter>(GetThread(), GetFolder(), *static_cast<const DRubricTable*>(item)));
}

Chaine CPieceTableCounter::Mot(int8_t type) {
  for (const MotType& m : kMots)
    if (m.type == type) return m.mot;
  Chaine numero;
  numero.Format("%02d", static_cast<int>(type));
  return numero;
}

bool CPieceTableCounter::RunTo(EStatsLogSnapshot& snapshot) {
  // Per type, as a signed byte: documents in all, and since 2018.
  std::map<int8_t, std::pair<uint64_t, uint64_t>> comptes;
  const bool lu = ForEachRecord([&](const uint8_t* record, int size) {
    if (size < dict::Piece::DatePiece.End()) return false;
    auto& [total, depuis] = comptes[static_cast<int8_t>(record[dict::Piece::TypePiece.offset])];
    ++total;
    EDate date;
    std::memcpy(&date, record + dict::Piece::DatePiece.offset, sizeof date);
    if (!(date < kDepuis)) ++depuis;
    return true;
  });
  if (!lu) return false;
  for (const auto& [type, compte] : comptes) {
    if (GetThread() && GetThread()->MustStop()) return false;
    const Chaine mot = Mot(type);
    snapshot.SetValue("Piece_" + mot + "_TOTAL", compte.first);
    snapshot.SetValue("Piece_" + mot + "_2018", compte.second);
  }
  return true;
}
