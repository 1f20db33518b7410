#include "register/till/CListeTickets.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "base/StringText.h"
#include "base/sDate.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CBonAchats.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "data/SystemHelpers.h"
#include "framework/wistral/EWistral.h"
#include "dict/Piece.h"
#include "register/settings/CRegisterSettings.h"
#include "register/till/STotauxCaisse.h"

namespace liste_tickets {

int FiltreOnglet(int onglet) {
  static constexpr int kFiltres[kNombreOnglets] = {1, 3, 2, 4, 0};
  return onglet >= 0 && onglet < kNombreOnglets ? kFiltres[onglet] : 0;
}

unsigned LibelleOnglet(int onglet) { return IDS_ONGLET_VALIDES + static_cast<unsigned>(onglet); }

namespace {

// Nothing left to pay, to the amounts' precision.
bool ResteNul(double amount) {
  return std::fabs(amount) < 0.5 * std::pow(10.0, -EAppServices::CurrentDecimals().amounts);
}

// The text field of `width` bytes at `offset` holds `text`.
bool ChampEgal(const uint8_t* r, int offset, int width, const Chaine& text) {
  const auto* field = reinterpret_cast<const char*>(r + offset);
  return std::strncmp(field, text.GetString(), static_cast<size_t>(width)) == 0 &&
         (text.GetLength() >= width || field[text.GetLength()] == '\0');
}

Chaine Prefixe(const uint8_t* r) {
  const auto* prefixe = reinterpret_cast<const char*>(r + CPiece::kPrefixePiece);
  return Chaine(prefixe, static_cast<int>(strnlen(prefixe, CPiece::kTaillePrefixe)));
}

int Message(QWidget* parent, const Chaine& titre, const Chaine& texte, int buttons, int icon, int defaut = 0) {
  return EAppServices::ShowTaskMessage(parent, titre, buttons, texte, icon, defaut);
}

void Refus(QWidget* parent, const Chaine& titre, const Chaine& texte) {
  Message(parent, titre, texte, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
}

// A payment of the customer other than the ticket's own that settles the
// ticket's due dates, in `paiement`'s buffer; false when none.
bool PaiementPointe(const uint8_t* r, CPaiement& paiement) {
  CEchLink liens;
  liens.SetReadLinks(false);
  paiement.SetReadLinks(false);
  for (long l = liens.GetFirstLienTicket(r); l >= 0; l = liens.GetNext()) {
    const auto* lien = static_cast<const uint8_t*>(liens.GetBuffer());
    if (lien[0] != CPaiement::origineCaisse ||
        std::memcmp(lien + CEchLink::kPrefixePiece, r + CPiece::kPrefixePiece, 4) != 0 ||
        std::memcmp(lien + CEchLink::kNumeroPiece, r + CPiece::kNumeroPiece, 4) != 0 ||
        std::memcmp(lien + 1, r + CPiece::kCodeTiers, CPiece::kTailleCodeTiers) != 0)
      break;
    if (paiement.GetEqual(CPaiement::kCleNumero, lien, CEchLink::kTailleClePaiement) < 0) continue;
    const auto* p = static_cast<const uint8_t*>(paiement.GetBuffer());
    const bool propre = p[CPaiement::kTypePiece] == TypePiece::kTicketCaisse &&
                        std::memcmp(p + CPaiement::kPrefixePiece, r + CPiece::kPrefixePiece, 4) == 0 &&
                        std::memcmp(p + CPaiement::kNumeroPiece, r + CPiece::kNumeroPiece, 4) == 0;
    if (!propre) return true;
  }
  return false;
}

Chaine Montant(double montant) { return FormatAmount(montant, EAppServices::CurrentDecimals().amounts, false); }

// The ticket's number and amount, as its question and its event name it.
Chaine Description(const uint8_t* r) {
  Chaine texte;
  texte.Format(Texte(IDS_DESCRIPTION).GetString(), Prefixe(r).GetString(),
               static_cast<long>(RecordGet<int32_t>(r, CPiece::kNumeroPiece)),
               Montant(RecordGet<double>(r, CPiece::kNetAPayer)).GetString());
  return texte;
}

// A credit note the ticket issued that a payment used, or is using: the
// refusal that names it and where, in `refus`; false when none. `avoirs`
// is left on the last one read.
bool AvoirUtilise(const uint8_t* r, CAvoirs& avoirs, Chaine& refus) {
  char prefixe[CPiece::kTaillePrefixe] = {};
  std::memcpy(prefixe, r + CPiece::kPrefixePiece, CPiece::kTaillePrefixe - 1);
  for (long p : avoirs.EmisPar(prefixe, RecordGet<int32_t>(r, CPiece::kNumeroPiece))) {
    if (avoirs.RePos(p) < 0) continue;
    const auto* a = static_cast<const uint8_t*>(avoirs.GetBuffer());
    const int32_t etat = RecordGet<int32_t>(a, CAvoirs::kEtatAvoir);
    if (etat != CAvoirs::kUtilise && etat != CAvoirs::kReglementEnCours) continue;
    const auto* utilise = reinterpret_cast<const char*>(a + CAvoirs::kUtilPrefixe);
    refus.Format(Texte(IDS_AVOIR_UTILISE).GetString(), static_cast<unsigned long>(RecordGet<uint32_t>(a, CAvoirs::kNumAvoir)),
                 Chaine(utilise, static_cast<int>(strnlen(utilise, dict::Avoirs::UtilPrefixe.width))).GetString(),
                 static_cast<long>(RecordGet<int32_t>(a, CAvoirs::kUtilNumero)));
    return true;
  }
  return false;
}

// The credit notes the ticket issued go with it, once none was used
// meanwhile: false (the caller's transaction to abort) when one was, or
// one cannot go (held by another station).
bool SupprimerAvoirs(const uint8_t* r, Chaine& refus) {
  CAvoirs avoirs;
  avoirs.SetReadLinks(false);
  if (AvoirUtilise(r, avoirs, refus)) return false;
  char prefixe[CPiece::kTaillePrefixe] = {};
  std::memcpy(prefixe, r + CPiece::kPrefixePiece, CPiece::kTaillePrefixe - 1);
  for (long p : avoirs.EmisPar(prefixe, RecordGet<int32_t>(r, CPiece::kNumeroPiece)))
    if (!avoirs.DeleteOne(p)) return false;
  return true;
}

// Sets the register's next ticket number back to `numero` when the
// tickets of `prefixe` are this register's.
bool RendreNumero(CRegisterSettings* settings, const Chaine& prefixe, int32_t numero) {
  char code[4];
  STotauxCaisse::CodeCaisse(Chaine(), code);
  if (!settings || prefixe != Chaine(code) || numero <= 0) return false;
  return settings->StoreTicketEntry(static_cast<uint64_t>(numero) - 1);
}

}  // namespace
}  // namespace liste_tickets

namespace LT = liste_tickets;

bool SFiltreTickets::Regroupe(const uint8_t* r) { return r[CPiece::kTypeTransfert] == TypePiece::kFacture; }

bool SFiltreTickets::Passe(const uint8_t* r) const {
  if (cetteCaisse && !LT::ChampEgal(r, CPiece::kPrefixePiece, CPiece::kTaillePrefixe, caisse)) return false;
  const bool clos = r[dict::Piece::ClosTicket.offset] != 0;
  if ((clotures == 1 && !clos) || (clotures == 2 && clos)) return false;
  const bool regroupe = Regroupe(r);
  const double reste = RecordGet<double>(r, CPiece::kResteAPayer);
  const bool nul = LT::ResteNul(reste);
  const bool compte = r[dict::Piece::Compte.offset] != 0;
  const bool defaut =
      !clientDefaut.IsEmpty() && LT::ChampEgal(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, clientDefaut);
  switch (filtre) {
    case 1: return true;
    case 2: return !regroupe && ((!nul && reste > 0) || compte) && !defaut;
    case 3: return !regroupe && ((nul && !compte) || (!nul && reste < 0 && defaut));
    case 4: return regroupe;
    default: return !regroupe;
  }
}

void COpenTicket::SetFiltreTickets(const SFiltreTickets* filtre) {
  SetFilter(const_cast<SFiltreTickets*>(filtre), filtre ? kFiltreTickets : 0);
}

bool COpenTicket::IsInFilter() {
  if (GetFilterKind() != kFiltreTickets) return COpenPiece::IsInFilter();
  const auto* filtre = static_cast<const SFiltreTickets*>(GetFilter());
  return !filtre || filtre->Passe(static_cast<const uint8_t*>(GetBuffer()));
}

// --- deletion -----------------------------------------------------------------------------

int32_t CListeTickets::DernierNumero(const char* prefixe) {
  CPiece pieces;
  pieces.SetReadLinks(false);
  uint8_t cle[1 + CPiece::kTaillePrefixe] = {TypePiece::kTicketCaisse};
  std::memcpy(cle + 1, prefixe, strnlen(prefixe, CPiece::kTaillePrefixe - 1));
  pieces.SetKeyRange(0, cle, sizeof cle, cle, sizeof cle);
  const long p = pieces.GetLast(0);
  const int32_t numero =
      p >= 0 ? RecordGet<int32_t>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kNumeroPiece) : 0;
  pieces.SetKeyRange(0, nullptr, 0, nullptr, 0);
  return numero;
}

