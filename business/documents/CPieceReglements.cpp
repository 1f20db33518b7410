// The payments of a document: the amount paid and still due, the payments
// per mode for printing, and the check that an invoice's due dates are not
// paid by remitted or free allocated payments.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/StringText.h"
#include "business/company/CDevises.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTQtemp.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"

using namespace totaux;
using Reglements::SansLiens;

namespace {

// Messages.
constexpr unsigned kMsgRemisEnBanque = 5814, kMsgDecaisse = 5815, kMsgDepointer = 5816;
constexpr unsigned kMsgSuppressionImpossiblePieceReglements = 5843, kMsgAttention = 5722, kMsgAccesInterdit = 6298;
constexpr unsigned kMsgLibelleBonsAchat = 4985, kMsgLibelleAvoir = 5243, kMsgRenduMonnaie = 6649;

Chaine TexteMontant(double montant) { return FormatAmount(montant, DecimalesMontant(), false); }

}  // namespace

void CPiece::SetKeyRangePaiements() {
  uint8_t cle[CPaiement::kTailleCleDocument] = {TypePiece::GetOrigineReglement(Record()[kTypePiece])};
  std::memcpy(cle + 1, Record(), kTailleIdentite);
  m_paiements->SetKeyRange(CPaiement::kCleDocument, cle, sizeof cle, nullptr, 0);
}

void CPiece::SetKeyRangeEcheances() {
  m_echeances->SetKeyRange(CGEcheance::kCleDocument, Record(), kTailleIdentite, nullptr, 0);
}

bool CPiece::CalcTotalReglements(CPiece* copyTo, bool convert) {
  if (!m_paiements) return false;
  uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  Ecrire(r, kTotalRegle, 0);
  Ecrire(r, kTotalHTAcomptes, 0);
  Ecrire(r, kTotalTVAAcomptes, 0);
  for (int i = 0; i < kNbCodesTaxe; ++i) Ecrire(r, kTVAAcomptes, i, 0);
  Ecrire(r, kTotalHTNetPortHorsAcomptes, Lire(r, kTotalHTNetPort));
  Ecrire(r, kTotalTVAHorsAcomptes, CalcTVAPort(true) + Lire(r, kTotalTVA));

  SetKeyRangePaiements();
  std::unique_ptr<CDevises> devises;
  const Chaine societe = Reglements::DeviseSociete();
  bool premier = true;
  {
    SansLiens sansLiens(*m_paiements);
    // One payment `p` of the document, in the order of the walk.
    auto paiement = [&](const uint8_t* p) {
      if (r[kCodeReglement] == 0 || (type == TypePiece::kTicketCaisse && premier)) {
        const int source = p[CPaiement::kCodeModeRegl] ? CPaiement::kCodeModeRegl : -1;
        if (source >= 0)
          std::memcpy(r + kCodeReglement, p + source, kTailleCodeReglement);
        else
          std::memmove(r + kCodeReglement, r + kCodeReglementDefaut, kTailleCodeReglement);
        r[kCodeReglement + kTailleCodeReglement - 1] = 0;
        if (type == TypePiece::kTicketCaisse)
          std::memcpy(r + kCodeReglementTicket, r + kCodeReglement, kTailleCodeReglement);
      }
      premier = false;
      if (copyTo) {
        CPaiement& autres = *copyTo->m_paiements;
        autres.InitBuffer();
        std::memcpy(autres.GetBuffer(), p, CPaiement::kTailleRecord);
        autres.Insert();
      }
      if (!convert) {
        Ajouter(r, kTotalRegle, RecordGet<double>(p, CPaiement::kMontant));
      } else {
        if (!devises) devises = std::make_unique<CDevises>();
        const double devise = RecordGet<double>(p, CPaiement::kMontantDevise);
        double montant = devise;
        const Chaine code = Reglements::Texte(p, CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise);
        DivideRounded(devise, montant,
                      devises->GetTauxConversion(societe.GetString(), code.GetString(),
                                                 RecordGet<EDate>(r, kDatePiece), false),
                      DecimalesMontant());
        Ajouter(r, kTotalRegle, montant);
      }
      if (p[CPaiement::kAvecFactureAcompte]) {
        const double ht = RecordGet<double>(p, CPaiement::kHTAcompte);
        const double tva = RecordGet<double>(p, CPaiement::kTVAAcompte);
        Ajouter(r, kTotalHTAcomptes, ht);
        Ajouter(r, kTotalTVAAcomptes, tva);
        const uint8_t code = p[CPaiement::kCodeTVAAcompte];
        if (code < kNbCodesTaxe) Ecrire(r, kTVAAcomptes, code, Lire(r, kTVAAcomptes, code) + tva);
        Ajouter(r, kTotalHTNetPortHorsAcomptes, -ht);
        Ajouter(r, kTotalTVAHorsAcomptes, -tva);
      }
    };
    // During a recalculation the payments are read as stored, in one read,
    // unless one carries a down-payment invoice (its amounts are computed
    // when it is read).
    std::vector<std::vector<uint8_t>> stockes;
    const bool lus = !copyTo && EAppServices::CurrentRecalculEnCours() &&
                     Reglements::LireStockees(*m_paiements, stockes) &&
                     std::none_of(stockes.begin(), stockes.end(),
                                  [](const std::vector<uint8_t>& p) { return p[CPaiement::kAvecFactureAcompte] != 0; });
    if (lus) {
      for (const auto& p : stockes) paiement(p.data());
    } else {
      for (long pos = m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0; pos = m_paiements->GetNext())
        paiement(static_cast<const uint8_t*>(m_paiements->GetBuffer()));
    }
    // A ticket is also paid by the payments allocated to it afterwards
    // (settled on account): those that name no document of their own.
    if (type == TypePiece::kTicketCaisse) {
      CEchLink liens;
      CPaiement paiement;
      paiement.SetReadLinks(false);
      for (long pos = liens.GetFirstLienTicket(r); pos >= 0; pos = liens.GetNext()) {
        const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
        if (paiement.GetEqual(CPaiement::kCleNumero, l, CPaiement::kTailleCleNumero) < 0) continue;
        const auto* p = static_cast<const uint8_t*>(paiement.GetBuffer());
        if (RecordGet<int32_t>(p, CPaiement::kNumeroPiece) == 0 && p[CPaiement::kPrefixePiece] != 0)
          Ajouter(r, kTotalRegle, RecordGet<double>(l, CEchLink::kMontant));
      }
    }
  }
  Ecrire(r, kTotalRegle, ArrondiMontant(Lire(r, kTotalRegle) - Lire(r, kRenduMonnaie)));
  return true;
}

