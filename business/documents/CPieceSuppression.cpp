// Deleting a document: its lines, component lines, due dates, payments and
// header, and with the cascade flag set the effects it had on other tables
// taken back (stock, the orders it came from, the party's figures and last
// document, payments allocated to its due dates, refunds made at the
// register, the vouchers and credit notes its payments spent, its unique
// id, text and document links; for an inventory, the depots' inventory
// dates and the article inventory records). The whole
// delete is one transaction: the first step that fails rolls every step
// back.
#include <cstring>
#include <optional>
#include <vector>

#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/AbonnementsPiece.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceID.h"
#include "business/documents/CPieceTxt.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Avoirs.h"
#include "dict/BonAchats.h"

namespace {

constexpr int kCleTiersPieceSuppression = 2;
constexpr int kTailleCleTiersPieceSuppression = 1 + CPiece::kTailleCodeTiers;

// Where a party keeps its last document of a kind: date, prefix, number.
struct DernierePiece {
  int table;
  int date, prefixe, numero;
};
constexpr DernierePiece kDerniereFactureClient{BlocsTiers::kTableClients, 1534, 1546, 1550};
constexpr DernierePiece kDernierTicketClient{BlocsTiers::kTableClients, 1538, 1554, 1558};
constexpr DernierePiece kDerniereFactureFourn{BlocsTiers::kTableFournisseurs, 883, 887, 891};

// A voucher or credit note that a payment spent goes back to the state it
// had before it paid: the voucher sold, the credit note issued, neither
// naming the payment any more. Found by the payment's reference (prefix
// and number of its document, its number and order value), as the save
// wrote it. True when there is none to free.
bool LibererTitrePaiement(const uint8_t* p, ESchema* schema) {
  constexpr uint8_t kNatureBon = 15, kNatureAvoirSuppression = 16;
  const uint8_t nature = p[CPaiement::kNature];
  if ((nature != kNatureBon && nature != kNatureAvoirSuppression) || RecordGet<double>(p, CPaiement::kMontant) <= 0)
    return true;
  const bool bon = nature == kNatureBon;
  constexpr int kTailleReference = dict::Avoirs::EmisPosition.End() - dict::Avoirs::EmisPrefixe.offset;
  uint8_t reference[kTailleReference];
  std::memcpy(reference, p + CPaiement::kPrefixePiece, 8);
  std::memcpy(reference + 8, p + CPaiement::kNumPaiement, 12);
  EDataTable titres(bon ? dict::BonAchats::kTableId : dict::Avoirs::kTableId, schema);
  titres.SetReadLinks(false);
  const long pos = titres.GetEqual(bon ? 5 : 2, reference, kTailleReference);
  if (pos < 0) return true;
  auto* t = static_cast<uint8_t*>(titres.GetBuffer());
  std::memset(t + (bon ? dict::BonAchats::ReglPrefixe.offset : dict::Avoirs::UtilPrefixe.offset), 0, kTailleReference);
  // Sold (3) for a voucher, issued (0) for a credit note.
  RecordPut<int32_t>(t, bon ? dict::BonAchats::EtatBon.offset : dict::Avoirs::EtatAvoir.offset, bon ? 3 : 0);
  return titres.Update(pos) >= 0;
}

bool IsTypeAvecTiers(uint8_t type) {
  switch (type) {
    case TypePiece::kCommandeFournisseur:
    case TypePiece::kBonReception:
    case TypePiece::kFactureFournisseur:
    case TypePiece::kDevis:
    case TypePiece::kCommandeClient:
    case TypePiece::kBonLivraison:
    case TypePiece::kFacture:
    case TypePiece::kTicketCaisse:
      return true;
    default:
      return false;
  }
}

bool IsFactureOuTicket(uint8_t type) {
  return type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur || type == TypePiece::kTicketCaisse;
}

uint8_t* RecPieceSuppression(EDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

// A refund made by a register ticket: the refunded payment is found again
// by its party and amount.
constexpr unsigned kMsgSupprimerAbonnement = 7373;
constexpr unsigned kTitreSuppression = 5227;

struct Remboursement {
  char tiers[CPiece::kTailleCodeTiers];
  double montant;
};

}  // namespace

bool CPiece::MajDernierePieceTiers(const uint8_t* identite) {
  const uint8_t type = identite[kTypePiece];
  const DernierePiece& champs = type == TypePiece::kFactureFournisseur ? kDerniereFactureFourn
                                : type == TypePiece::kTicketCaisse    ? kDernierTicketClient
                                                                      : kDerniereFactureClient;
  const uint8_t* h = Record();
  char code[kTailleCodeTiers] = {};
  std::memcpy(code, h + kCodeTiers, kTailleCodeTiers - 1);
  if (code[0] == 0) return true;  // no party: nothing to keep up to date
  EDataTable tiers(champs.table, GetSchema());
  tiers.SetReadLinks(false);
  const long pos = tiers.GetEqual(0, code, sizeof code);
  if (pos < 0) return true;  // no such party

  // The party's last remaining document of the kind; with none left the
  // party's last-document fields are cleared, as the running figures do
  // when they take the last invoice back.
  uint8_t cle[kTailleCleTiersPieceSuppression] = {type};
  std::memcpy(cle + 1, code, kTailleCodeTiers);
  CPiece pieces;
  pieces.SetReadLinks(false);
  pieces.SuspendreExtensions(true);
  pieces.SetKeyRange(kCleTiersPieceSuppression, cle, sizeof cle, cle, sizeof cle);
  const bool reste = pieces.GetLast(kCleTiersPieceSuppression) >= 0;
  const uint8_t* derniere = reste ? RecPieceSuppression(pieces) : nullptr;

  if (tiers.Lock(pos, true) < 0) return false;
  bool ok = tiers.RePos(pos) >= 0;
  if (ok) {
    uint8_t* t = RecPieceSuppression(tiers);
    RecordPut<EDate>(t, champs.date, derniere ? RecordGet<EDate>(derniere, kDatePiece) : EDate());
    std::memset(t + champs.prefixe, 0, kTaillePrefixe);
    if (derniere) std::memcpy(t + champs.prefixe, derniere + kPrefixePiece, kTaillePrefixe - 1);
    RecordPut<int32_t>(t, champs.numero, derniere ? RecordGet<int32_t>(derniere, kNumeroPiece) : 0);
    ok = tiers.Update(pos) >= 0;
  }
  tiers.Unlock();
  return ok;
}

bool CPiece::SupprimerEcheancesPiece() {
  Reglements::SansLiens sansEcheances(*m_echeances), sansPaiements(*m_paiements);
  SetKeyRangeEcheances();
  std::vector<long> echeances;
  for (long p = m_echeances->GetFirst(CGEcheance::kCleDocument); p >= 0; p = m_echeances->GetNext())
    echeances.push_back(p);
  // The allocation links, opened at the first allocated due date.
  std::optional<CEchLink> lien;
  for (const long e : echeances) {
    if (m_echeances->RePos(e) < 0) return false;
    const uint8_t* ech = RecPieceSuppression(*m_echeances);
    if (RecordGet<int32_t>(ech, CGEcheance::kNumLettrage) != 0) {
      if (!lien) {
        lien.emplace();
        lien->SetReadLinks(false);
      }
      CEchLink& liens = *lien;
      liens.SetKeyRangeEcheance(ech);
      std::vector<long> aLier;
      for (long l = liens.GetFirst(CEchLink::kCleEcheance); l >= 0; l = liens.GetNext()) aLier.push_back(l);
      for (const long l : aLier) {
        if (liens.RePos(l) < 0) return false;
        // Link key 0 starts like payment key 3: origin, party, number, order.
        const long p = m_paiements->GetEqual(CPaiement::kCleNumero, RecPieceSuppression(liens), CEchLink::kTailleClePaiement);
        if (p < 0 || !m_cascade) continue;
        RecordPut<int32_t>(RecPieceSuppression(*m_paiements), CPaiement::kNumLettrage, 0);
        if (m_paiements->Update(p) < 0 || !liens.DeleteOne(l)) return false;
      }
    }
    if (!m_echeances->DeleteOne(e)) return false;
  }
  return true;
}

bool CPiece::SupprimerPaiementsPiece() {
  const uint8_t* h = Record();
  const bool ticket = h[kTypePiece] == TypePiece::kTicketCaisse;
  Reglements::SansLiens sansPaiements(*m_paiements);
  SetKeyRangePaiements();
  std::vector<long> positions;
  for (long p = m_paiements->GetFirst(CPaiement::kCleDocument); p >= 0; p = m_paiements->GetNext())
    positions.push_back(p);
  std::vector<Remboursement> remboursements;
  for (const long p : positions) {
    if (m_paiements->RePos(p) < 0) return false;
    uint8_t* r = RecPieceSuppression(*m_paiements);
    if (h[kCloture] && m_cascade && !r[CPaiement::kAvecFactureAcompte]) {
      // A closed document's ordinary payments stay with the party.
      std::memset(r + CPaiement::kPrefixePiece, 0, kTaillePrefixe);
      RecordPut<int32_t>(r, CPaiement::kNumeroPiece, 0);
      if (m_paiements->Update(p) < 0) return false;
      continue;
    }
    const double montant = RecordGet<double>(r, CPaiement::kMontant);
    if (ticket && r[CPaiement::kRemboursement] && montant < 0) {
      Remboursement rb{};
      std::memcpy(rb.tiers, r + CPaiement::kCodeTiers, kTailleCodeTiers);
      rb.montant = -montant;
      remboursements.push_back(rb);
    }
    if (m_cascade && !LibererTitrePaiement(r, GetSchema())) return false;
    if (!m_paiements->DeleteOne(p)) return false;
  }
  if (!m_cascade) return true;
  for (const Remboursement& rb : remboursements) {
    CPaiement paiements;
    const long p = paiements.RechercherPaiementTicket(rb.montant, rb.tiers, 1);
    if (p < 0) continue;
    uint8_t* r = RecPieceSuppression(paiements);
    r[CPaiement::kRemboursement] = 0;
    r[CPaiement::kRemboursement2] = 0;
    if (paiements.Update(p) < 0) return false;
  }
  return true;
}

bool CPiece::SupprimerAbonnementLigne() {
  IAbonnementsPiece* abonnements = documents::GetAbonnementsPiece();
  CLigne& lignes = *m_lignes;
  const uint8_t* l = RecPieceSuppression(lignes);
  if (!abonnements || RecordGet<int32_t>(l, CLigne::kNumAbonnement) == 0) return true;
  // A line made from another gives its history entry back to that line;
  // only the line that sold the subscription may take it along.
  if (RecordGet<int32_t>(l, CLigne::kIdLigneOrigine) != 0) return abonnements->RattacherHistorique(lignes);
  if (l[CLigne::kTypeLigne] != CLigne::kLigneAbonnement) return true;
  const int32_t usage = abonnements->UsageExistant(lignes);
  if (usage == 0 || !m_fenetreSuppression) return true;
  Chaine modele, question;
  modele.LoadString(kMsgSupprimerAbonnement);
  question.Format(modele.GetString(), usage);
  // The question comes under the document's title.
  const int reponse = EAppServices::ShowTaskMessage(m_fenetreSuppression, GetTitrePiece(false),
                                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                                    question, EAppServices::kTaskIconWarning, EAppServices::kIdNo);
  return reponse != EAppServices::kIdYes || abonnements->SupprimerAbonnement(*this, lignes);
}

bool CPiece::SupprimerLignesPiece(std::vector<long>& liees) {
  uint8_t* h = Record();
  const uint8_t type = h[kTypePiece];
  const bool stock = m_cascade && !h[kCloture] && type != TypePiece::kInventaire;
  // The tables the stock effects go through, opened at the first line
  // that has any: a document without such lines opens none of them.
  std::optional<ArticleStockTables> t;
  std::optional<CPiece> origine;
  std::optional<CLiensPieces> liens;
  CLigne& lignes = *m_lignes;
  SetKeyRangeLignes();
  std::vector<long> positions;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) positions.push_back(p);
  ListeProgression* progression = m_cascade ? m_progressionSuppression : nullptr;
  if (progression) {
    Chaine titre;
    titre.LoadString(kTitreSuppression);
    progression->SetTitre(titre);
  }
  for (const long p : positions) {
    if (lignes.RePos(p) < 0) return false;
    uint8_t* l = RecPieceSuppression(lignes);
    const uint8_t genre = l[CLigne::kTypeLigne];
    if (progression) {
      Chaine texte(reinterpret_cast<const char*>(l + CLigne::kCodeArticle), CLigne::kTailleCodeArticle, true);
      const Chaine designation(reinterpret_cast<const char*>(l + CLigne::kDesignation), CLigne::kTailleDesignation,
                               true);
      if (!texte.IsEmpty() && !designation.IsEmpty()) texte += " ";
      texte += designation;
      progression->Ajouter(texte);
    }
    if (m_cascade && !SupprimerAbonnementLigne()) return false;
    if (lignes.RePos(p) < 0) return false;
    l = RecPieceSuppression(lignes);
    if (stock && (genre == CLigne::kLigneArticle || genre == CLigne::kLigneAbonnement)) {
      if (!t) {
        t.emplace();
        origine.emplace();
        liens.emplace();
      }
      if (EffetStockLigne(*t, false, false) == EffetStock::echec) return false;
      if (!MajQteLivreeOrigine(*t, *origine, false)) return false;
      // An order line got its delivered quantity and stock back just now:
      // reopening the sources must not give them back a second time.
      const auto idOrigine = RecordGet<int32_t>(l, CLigne::kIdLigneOrigine);
      if (idOrigine != 0 && origine->GetLignes()->ChercherParIdLigne(idOrigine) >= 0) {
        const uint8_t source = RecPieceSuppression(*origine->GetLignes())[CLigne::kTypePiece];
        if (source == TypePiece::kCommandeClient || source == TypePiece::kCommandeFournisseur)
          RecordPut<int32_t>(l, CLigne::kIdLigneOrigine, 0);
      }
      if (!RouvrirLignesOrigine(*liens, liees, true)) return false;
    }
    if (genre == CLigne::kLigneBonAchat) {
      if (!m_gardeBonsAchat && !lignes.MajBonAchat(m_cascade, true, false)) return false;
    } else if (m_cascade && l[CLigne::kFlagFidelite] && RecordGet<int32_t>(l, CLigne::kNumAbonnement) == 0) {
      // What the line earned on its customer's loyalty goes with it.
      lignes.SetEntete(h);
      if (!lignes.CalcFideliteLigne(false)) return false;
    }
    if (!lignes.DeleteOne(p)) return false;
  }
  return true;
}

