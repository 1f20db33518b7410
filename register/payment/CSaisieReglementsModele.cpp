#include "register/payment/CSaisieReglementsModele.h"

#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "data/SystemHelpers.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"
#include "framework/wistral/EWistral.h"
#include "register/payment/CTicketNonRegle.h"
#include "register/till/STotauxCaisse.h"

namespace {

const uint8_t* Octets(const CPiece& t) { return static_cast<const uint8_t*>(t.GetBuffer()); }
uint8_t* OctetsModifiables(GDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// Ends the transaction begun on `table` unless it was committed.
class CTransactionReglement {
 public:
  explicit CTransactionReglement(GDataTable& table) : m_table(table), m_ouverte(table.StartTransaction()) {}
  ~CTransactionReglement() {
    if (m_ouverte) m_table.AbortTransaction();
  }
  bool IsOuverte() const { return m_ouverte; }
  bool Valider() {
    if (!m_ouverte) return false;
    m_ouverte = false;
    if (m_table.CloseTransaction()) return true;
    m_table.AbortTransaction();
    return false;
  }

 private:
  GDataTable& m_table;
  bool m_ouverte;
};

STicketOuvert LireTicketOuvert(const CPiece& t, long position) {
  const uint8_t* e = Octets(t);
  STicketOuvert ticket;
  ticket.position = position;
  std::memcpy(ticket.prefixe, e + CPiece::kPrefixePiece, 3);
  ticket.numero = RecordGet<int32_t>(e, CPiece::kNumeroPiece);
  ticket.reste = RecordGet<double>(e, CPiece::kResteAPayer);
  ticket.version = RecordGet<int32_t>(e, CPiece::kVersion);
  ticket.date = RecordGet<sDate>(e, CPiece::kDatePiece);
  return ticket;
}

// A payment's number and amount, as its question and its event name it.
Chaine DescriptionPaiement(int32_t numero, const sDate& date, double montant) {
  Chaine texte;
  texte.Format(Texte(CSaisieReglementsModele::kDescription).GetString(), static_cast<long>(numero),
               EDate(date).DateToString(EDate::formatFull).GetString(),
               FormatAmount(montant, CSaisieReglementsModele::Decimales(), false).GetString());
  return texte;
}

// A Z closed the payment with its period.
bool PaiementCloture(const uint8_t* p) {
  constexpr int kTaille = dict::Paiement::Horodatage.width;
  static constexpr uint8_t kOuvert[kTaille] = {};
  return std::memcmp(p + dict::Paiement::Horodatage.offset, kOuvert, kTaille) != 0;
}

// Amount due 0 clears the on-account flag; anything else sets it.
void MarquerEnCompte(uint8_t* e) {
  e[dict::Piece::Compte.offset] = RecordGet<double>(e, CPiece::kResteAPayer) != 0 ? 1 : 0;
}

}  // namespace

CSaisieReglementsModele::CSaisieReglementsModele(const Chaine& codeClient, QWidget* fenetre)
    : m_codeClient(codeClient), m_fenetre(fenetre) {
  CClient clients;
  char cle[CClient::kCodeSize] = {};
  std::memcpy(cle, codeClient.GetString(), std::min<int>(codeClient.GetLength(), CClient::kCodeSize - 1));
  if (!codeClient.IsEmpty() && clients.GetEqual(0, cle, sizeof cle) >= 0) {
    const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
    m_nomClient = Chaine(reinterpret_cast<const char*>(c + CClient::kNom), dict::Client::Nom.width, true);
  }
}

CSaisieReglementsModele::~CSaisieReglementsModele() = default;

// --- lock files ---------------------------------------------------------------------

Chaine CSaisieReglementsModele::CheminVerrou(unsigned mot) {
  EAppServices* app = EAppServices::Get();
  const Chaine dossier = app ? app->GetDossierFolder() : Chaine();
  const Chaine nom = EAppServices::TypeLockName(0, mot);
  if (dossier.IsEmpty() || nom.IsEmpty()) return Chaine();
  return dossier + "/" + nom;
}

std::unique_ptr<CLockDossier> CSaisieReglementsModele::OuvrirVerrou(unsigned mot) {
  auto verrou = std::make_unique<CLockDossier>(0, mot);
  return verrou->IsLocked() ? std::move(verrou) : nullptr;
}

bool CSaisieReglementsModele::IsRemiseEnCours(QWidget* fenetre) {
  if (OuvrirVerrou(kMotRemise)) return false;  // closed at once
  EAppServices::ShowTaskMessage(fenetre, Texte(kMsgImpossible), EAppServices::kTaskButtonOk, Texte(kMsgRemiseEnCours),
                                EAppServices::kTaskIconError, 0);
  return true;
}

bool CSaisieReglementsModele::PrendreVerrou() {
  if (!m_verrou) m_verrou = OuvrirVerrou(kMotReglements);
  return m_verrou != nullptr;
}

Chaine CSaisieReglementsModele::GetTitre() const {
  Chaine titre = Texte(kTitre);
  if (!m_codeClient.IsEmpty()) titre += Chaine(" : ") + m_codeClient + " - " + m_nomClient;
  return titre;
}

// --- shared helpers -------------------------------------------------------------------

Chaine CSaisieReglementsModele::NumeroCaisse() {
  char code[4];
  STotauxCaisse::CodeCaisse(Chaine(), code);
  return Chaine(code, 4, true);
}

int CSaisieReglementsModele::Decimales() { return EAppServices::CurrentDecimals().amounts; }

double CSaisieReglementsModele::Arrondi(double valeur) {
  RoundToDecimals(valeur, Decimales());
  return valeur;
}

int CSaisieReglementsModele::Message(unsigned /*id*/, const Chaine& texte, int boutons, int icone) const {
  return EAppServices::ShowTaskMessage(m_fenetre, texte, boutons, Chaine(), icone, 0);
}

bool CSaisieReglementsModele::VerrouillerTickets(CPiece& table, const std::vector<long>& positions) {
  for (size_t i = 0; i < positions.size(); ++i) {
    if (table.HoldsMultiple(positions[i])) continue;
    if (table.MultipleLock(positions[i], false) < 0) {
      LibererTickets(table, std::vector<long>(positions.begin(), positions.begin() + static_cast<long>(i)));
      return false;
    }
  }
  return true;
}

void CSaisieReglementsModele::LibererTickets(CPiece& table, const std::vector<long>& positions) {
  for (long p : positions)
    if (table.HoldsMultiple(p)) table.UnlockMultiple(p);
}

long CSaisieReglementsModele::EcrirePaiement(CPaiement& paiements, const SPaiementSaisi& s) const {
  paiements.InitBuffer();
  uint8_t* p = OctetsModifiables(paiements);
  p[CPaiement::kOrigine] = CPaiement::origineCaisse;
  RecordPutText(p, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, m_codeClient.GetString());
  paiements.InitNumeroPaiement(false);
  RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, s.mode.GetString());
  RecordPut<sDate>(p, CPaiement::kDatePaiement, s.date);
  p[CPaiement::kTypePiece] = CTicketNonRegle::kTypeTicket;
  const Chaine caisse = NumeroCaisse();
  RecordPutText(p, CPaiement::kPrefixePiece, CPaiement::kTaillePrefixe, s.prefixe ? s.prefixe : caisse.GetString());
  RecordPut<int32_t>(p, CPaiement::kNumeroPiece, s.prefixe ? s.numero : 0);
  const double montant = Arrondi(s.montant);
  for (int champ : {CPaiement::kMontant, CPaiement::kMontantDevise, CPaiement::kMontantAffecte,
                    CPaiement::kMontantAffecteDevise})
    RecordPut<double>(p, champ, montant);
  const bool especes = s.nature == kNatureEspeces;
  std::memset(p + CPaiement::kRemisEnBanque, 0, 4);
  p[CPaiement::kRemisEnBanque] = especes ? 1 : 0;
  EDate aujourdhui;
  aujourdhui.Today();
  RecordPut<sDate>(p, dict::Paiement::Date.offset, aujourdhui.GetSDate());
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    const char* devise = reinterpret_cast<const char*>(societe + dict::Societe::CodeDevise.offset);
    const Chaine code(devise, dict::Societe::CodeDevise.width, true);
    RecordPutText(p, CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise, code.GetString());
    RecordPutText(p, dict::Paiement::CodeDevisePiece.offset, dict::Paiement::CodeDevisePiece.width, code.GetString());
  }
  RecordPut<double>(p, CPaiement::kTaux, 1.0);
  p[CPaiement::kNature] = s.nature;
  RecordPutText(p, CPaiement::kCodeCaisse, CPaiement::kTailleCodeCaisse, especes ? caisse.GetString() : "");
  RecordPutText(p, CPaiement::kLibelle, CPaiement::kTailleLibelle, s.commentaire.GetString());
  return paiements.Insert();
}

