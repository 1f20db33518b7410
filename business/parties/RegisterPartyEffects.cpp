#include "business/parties/RegisterPartyEffects.h"

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CFourn.h"
#include "business/parties/CHistAction.h"
#include "business/parties/CHistFid.h"
#include "business/parties/CStatCli.h"
#include "business/parties/PartiesCommon.h"

namespace {

// The action history of document lines: one history table per line table.
class HistoriqueLignes final : public PartyEffects::HistoriqueLignes {
 public:
  long EnregistrerLigne(const uint8_t* ligne, const uint8_t* piece) override {
    return m_actions.EnregistrerVenteLigne(ligne, piece);
  }
  long SupprimerLigne(const uint8_t* ligne) override { return m_actions.SupprimerActionLigne(ligne); }

 private:
  CHistAction m_actions;
};

// The customer table a TiersCumulsGardes keeps for this thread's saves.
thread_local CClient* t_clientsCumulsGardes = nullptr;

}  // namespace

struct TiersCumulsGardes::Tables {
  CClient clients;
  CStatCli stats;
};

TiersCumulsGardes::TiersCumulsGardes() {
  if (t_clientsCumulsGardes) return;
  m_tables = std::make_unique<Tables>();
  m_tables->clients.SetChargerContacts(false);
  m_tables->clients.SetStatsCumuls(&m_tables->stats);
  t_clientsCumulsGardes = &m_tables->clients;
}

TiersCumulsGardes::~TiersCumulsGardes() {
  if (m_tables) t_clientsCumulsGardes = nullptr;
}

void RegisterPartyEffects() {
  PartyEffects::SetMajCumulsClient([](uint8_t* piece, bool ajout, double totalRegle, bool majSolde) {
    if (CClient* gardes = t_clientsCumulsGardes) return gardes->MajCumulsPiece(piece, ajout, totalRegle, majSolde);
    CClient clients;
    clients.SetChargerContacts(false);
    return clients.MajCumulsPiece(piece, ajout, totalRegle, majSolde);
  });
  PartyEffects::SetMajCumulsFournisseur([](uint8_t* piece, bool ajout, double, bool majSolde) {
    CFourn fournisseurs;
    return fournisseurs.MajCumulsPiece(piece, ajout, majSolde);
  });
  PartyEffects::SetSupprimerHistoFidelite([](const uint8_t* piece) {
    CHistFid histo;
    return histo.SupprimerPiece(piece);
  });
  PartyEffects::SetRendreFideliteUtilisee([](const uint8_t* piece) {
    const int16_t code = RecordGet<int16_t>(piece, CPiece::kFideliteUtilisee);
    CFidelite programmes;
    if (code == 0 || programmes.GetEqual(0, &code, sizeof code) < 0) return true;
    const auto* programme = static_cast<const uint8_t*>(programmes.GetBuffer());
    if (RecordGet<int32_t>(programme, CFidelite::kTypeGain) == CFidelite::kGainBon) return true;
    char client[CClient::kCodeSize];
    parties::CopierCode(client, reinterpret_cast<const char*>(piece + CPiece::kCodeTiers), CClient::kCodeSize);
    CClient clients;
    clients.SetChargerContacts(false);
    const long pos = clients.GetEqual(0, client, sizeof client);
    if (pos < 0) return true;
    bool ok = clients.Lock(pos, true) >= 0 && clients.RePos(pos) >= 0;
    if (ok) {
      // The document's own basis went with its figures: only the threshold
      // the reward consumed comes back, dated by the document; the rewards
      // the document used are open again.
      CHistFid histo;
      ok = clients.MajFidelite(CFidelite::Programme(programme), RecordGet<EDate>(piece, CPiece::kDatePiece), 0,
                               nullptr, true) &&
           histo.MarquerUtilisation(programme, client, piece, 0, false, false) && clients.Update(pos) >= 0;
    }
    clients.Unlock();
    return ok;
  });
  PartyEffects::SetOuvrirHistoriqueLignes([] { return std::make_unique<HistoriqueLignes>(); });
  parties::InitAbonnementsPieces();
  CFidelite::BrancherLignes();
}