double CPiece::CalcResteAPayer() {
  uint8_t* r = Record();
  double reste = r[kTypePiece] == TypePiece::kFactureAcompte
                     ? Lire(r, kTotalRegle)
                     : CalcMargeNetAPayer() - Lire(r, kTotalRegle) + Lire(r, kAjustementReste);
  Ecrire(r, kResteAPayer, ArrondiMontant(reste));
  ControlerLienTicket();
  return Lire(r, kResteAPayer);
}

bool CPiece::CumulerReglements(CTQtemp& work, bool convert, bool includeAllocated) {
  uint8_t* r = Record();
  SetKeyRangePaiements();
  SansLiens sansLiens(*m_paiements);
  const bool enDevise = IsEnDevise();
  const Chaine societe = Reglements::DeviseSociete();
  std::unique_ptr<CDevises> devises;
  CEchLink liens;
  bool ok = true;
  for (long pos = m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0; pos = m_paiements->GetNext()) {
    const auto* p = static_cast<const uint8_t*>(m_paiements->GetBuffer());
    if (!includeAllocated && liens.GetFirstLienPaiement(p) >= 0) continue;
    const Chaine devise = Reglements::Texte(p, CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise);
    const double montantDevise = RecordGet<double>(p, CPaiement::kMontantDevise);
    double montant = RecordGet<double>(p, CPaiement::kMontant);
    if (convert) {
      if (enDevise) {
        if (!devises) devises = std::make_unique<CDevises>();
        MultiplyRounded(montant, montant,
                        devises->GetTauxConversion(societe.GetString(), devise.GetString(),
                                                   RecordGet<EDate>(r, kDatePiece), true),
                        DecimalesMontant());
      } else {
        montant = montantDevise;
      }
    }
    const uint8_t nature = p[CPaiement::kNature];
    if (nature == CModeRegl::natBonAchat || nature == CModeRegl::natAvoir) {
      const bool bon = nature == CModeRegl::natBonAchat;
      ok &= work.Cumulate(CTQtemp::kTypeCompte, bon ? kCodeBonsAchat : kCodeAvoirs, 0, montant,
                          Texte(bon ? kMsgLibelleBonsAchat : kMsgLibelleAvoir).GetString()) >= 0;
    } else {
      const Chaine mode = Reglements::Texte(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl);
      ok &= work.Cumulate(CTQtemp::kTypeCompte, mode.GetString(), 0, montant, nullptr, devise.GetString(), nullptr,
                          montantDevise) >= 0;
    }
    ok &= work.Cumulate(3, devise.GetString(), 0, montantDevise) >= 0;
  }
  const double rendu = Lire(r, kRenduMonnaie);
  if (rendu != 0) {
    const Chaine libelle = Texte(kMsgRenduMonnaie);
    ok &= work.Cumulate(CTQtemp::kTypeCompte, libelle.GetString(), 0, -rendu, libelle.GetString()) >= 0;
    ok &= work.Cumulate(3, Reglements::Texte(r, kCodeDevise, kTailleCodeDevise).GetString(), 0, -rendu) >= 0;
  }
  return ok;
}