bool CListeTickets::PeutSupprimer(CPiece& pieces, const Chaine& caption, QWidget* parent) {
  const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
  if (r[CPiece::kTypePiece] != TypePiece::kTicketCaisse) return true;
  const Chaine prefixe = LT::Prefixe(r);
  const int32_t numero = RecordGet<int32_t>(r, CPiece::kNumeroPiece);
  Chaine texte;
  if (r[CPiece::kCloture] || SFiltreTickets::Regroupe(r)) {
    texte.Format(Texte(SFiltreTickets::Regroupe(r) ? LT::IDS_REGROUPE : LT::IDS_COMPTABILISEE).GetString(),
                 prefixe.GetString(), static_cast<int>(numero));
    LT::Refus(parent, caption, texte);
    return false;
  }
  if (r[dict::Piece::ClosTicket.offset]) {
    LT::Refus(parent, caption, Texte(LT::IDS_CLOTUREE));
    return false;
  }
  if (CPaiement paiement; LT::PaiementPointe(r, paiement)) {
    const auto* p = static_cast<const uint8_t*>(paiement.GetBuffer());
    const Chaine somme = LT::Montant(RecordGet<double>(p, CPaiement::kMontant));
    const Chaine date = RecordGet<sDate>(p, CPaiement::kDatePaiement).ToText(0);
    texte.Format(Texte(LT::IDS_POINTE).GetString(), somme.GetString(), date.GetString());
    LT::Refus(parent, caption, texte);
    return false;
  }
  // A credit note it issued and a customer spent keeps it.
  if (CAvoirs avoirs; LT::AvoirUtilise(r, avoirs, texte)) {
    LT::Refus(parent, caption, texte);
    return false;
  }
  if (const int32_t dernier = DernierNumero(prefixe.GetString()); dernier > numero) {
    texte.Format(Texte(LT::IDS_ORDRE).GetString(), prefixe.GetString(), static_cast<unsigned long>(numero),
                 prefixe.GetString(), static_cast<unsigned long>(dernier));
    LT::Refus(parent, caption, texte);
    return false;
  }
  return true;
}