bool CPiece::DeleteOne(long position) {
  if (position >= 0 && RePos(position) < 0) return false;
  if (GetCurrent() < 0) return false;
  uint8_t* h = Record();
  uint8_t identite[kTailleIdentite];
  std::memcpy(identite, h, kTailleIdentite);
  const uint8_t type = h[kTypePiece];
  const long pos = GetCurrent();
  // A document another station holds is left alone, before any of its
  // effects is touched.
  if (IsLockedElsewhere(pos)) return false;
  // What the loyalty history needs of the header once it is gone.
  const std::vector<uint8_t> identiteTiers(h, h + kTailleRecord);
  // The buffer is restored when the delete is refused.
  std::vector<uint8_t> entete(h, h + kTailleRecord);

  const bool ouverte = !IsInTransaction();
  if (ouverte && !StartTransaction()) return false;
  const bool ok = [&] {
    if (m_cascade && !h[kCloture] && IsTypeAvecTiers(type)) {
      CalcTotalReglements(nullptr, false);
      CalcTotalHTNet();
      CalcResteAPayer();
      if (h[kCodeTiers] && !MajCumulsTiers(false, true)) return false;
    }
    std::vector<long> liees;
    if (!SupprimerLignesPiece(liees)) return false;
    if (m_cascade) {
      // A reward the document used goes back to its customer.
      const PartyEffects::RendreFideliteUtilisee& rendre = PartyEffects::GetRendreFideliteUtilisee();
      if (rendre && !rendre(h)) return false;
    }
    if (IsFactureOuTicket(type) && !h[kSansEcheances] && !SupprimerEcheancesPiece()) return false;
    if (type != TypePiece::kFactureAcompte && !SupprimerPaiementsPiece()) return false;
    if (RePos(pos) < 0 || !GDataTable::DeleteOne(pos)) return false;
    if (!m_cascade) return true;
    CPieceID ids(GetSchema());
    if (ids.GetEqual(CPieceID::kCleIdentite, identite, kTailleIdentite) >= 0 && ids.Supprimer(identite) < 0)
      return false;
    if (IsFactureOuTicket(type) && !MajDernierePieceTiers(identite)) return false;
    if (type == TypePiece::kInventaire && !SupprimerEffetsInventaire(entete.data())) return false;
    CPieceTxt textes;
    if (textes.GetPieceTxt(identite) >= 0 && !textes.DeleteOne(textes.GetCurrent())) return false;
    CLiensPieces liens;
    if (!SupprimerLiensPiece(liens, identite)) return false;
    if (!MajTransfertsDocuments(liens, liees)) return false;
    const PartyEffects::SupprimerHistoFidelite& histo = PartyEffects::GetSupprimerHistoFidelite();
    return !histo || histo(identiteTiers.data());
  }();
  if (!ok) {
    if (ouverte) AbortTransaction();
    std::memcpy(h, entete.data(), entete.size());
    // The depot cache may have followed blocks that were rolled back.
    if (type == TypePiece::kInventaire) CDepot().ChargerCache();
    return false;
  }
  return !ouverte || CloseTransaction();
}

bool CPiece::SupprimerEffetsInventaire(const uint8_t* entete) {
  // The depots' inventory blocks as the remaining inventories make them,
  // then the article records of this one.
  CDepot depots;
  if (!depots.RecalculerDatesInventaire(entete, true)) return false;
  char prefixe[kTaillePrefixe] = {};
  std::memcpy(prefixe, entete + kPrefixePiece, kTaillePrefixe - 1);
  CArtInventaire articles;
  return articles.SupprimerInventaire(prefixe, RecordGet<int32_t>(entete, kNumeroPiece));
}
