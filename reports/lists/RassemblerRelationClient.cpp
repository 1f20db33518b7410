#include "reports/lists/RassemblerRelationClient.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/parties/CAffaire.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "business/parties/CHistAction.h"
#include "dict/HistAction.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"

namespace relationprint {

namespace {

std::string RassemblerRelationTexte(const uint8_t* r, int offset, int width) {
  const char* p = reinterpret_cast<const char*>(r + offset);
  return std::string(p, strnlen(p, static_cast<size_t>(width)));
}

// The amount of the action in the buffer, excluding tax: its line's for a
// sale line, its document's otherwise; 0 without a readable one.
double RassemblerRelationMontant(const uint8_t* a, CPiece& pieces, CLigne& lignes) {
  const uint8_t type = a[CHistAction::kPiece];
  if (type == 0) return 0;
  const int typeAction = RecordGet<uint16_t>(a, CHistAction::kTypeAction);
  if (typeAction == 8) {
    char prefixe[5] = {};
    std::memcpy(prefixe, a + dict::HistAction::PrefixePiece.offset, 4);
    const bool lu = lignes.ChercherLigne(type, prefixe, RecordGet<int32_t>(a, dict::HistAction::NumeroPiece.offset),
                                         RecordGet<int32_t>(a, CHistAction::kGroupeLigne),
                                         RecordGet<double>(a, CHistAction::kPositionLigne)) >= 0;
    return MontantAction(typeAction, lu, lu ? RecordGet<double>(static_cast<const uint8_t*>(lignes.GetBuffer()), CLigne::kMontantHT) : 0, 0);
  }
  const bool lu = pieces.GetEqual(0, a + CHistAction::kPiece, CHistAction::kPieceSize) >= 0;
  return MontantAction(typeAction, lu, 0,
                       lu ? RecordGet<double>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kTotalHTNetPort) : 0);
}

bool RassemblerRelationClient(CClient& tiers, const std::string& code) {
  char cle[CClient::kCodeSize] = {};
  std::memcpy(cle, code.data(), std::min<size_t>(code.size(), sizeof cle - 1));
  return tiers.GetEqual(0, cle, sizeof cle) >= 0;
}

// Whether a code passes an active page: left out when empty; passes when
// the table does not hold it; else the page decides on the record read.
template <class Table>
bool RassemblerRelationPage(Table& table, const std::string& code, int largeur,
                            const std::function<bool(Table&)>& page) {
  if (!page) return true;
  if (code.empty()) return false;
  std::vector<char> cle(static_cast<size_t>(largeur), 0);
  std::memcpy(cle.data(), code.data(), std::min<size_t>(code.size(), cle.size() - 1));
  if (table.GetEqual(0, cle.data(), largeur) < 0) return true;
  return page(table);
}

}  // namespace

long RassemblerActions(CHistAction& actions, const CriteresAction& criteres, const std::vector<std::string>& clients,
                       RassemblementRelation& rassemblement, const ProgressionRelation& progression,
                       const FiltresPagesRelation& pages) {
  // The pass reads on one view of the dossier, without a lock taken and
  // given back at each read.
  ESchema* schema = ESchema::GetCurrent();
  const EDbReadSnapshot vue(schema ? schema->GetDatabase() : nullptr);
  CClient tiers;
  CPiece pieces;
  CLigne lignes;
  CRepresentant commerciaux;
  CAffaire affaires;
  const bool modeSelection = !clients.empty();
  long gardees = 0;
  // The pass needs the actions' stored fields only; each customer is read
  // and judged once (its representative kept), not at each of its actions.
  actions.SetSansExtensions(true);
  struct ClientJuge {
    bool retenu = false;
    std::string commercial;
  };
  std::unordered_map<std::string, ClientJuge> juges;
  auto juger = [&](const std::string& code) -> const ClientJuge& {
    auto [it, nouveau] = juges.try_emplace(code);
    if (nouveau && RassemblerRelationClient(tiers, code) && (modeSelection || !pages.client || pages.client(tiers))) {
      it->second.retenu = true;
      it->second.commercial = RassemblerRelationTexte(static_cast<const uint8_t*>(tiers.GetBuffer()),
                                                      CClient::kCodeRepresentant, CClient::kCodeRepresentantSize);
    }
    return it->second;
  };
  // One pass over a key range; false when the user cancelled.
  auto parcourir = [&](int cle, const void* de, const void* a, int taille) {
    actions.SetKeyRange(cle, de, taille, a, taille);
    for (long pos = actions.GetFirst(); pos >= 0; pos = actions.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(actions.GetBuffer());
      LigneRelation l;
      l.client = RassemblerRelationTexte(r, CHistAction::kCodeTiers, CHistAction::kCodeTiersSize);
      l.date = RecordGet<sDate>(r, CHistAction::kDateAction);
      l.type = RecordGet<uint16_t>(r, CHistAction::kTypeAction);
      const ClientJuge* client = ActionRetenue(criteres, l.date, l.client, l.type, r[CHistAction::kEffectuee] != 0,
                                               RecordGet<uint16_t>(r, dict::HistAction::Priorite.offset))
                                     ? &juger(l.client)
                                     : nullptr;
      const bool retenue = client && client->retenu;
      if (retenue) {
        l.commercial = client->commercial;
        l.affaire = RassemblerRelationTexte(r, CHistAction::kCodeAffaire, CHistAction::kCodeAffaireSize);
      }
      if (retenue &&
          RassemblerRelationPage(commerciaux, l.commercial, CRepresentant::kCodeSize, pages.commercial) &&
          RassemblerRelationPage(affaires, l.affaire, CAffaire::kCodeAffaireSize, pages.affaire)) {
        l.numero = RecordGet<int32_t>(r, CHistAction::kNumAction);
        l.sousCle = RecordGet<double>(r, CHistAction::kPosAction);
        l.position = pos;
        l.duree = RecordGet<int32_t>(r, CHistAction::kDuree);
        l.montant = RassemblerRelationMontant(r, pieces, lignes);
        rassemblement.Ajouter(l);
        ++gardees;
      }
      if (progression && !progression(l.date, l.client)) return false;
    }
    return true;
  };
  // Customer code then date (key 3), or the date alone (key 4).
  auto cleClientDate = [](const std::string& code, const sDate& date) {
    std::vector<uint8_t> cle(CHistAction::kCodeTiersSize + sizeof(sDate), 0);
    std::memcpy(cle.data(), code.data(), std::min<size_t>(code.size(), CHistAction::kCodeTiersSize - 1));
    std::memcpy(cle.data() + CHistAction::kCodeTiersSize, &date, sizeof date);
    return cle;
  };
  if (!clients.empty()) {
    for (const std::string& code : clients) {
      const auto de = cleClientDate(code, criteres.debut), a = cleClientDate(code, criteres.fin);
      if (!parcourir(CHistAction::cleTiersDate, de.data(), a.data(), static_cast<int>(de.size()))) break;
    }
  } else if (!criteres.clientDe.empty() && !criteres.clientA.empty()) {
    const auto de = cleClientDate(criteres.clientDe, criteres.debut), a = cleClientDate(criteres.clientA, criteres.fin);
    parcourir(CHistAction::cleTiersDate, de.data(), a.data(), static_cast<int>(de.size()));
  } else {
    parcourir(4, &criteres.debut, &criteres.fin, static_cast<int>(sizeof(sDate)));
  }
  actions.SetSansExtensions(false);
  return gardees;
}

}  // namespace relationprint