bool CSaisieReglementsModele::MajSoldeClient(double montant, bool ajout) const {
  CClient clients;
  RecordPutText(OctetsModifiables(clients), CClient::kCode, CClient::kCodeSize, m_codeClient.GetString());
  return clients.MajSolde(montant, ajout);
}

long CSaisieReglementsModele::LierPaiementPiece(CEchLink& liens, const uint8_t* paiement, const char* prefixe,
                                                int32_t numero, double montant) {
  liens.InitBuffer();
  uint8_t* l = OctetsModifiables(liens);
  l[CEchLink::kOrigine] = paiement[CPaiement::kOrigine];
  std::memcpy(l + CEchLink::kCodeTiers, paiement + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
  std::memcpy(l + CEchLink::kNumPaiement, paiement + CPaiement::kNumPaiement, 4);
  std::memcpy(l + CEchLink::kPosPaiement, paiement + CPaiement::kPosPaiement, 8);
  RecordPut<int32_t>(l, CEchLink::kNumEcheance, 0);
  RecordPut<double>(l, CEchLink::kPosEcheance, 0);
  RecordPutText(l, CEchLink::kPrefixePiece, 4, prefixe);
  RecordPut<int32_t>(l, CEchLink::kNumeroPiece, numero);
  RecordPut<double>(l, CEchLink::kMontant, Arrondi(montant));
  RecordPut<double>(l, CEchLink::kMontantDevise, Arrondi(montant));
  return liens.Insert();
}

bool CSaisieReglementsModele::AnnulerLiensPaiement(CEchLink& liens, const uint8_t* paiement, double x) {
  struct SLien {
    long position;
    char prefixe[5];
    int32_t numero;
    double montant;
  };
  std::vector<SLien> collectes;
  for (long pos = liens.GetFirstLienPaiement(paiement); pos >= 0; pos = liens.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
    SLien lien{pos, {}, RecordGet<int32_t>(l, CEchLink::kNumeroPiece), RecordGet<double>(l, CEchLink::kMontant)};
    std::memcpy(lien.prefixe, l + CEchLink::kPrefixePiece, 4);
    collectes.push_back(lien);
  }
  if (std::any_of(collectes.begin(), collectes.end(), [](const SLien& l) { return l.montant < 0; }))
    std::stable_sort(collectes.begin(), collectes.end(),
                     [](const SLien& a, const SLien& b) { return a.montant < b.montant; });
  CPiece tickets;
  for (const SLien& lien : collectes) {
    if (!liens.DeleteOne(lien.position)) return false;
    const long pos = tickets.GetPiece(CTicketNonRegle::kTypeTicket, lien.prefixe, lien.numero);
    if (pos >= 0) {
      if (tickets.Lock(pos, false) < 0 || tickets.RePos(pos) < 0) {
        tickets.Unlock();
        return false;
      }
      uint8_t* e = OctetsModifiables(tickets);
      // A settlement keeps a surplus only on a ticket that was due money
      // (a positive link); a sale that gave change was never on account, so
      // the change of a refund ticket is the sale's own and stays.
      const double garde = lien.montant > 0 ? RecordGet<double>(e, CPiece::kRenduMonnaie) : 0;
      const double rendre = x > 0 ? std::min(x, lien.montant) : lien.montant;
      RecordPut<double>(e, CPiece::kResteAPayer, Arrondi(RecordGet<double>(e, CPiece::kResteAPayer) + rendre - garde));
      if (garde != 0) RecordPut<double>(e, CPiece::kRenduMonnaie, 0.0);
      MarquerEnCompte(e);
      const bool ecrit = tickets.Update(pos) >= 0;
      tickets.Unlock();
      if (!ecrit) return false;
    }
    x = x > 0 && lien.montant > x ? 0 : Arrondi(x - lien.montant);
  }
  return true;
}

// --- the lists --------------------------------------------------------------------------

void CSaisieReglementsModele::Actualiser() {
  m_tickets.clear();
  m_paiements.clear();
  m_selection.clear();
  m_totalRestant = m_totalSelection = 0;
  m_avanceAutorise = false;
  CTicketNonRegle tickets;
  if (tickets.SetClient(m_codeClient.GetString())) {
    for (long pos = tickets.GetFirst(CTicketNonRegle::kCleClient); pos >= 0; pos = tickets.GetNext()) {
      m_tickets.push_back(LireTicketOuvert(tickets, pos));
      m_totalRestant += m_tickets.back().reste;
    }
  }
  m_totalRestant = Arrondi(m_totalRestant);
  CFOPaiement paiements;
  if (paiements.SetClient(m_codeClient.GetString())) {
    for (long pos = paiements.GetFirst(CPaiement::kCleNumero); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      SPaiementRegle r;
      r.position = pos;
      r.numero = RecordGet<int32_t>(p, CPaiement::kNumPaiement);
      r.montant = RecordGet<double>(p, CPaiement::kMontant);
      r.nature = p[CPaiement::kNature];
      r.remis = p[CPaiement::kRemisEnBanque];
      r.mode = Chaine(reinterpret_cast<const char*>(p + CPaiement::kCodeModeRegl), CPaiement::kTailleCodeModeRegl, true);
      r.date = RecordGet<sDate>(p, CPaiement::kDatePaiement);
      m_paiements.push_back(r);
    }
  }
}

void CSaisieReglementsModele::SelectionnerTickets(const std::vector<int>& lignes) {
  m_selection.clear();
  m_totalSelection = 0;
  m_avanceAutorise = !lignes.empty();
  CPiece tickets;
  for (int ligne : lignes) {
    if (ligne < 0 || ligne >= static_cast<int>(m_tickets.size())) continue;
    m_selection.push_back(ligne);
    if (tickets.RePos(m_tickets[ligne].position) < 0) continue;
    const STicketOuvert t = LireTicketOuvert(tickets, m_tickets[ligne].position);
    m_totalSelection += t.reste;
    if (t.reste < 0 || t.version < CTicketNonRegle::kVersionAvancee) m_avanceAutorise = false;
  }
  m_totalSelection = Arrondi(m_totalSelection);
}

std::vector<STicketOuvert> CSaisieReglementsModele::LireSelection() const {
  std::vector<STicketOuvert> lus;
  CPiece tickets;
  for (int ligne : m_selection)
    if (tickets.RePos(m_tickets[ligne].position) >= 0) lus.push_back(LireTicketOuvert(tickets, m_tickets[ligne].position));
  return lus;
}

// --- "Régler" ---------------------------------------------------------------------------

Chaine CSaisieReglementsModele::ModeEspeces() {
  CModeRegl modes;
  for (long pos = modes.GetFirst(0); pos >= 0; pos = modes.GetNext()) {
    const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
    if (m[CModeRegl::kNature] == kNatureEspeces)
      return Chaine(reinterpret_cast<const char*>(m + CModeRegl::kCode), CModeRegl::kTailleCode, true);
  }
  return Chaine();
}

bool CSaisieReglementsModele::Regler(const Chaine& mode, const sDate& date, const Chaine& commentaire, bool& focusMode) {
  focusMode = false;
  CModeRegl modes;
  char cle[CModeRegl::kTailleCode] = {};
  std::memcpy(cle, mode.GetString(), std::min<int>(mode.GetLength(), CModeRegl::kTailleCode - 1));
  if (mode.IsEmpty() || modes.GetEqual(0, cle, sizeof cle) < 0) {
    focusMode = true;
    return false;
  }
  const uint8_t nature = static_cast<const uint8_t*>(modes.GetBuffer())[CModeRegl::kNature];
  if (m_totalSelection <= 0 && nature != kNatureEspeces) {
    Message(kMsgRemboursement, Texte(kMsgRemboursement), EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning);
    return false;
  }
  if (m_selection.empty()) return true;
  // The selected tickets stay locked while the settlement writes them.
  CPiece tickets;
  std::vector<long> positions;
  for (int ligne : m_selection) positions.push_back(m_tickets[ligne].position);
  bool ok = VerrouillerTickets(tickets, positions);
  if (ok) {
    ok = m_totalSelection == 0 ? ReglerTotalNul(tickets, positions, mode, nature, date, commentaire)
                               : ReglerTotal(tickets, positions, mode, nature, date, commentaire);
    LibererTickets(tickets, positions);
  }
  if (!ok) Message(kMsgEchec, Texte(kMsgEchec), EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
  return ok;
}

bool CSaisieReglementsModele::ReglerTotalNul(CPiece& tickets, const std::vector<long>& positions, const Chaine& mode,
                                             uint8_t nature, const sDate& date, const Chaine& commentaire) {
  CPaiement paiements;
  CEchLink liens;
  bool ok = true;
  {
    CTransactionReglement transaction(paiements);
    ok = transaction.IsOuverte();
    for (size_t i = 0; ok && i < positions.size(); ++i) {
      if (tickets.RePos(positions[i]) < 0) continue;  // gone: skipped
      const STicketOuvert t = LireTicketOuvert(tickets, positions[i]);
      if (t.reste == 0) continue;
      SPaiementSaisi saisi{mode, nature, date, commentaire, t.reste, t.prefixe, t.numero};
      // A refund is paid out in cash: the mode chosen is cash.
      saisi.nature = nature;
      ok = EcrirePaiement(paiements, saisi) >= 0;
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (ok) {
        ok = MajSoldeClient(t.reste, true) && LierPaiementPiece(liens, p, t.prefixe, t.numero, t.reste) >= 0;
      }
      if (ok && tickets.RePos(positions[i]) >= 0) {
        uint8_t* e = OctetsModifiables(tickets);
        RecordPut<double>(e, CPiece::kResteAPayer, 0.0);
        MarquerEnCompte(e);
        ok = tickets.Update(positions[i]) >= 0;
      }
    }
    if (ok) ok = transaction.Valider();
  }
  return ok;
}

bool CSaisieReglementsModele::ReglerTotal(CPiece& tickets, const std::vector<long>& positions, const Chaine& mode,
                                          uint8_t nature, const sDate& date, const Chaine& commentaire) {
  // The amounts due as they are now that nobody else may change them.
  std::vector<STicketOuvert> lus;
  double total = 0;
  for (long pos : positions)
    if (tickets.RePos(pos) >= 0) {
      lus.push_back(LireTicketOuvert(tickets, pos));
      total += lus.back().reste;
    }
  total = Arrondi(total);
  bool ok = !lus.empty() && (total > 0 || nature == kNatureEspeces);
  CPaiement paiements;
  CEchLink liens;
  if (ok) {
    CTransactionReglement transaction(paiements);
    SPaiementSaisi saisi{mode, nature, date, commentaire, total};
    if (lus.size() == 1) {
      saisi.prefixe = lus[0].prefixe;
      saisi.numero = lus[0].numero;
    }
    ok = transaction.IsOuverte() && EcrirePaiement(paiements, saisi) >= 0;
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    ok = ok && MajSoldeClient(total, true);
    for (size_t i = 0; ok && i < lus.size(); ++i) {
      ok = LierPaiementPiece(liens, p, lus[i].prefixe, lus[i].numero, lus[i].reste) >= 0 &&
           tickets.RePos(lus[i].position) >= 0;
      if (!ok) break;
      uint8_t* e = OctetsModifiables(tickets);
      RecordPut<double>(e, CPiece::kResteAPayer, 0.0);
      MarquerEnCompte(e);
      ok = tickets.Update(lus[i].position) >= 0;
    }
    if (ok) ok = transaction.Valider();
  }
  return ok;
}

// --- "Règlements avancés" ------------------------------------------------------------

CSaisieReglementsModele::Avance CSaisieReglementsModele::VerifierAvance() {
  if (m_totalSelection <= 0) return Avance::rien;
  const std::vector<STicketOuvert> lus = LireSelection();
  if (lus.empty()) return Avance::rien;
  for (const STicketOuvert& t : lus) {
    if (t.reste < 0) return Avance::regler;
    if (t.version < CTicketNonRegle::kVersionAvancee) {
      Message(kMsgVersion, Texte(kMsgVersion), EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning);
      return Avance::version;
    }
  }
  return Avance::ouvrir;
}

// --- "Supprimer" -------------------------------------------------------------------------

int CSaisieReglementsModele::Supprimer(const std::vector<int>& lignes) {
  if (lignes.empty()) return 0;
  // A payment taken at the till goes only for one who may delete invoices.
  if (!EWistral::HasRight(TypePiece::DroitSuppression(TypePiece::kTypeSuppressionCaisse))) {
    EAppServices::ShowTaskMessage(m_fenetre, Texte(kMsgSansDroit), EAppServices::kTaskButtonOk,
                                  TypePiece::TexteDroitSuppression(TypePiece::kTypeSuppressionCaisse),
                                  EAppServices::kTaskIconError, 0);
    return 0;
  }
  Chaine question = Texte(kMsgConfirmer);
  for (int ligne : lignes)
    if (ligne >= 0 && ligne < static_cast<int>(m_paiements.size()))
      question += "\n" + DescriptionPaiement(m_paiements[ligne].numero, m_paiements[ligne].date, m_paiements[ligne].montant);
  if (Message(kMsgConfirmer, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
              EAppServices::kTaskIconInformation) != EAppServices::kIdYes)
    return 0;
  CFOPaiement paiements;
  CEchLink& liens = paiements.Liens();
  CPiece tickets;
  int supprimes = 0;
  liens.BeginDelete();
  for (int ligne : lignes) {
    if (ligne < 0 || ligne >= static_cast<int>(m_paiements.size())) continue;
    const long pos = m_paiements[ligne].position;
    if (paiements.RePos(pos) < 0) continue;
    std::vector<uint8_t> p(static_cast<const uint8_t*>(paiements.GetBuffer()),
                           static_cast<const uint8_t*>(paiements.GetBuffer()) + CPaiement::kTailleRecord);
    const double montant = RecordGet<double>(p.data(), CPaiement::kMontant);
    if (p[CPaiement::kRemisEnBanque] && p[CPaiement::kNature] != kNatureEspeces) {
      double m = montant;
      Chaine texte;
      texte.Format(Texte(kMsgRemisEnBanque).GetString(), FormatAmount(m, Decimales(), false).GetString(),
                   EDate(RecordGet<sDate>(p.data(), CPaiement::kDatePaiement)).DateToString(EDate::formatFull).GetString());
      Message(kMsgRemisEnBanque, texte, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
      continue;
    }
    const int32_t numero = RecordGet<int32_t>(p.data(), CPaiement::kNumPaiement);
    // A payment counted in a Z stays, as a settlement of a closed ticket
    // does: the command ends here.
    if (PaiementCloture(p.data())) {
      Chaine texte;
      texte.Format(Texte(kMsgPaiementCloture).GetString(), static_cast<long>(numero));
      Message(kMsgPaiementCloture, texte, EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning);
      break;
    }
    Chaine cloture;
    for (long l = liens.GetFirstLienPaiement(p.data()); l >= 0 && cloture.IsEmpty(); l = liens.GetNext()) {
      const auto* lien = static_cast<const uint8_t*>(liens.GetBuffer());
      char prefixe[5] = {};
      std::memcpy(prefixe, lien + CEchLink::kPrefixePiece, 4);
      if (tickets.GetPiece(CTicketNonRegle::kTypeTicket, prefixe, RecordGet<int32_t>(lien, CEchLink::kNumeroPiece)) >= 0 &&
          Octets(tickets)[dict::Piece::ClosTicket.offset])
        cloture = tickets.GetTitrePiece(false);
    }
    if (!cloture.IsEmpty()) {
      Chaine texte;
      texte.Format(Texte(kMsgCloture).GetString(), cloture.GetString());
      Message(kMsgCloture, texte, EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning);
      break;
    }
    // Its event goes with it; the till's totals, read from the payments,
    // follow.
    const Chaine description = DescriptionPaiement(numero, RecordGet<sDate>(p.data(), CPaiement::kDatePaiement), montant);
    Chaine evenement, details;
    evenement.Format(Texte(kEvenement).GetString(), 1L);
    evenement += Chaine("\n\n") + description;
    details.Format(Texte(kDetailsEvenement).GetString(), NumeroCaisse().GetString(), m_codeClient.GetString(),
                   description.GetString());
    bool ok;
    {
      CTransactionReglement transaction(paiements);
      ok = transaction.IsOuverte() && AddEventToLog("SUP", evenement, details, true) && paiements.DeleteOne(pos) &&
           AnnulerLiensPaiement(liens, p.data(), montant);
      ok = ok && MajSoldeClient(montant, false);
      if (ok) ok = transaction.Valider();
    }
    if (!ok) {
      Message(kMsgEchec, Texte(kMsgEchec), EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
      break;
    }
    ++supprimes;
  }
  liens.EndDelete();
  Actualiser();
  return supprimes;
}

// --- "Détails..." ---------------------------------------------------------------------------

bool CSaisieReglementsModele::Details(int ligne, Chaine& message, Chaine& detail) const {
  message.Empty();
  detail.Empty();
  if (ligne < 0 || ligne >= static_cast<int>(m_paiements.size())) return false;
  CPaiement paiements;
  if (paiements.RePos(m_paiements[ligne].position) < 0) return false;
  const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
  Chaine libelle;
  if (p[CPaiement::kNature] == 15) {
    libelle = Texte(kBonAchat) + "/" + Texte(kChequeCadeau);
  } else if (p[CPaiement::kNature] == 16) {
    libelle = Texte(kAvoir);
  } else {
    CModeRegl modes;
    if (modes.GetEqual(0, p + CPaiement::kCodeModeRegl, CModeRegl::kTailleCode) >= 0)
      libelle = Chaine(reinterpret_cast<const char*>(static_cast<const uint8_t*>(modes.GetBuffer()) + CModeRegl::kLibelle),
                       CModeRegl::kTailleLibelle, true);
  }
  const int n = Decimales();
  const Chaine devise(reinterpret_cast<const char*>(p + CPaiement::kCodeDevise), CPaiement::kTailleCodeDevise, true);
  double montant = RecordGet<double>(p, CPaiement::kMontant);
  const double montantPaiement = montant;
  const Chaine date = EDate(RecordGet<sDate>(p, CPaiement::kDatePaiement)).DateToString(EDate::formatFull);
  message.Format(Texte(kMsgDetails).GetString(), libelle.GetString(), date.GetString(),
                 (FormatAmount(montant, n, false) + " " + devise).GetString());
  CEchLink liens;
  CPiece tickets;
  for (long l = liens.GetFirstLienPaiement(p); l >= 0; l = liens.GetNext()) {
    const auto* lien = static_cast<const uint8_t*>(liens.GetBuffer());
    char prefixe[5] = {};
    std::memcpy(prefixe, lien + CEchLink::kPrefixePiece, 4);
    const int32_t numero = RecordGet<int32_t>(lien, CEchLink::kNumeroPiece);
    if (tickets.GetPiece(CTicketNonRegle::kTypeTicket, prefixe, numero) < 0) continue;
    const double montantLien = RecordGet<double>(lien, CEchLink::kMontant);
    const double ttc = RecordGet<double>(Octets(tickets), CPiece::kNetAPayer);
    double affiche = montantPaiement <= montantLien && ttc != montantLien && !(montantLien > 0 && montantPaiement < 0)
                         ? montantPaiement
                         : montantLien;
    Chaine ligneTexte;
    ligneTexte.Format("%s %d %s %s : %s %s\r\n", Chaine(prefixe).GetString(), numero, Texte(kDu).GetString(),
                      EDate(RecordGet<sDate>(Octets(tickets), CPiece::kDatePiece)).DateToString(EDate::formatFull).GetString(),
                      FormatAmount(affiche, n, false).GetString(), devise.GetString());
    detail += ligneTexte;
  }
  return true;
}