CListeTickets::SSuppression CListeTickets::Supprimer(const std::vector<long>& positions, bool enAttente,
                                                     CRegisterSettings* settings, QWidget* parent) {
  SSuppression resultat;
  // A sale recorded at the till goes only for one who may delete invoices.
  if (!enAttente && !positions.empty() &&
      !EWistral::HasRight(TypePiece::DroitSuppression(TypePiece::kTypeSuppressionCaisse))) {
    LT::Refus(parent, Texte(LT::IDS_DROIT), TypePiece::TexteDroitSuppression(TypePiece::kTypeSuppressionCaisse));
    resultat.refus = true;
    return resultat;
  }
  char caisse[4];
  STotauxCaisse::CodeCaisse(Chaine(), caisse);
  Chaine plusBasPrefixe;
  int32_t plusBasNumero = 0;
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    const long position = *it;
    std::unique_ptr<CPiece> pieces = enAttente ? std::make_unique<CPieceFO>() : std::make_unique<CPiece>();
    if (pieces->RePos(position) < 0 || pieces->IsPieceVerrouillee(parent, position, true, true)) continue;
    const Chaine caption = pieces->GetTitrePiece(false);
    const auto* r = static_cast<const uint8_t*>(pieces->GetBuffer());
    const Chaine prefixe = LT::Prefixe(r);
    const int32_t numero = RecordGet<int32_t>(r, CPiece::kNumeroPiece);
    if (!pieces->PeutSupprimer(parent) || (!enAttente && !PeutSupprimer(*pieces, caption, parent))) {
      pieces->Unlock();
      resultat.refus = true;
      break;
    }
    const Chaine description = LT::Description(r);
    if (LT::Message(parent, caption, Texte(LT::IDS_CONFIRMER) + "\n" + description,
                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, EAppServices::kTaskIconInformation,
                    EAppServices::kIdNo) != EAppServices::kIdYes) {
      pieces->Unlock();
      continue;
    }
    // The event, the credit notes the ticket issued and the ticket with its
    // payments go together: a ticket whose event cannot be written, or one
    // of whose credit notes was spent meanwhile, stays whole. The till's
    // totals, read from the payments, follow.
    Chaine evenement, details, refusAvoir;
    evenement.Format(Texte(LT::IDS_EVENEMENT).GetString(), 1L);
    evenement += Chaine("\n\n") + caption + " \n\n";
    details.Format(Texte(LT::IDS_DETAILS).GetString(), caisse, description.GetString());
    pieces->SetCascade(true);
    bool ok = pieces->StartTransaction();
    ok = ok && AddEventToLog("SUP", evenement, details, true);
    ok = ok && (enAttente || LT::SupprimerAvoirs(r, refusAvoir));
    ok = ok && pieces->DeleteOne(position);
    ok = ok && pieces->CloseTransaction();
    if (!ok && pieces->IsInTransaction()) pieces->AbortTransaction();
    pieces->Unlock();
    if (!refusAvoir.IsEmpty()) {
      LT::Refus(parent, caption, refusAvoir);
      resultat.refus = true;
      break;
    }
    if (!ok) continue;
    resultat.supprimes.push_back(position);
    const int ordre = std::strcmp(prefixe.GetString(), plusBasPrefixe.GetString());
    if (resultat.supprimes.size() == 1 || ordre < 0 || (ordre == 0 && numero < plusBasNumero)) {
      plusBasPrefixe = prefixe;
      plusBasNumero = numero;
    }
  }
  if (!enAttente && !resultat.refus && !resultat.supprimes.empty())
    resultat.numerotation = LT::RendreNumero(settings, plusBasPrefixe, plusBasNumero);
  return resultat;
}

// --- settling ------------------------------------------------------------------------------

bool CListeTickets::PeutSolder(const uint8_t* r) {
  return r && r[CPiece::kTypePiece] == TypePiece::kTicketCaisse && r[dict::Piece::Compte.offset] != 0 &&
         LT::ResteNul(RecordGet<double>(r, CPiece::kResteAPayer));
}

bool CListeTickets::Solder(long position) {
  CPiece pieces;
  pieces.SetReadLinks(false);
  if (pieces.RePos(position) < 0 || !PeutSolder(static_cast<const uint8_t*>(pieces.GetBuffer()))) return false;
  static_cast<uint8_t*>(pieces.GetBuffer())[dict::Piece::Compte.offset] = 0;
  return pieces.Update(position) >= 0;
}

Chaine CListeTickets::ClientDefaut(const CRegisterSettings* settings) {
  return settings ? settings->GetClientParDefaut().Left(CPiece::kTailleCodeTiers) : Chaine();
}
