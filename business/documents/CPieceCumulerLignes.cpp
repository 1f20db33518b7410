// The per-ticket totals of the till statistics.
#include <cmath>
#include <cstring>

#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TotauxRecord.h"
#include "data/Rounding.h"

namespace {
constexpr uint8_t kPaiementBonAchat = 15;
constexpr uint8_t kPaiementAvoir = 16;
// A ticket has few lines and payments: read with the first one.
constexpr int kCumulLusEnAvance = 32;
}  // namespace

CPiece::TotauxTicket CPiece::CumulerLignes(bool paiements) {
  TotauxTicket t;
  SetKeyRangeLignes();
  const bool descriptions = m_lignes->GetLireDescriptions();
  m_lignes->SetLireDescriptions(false);
  const EDataTable::ReadAhead lignesLues(*m_lignes, kCumulLusEnAvance);
  for (long pos = m_lignes->GetFirst(CLigne::kCleLigne); pos >= 0; pos = m_lignes->GetNext()) {
    const auto* l = static_cast<const uint8_t*>(m_lignes->GetBuffer());
    const double quantite = RecordGet<double>(l, CLigne::kQuantite);
    if (l[CLigne::kTypeLigne] == CLigne::kLigneBonAchat) {
      t.MontantBonsAchat += RecordGet<double>(l, CLigne::kMontantTTCNet);
      ++t.NbBonsAchat;
    } else if (quantite > 0) {
      t.QteVendue += quantite;
    } else if (quantite < 0) {
      t.QteRetournee -= quantite;
    }
    const bool cadeau = l[CLigne::kTypeLigne] == CLigne::kLigneArticle && RecordGet<int16_t>(l, CLigne::kNumFidelite) != 0;
    if (l[CLigne::kFlagFidelite] && !cadeau) {
      t.MontantFidelite += RecordGet<double>(l, CLigne::kMontantTTCNet);
      t.QteFidelite += quantite;
      continue;
    }
    const double remise = RecordGet<double>(l, dict::Ligne::RemiseTTC.offset);
    if (l[CLigne::kCodePromo] != 0)
      t.RemisePromo += remise;
    else
      t.RemiseHorsPromo += remise;
  }
  m_lignes->SetLireDescriptions(descriptions);
  const double taux = RecordGet<double>(Record(), kTauxRemise);
  if (taux != 0 && t.MontantBonsAchat != 0) {
    t.MontantBonsAchat -= t.MontantBonsAchat * taux / 100;
    RoundToDecimals(t.MontantBonsAchat, totaux::DecimalesMontant());
  }
  if (!paiements) return t;
  SetKeyRangePaiements();
  const EDataTable::ReadAhead paiementsLus(*m_paiements, kCumulLusEnAvance);
  for (long pos = m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0; pos = m_paiements->GetNext()) {
    const auto* p = static_cast<const uint8_t*>(m_paiements->GetBuffer());
    const double montant = RecordGet<double>(p, CPaiement::kMontant);
    if (p[CPaiement::kNature] == kPaiementBonAchat)
      t.ReglBonsAchat += montant;
    else if (p[CPaiement::kNature] == kPaiementAvoir && montant < 0)
      t.AvoirsEmis -= montant;
    else if (p[CPaiement::kNature] == kPaiementAvoir)
      t.AvoirsUtilises += montant;
  }
  return t;
}