bool CPiece::VerifierReglementsEcheances(bool* remitted, bool forDeletion) {
  uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  if (type != TypePiece::kFacture && type != TypePiece::kFactureFournisseur) return true;
  bool remis = false, libre = false;
  SetKeyRangeEcheances();
  SansLiens sansLiens(*m_echeances);
  CEchLink liens;
  CPaiement paiement;
  paiement.SetReadLinks(false);
  CModeRegl modes;
  modes.SetReadLinks(false);
  for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0 && !(remis && libre);
       pos = m_echeances->GetNext()) {
    const auto* e = static_cast<const uint8_t*>(m_echeances->GetBuffer());
    if (RecordGet<int32_t>(e, CGEcheance::kNumLettrage) == 0) continue;
    liens.SetKeyRangeEcheance(e);
    for (long lien = liens.GetFirst(CEchLink::kCleEcheance); lien >= 0 && !(remis && libre); lien = liens.GetNext()) {
      if (paiement.GetEqual(CPaiement::kCleNumero, liens.GetBuffer(), CPaiement::kTailleCleNumero) < 0) continue;
      const auto* p = static_cast<const uint8_t*>(paiement.GetBuffer());
      const bool rattache = p[CPaiement::kTypePiece] != 0 || p[CPaiement::kPrefixePiece] != 0 ||
                            RecordGet<int32_t>(p, CPaiement::kNumeroPiece) != 0;
      const Chaine date = RecordGet<EDate>(p, CPaiement::kDatePaiement).DateToString();
      if (rattache && p[CPaiement::kRemisEnBanque] && !remis) {
        remis = true;
        Chaine texte;
        texte.Format(Texte(type == TypePiece::kFacture ? kMsgRemisEnBanque : kMsgDecaisse).GetString(),
                     TexteMontant(RecordGet<double>(p, CPaiement::kMontant)).GetString(), date.GetString());
        EAppServices::ShowTaskMessage(nullptr, Texte(forDeletion ? kMsgSuppressionImpossiblePieceReglements : kMsgAttention),
                                      EAppServices::kTaskButtonOk, texte,
                                      forDeletion ? EAppServices::kTaskIconError : EAppServices::kTaskIconInformation,
                                      0);
      } else if (!rattache && !libre) {
        libre = true;
        const Chaine mode = Reglements::Texte(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl);
        Chaine libelle;
        if (modes.GetEqual(0, p + CPaiement::kCodeModeRegl, CModeRegl::kTailleCode) >= 0)
          libelle = Reglements::Texte(static_cast<const uint8_t*>(modes.GetBuffer()), CModeRegl::kLibelle,
                                      CModeRegl::kTailleLibelle);
        const double montant = RecordGet<double>(p, IsEnDevise() ? CPaiement::kMontantDevise : CPaiement::kMontant);
        Chaine texte;
        texte.Format(Texte(kMsgDepointer).GetString(), mode.GetString(), libelle.GetString(),
                     TexteMontant(montant).GetString(), date.GetString());
        EAppServices::ShowTaskMessage(nullptr, Texte(kMsgAccesInterdit), EAppServices::kTaskButtonOk, texte,
                                      EAppServices::kTaskIconError, 0);
      }
    }
  }
  if (remitted && remis && !libre) *remitted = true;
  return !remis && !libre;
}
